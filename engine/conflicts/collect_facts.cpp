// Every labelled value of a plan set: label lines, standalone labels and setback sentences.
#include <algorithm>
#include <optional>

#include "common/text.hpp"
#include "conflicts/facts.hpp"
#include "conflicts/sheet_of_page.hpp"

namespace tessary {

namespace {

Location locate(const PageModel& page, const Sheet* sheet, const TextLine& line,
                const std::string& text) {
    return makeLocation(page, sheet, line.x0, line.y0, line.x1, line.y1, text);
}

bool hasDigit(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Reads the lines of one page and appends what it finds to the caller's vector. It holds
// references to the page and that vector, so both must outlive it.
class PageFacts {
public:
    PageFacts(const PageModel& page, const Sheet* sheet, std::vector<AttributeFact>& out)
        : page_(page), sheet_(sheet), out_(out) {}

    void readLine(int index) {
        const TextLine& line = page_.lines[static_cast<std::size_t>(index)];
        const std::string t = trim(line.text);
        // Once the part before the separator names an attribute, the line is settled here, even if
        // no value is found. Otherwise the whole line is tried as a standalone label.
        if (auto split = splitLabel(t)) {
            if (auto named = findAttributeInLabel(split->label)) {
                readLabelLine(index, t, *split, *named);
                return;
            }
        }
        // A standalone label holds no digit, which keeps lines with figures in them out of the
        // search for a nearby value.
        if (hasDigit(t)) return;
        auto attribute = recognizeAttribute(t);
        if (!attribute) return;
        if (auto nearby = findNearbyValue(page_, byY(), index, attribute->kind))
            record(*attribute, "", nearby->value, nearbyLocation(t, *nearby));
    }

private:
    // The page's lines by height, indexed when a label first looks beside or below itself: most
    // pages have no label that does.
    const YIndex& byY() {
        if (!byY_) byY_ = linesByY(page_);
        return *byY_;
    }

    // A label with a separator: the value follows it, or stands beside or below the line.
    void readLabelLine(int index, const std::string& t, const LabelSplit& split,
                       const LabelAttribute& named) {
        const TextLine& line = page_.lines[static_cast<std::size_t>(index)];
        std::optional<ParsedValue> value = parseValue(named.attribute.kind, split.rest);
        Location loc = locate(page_, sheet_, line, t);
        // The neighbours are searched only when nothing follows the separator. Text that is there
        // but cannot be parsed yields no fact, rather than a value borrowed from another line.
        if (!value && trim(split.rest).empty()) {
            if (auto nearby = findNearbyValue(page_, byY(), index, named.attribute.kind)) {
                value = nearby->value;
                loc = nearbyLocation(t, *nearby);
            }
        }
        if (!value) return;
        // A feature named on the line itself wins over the block's heading: "PND 2 TOP OF BANK:
        // 12" keeps PND 2 whatever the first line of its block says.
        std::string subject = named.subject.empty() ? blockSubject(page_, index) : named.subject;
        record(named.attribute, std::move(subject), *value, std::move(loc));
    }

    // The box is that of the value's line, but the text joins label and value, so that the quoted
    // text still shows what the figure means.
    Location nearbyLocation(const std::string& t, const NearbyValue& nearby) const {
        const TextLine& valueLine = page_.lines[static_cast<std::size_t>(nearby.line)];
        return locate(page_, sheet_, valueLine, t + " " + valueLine.text);
    }

    void record(const AttributeDescriptor& attribute, std::string subject, const ParsedValue& value,
                Location loc) {
        out_.push_back({attribute, std::move(subject), value, std::move(loc)});
    }

    const PageModel& page_;
    const Sheet* sheet_;
    std::vector<AttributeFact>& out_;
    std::optional<YIndex> byY_;
};

} // namespace

// Facts come out page by page, the labelled lines of a page before its setback sentences.
// crossSheetConflicts depends on this order: the first fact of a value supplies the wording shown,
// and ties between values keep it.
std::vector<AttributeFact> collectFacts(const std::vector<PageModel>& pages,
                                        const std::vector<Sheet>& sheets) {
    std::vector<AttributeFact> facts;
    for (const PageModel& page : pages) {
        const Sheet* sheet = sheetOfPage(sheets, page.page);
        // The reader refers to the vector itself, not to its elements, so facts may grow and
        // reallocate while the reader is in use.
        PageFacts reader(page, sheet, facts);
        for (std::size_t i = 0; i < page.lines.size(); ++i)
            reader.readLine(static_cast<int>(i));
        std::vector<AttributeFact> setbacks = setbackFacts(page, sheet);
        facts.insert(facts.end(), std::make_move_iterator(setbacks.begin()),
                     std::make_move_iterator(setbacks.end()));
    }
    return facts;
}

} // namespace tessary
