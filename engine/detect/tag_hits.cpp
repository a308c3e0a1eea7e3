// Tags on the plans, and plan notes that give a mark its size.
#include "detect/tag_hits.hpp"

#include <cmath>
#include <optional>
#include <set>
#include <unordered_map>

#include "common/numbers.hpp"
#include "common/text.hpp"
#include "common/pages_in_parallel.hpp"
#include "detect/patterns.hpp"
#include "detect/tag_words.hpp"

namespace tessary {

namespace {

// Multiples of the tag's text size: a tag of size 10 reaches 60 to either side and 30 up and down.
constexpr double kDimensionReachX = 6, kDimensionReachY = 3;
constexpr double kScheduleRowSlack = 2;

double centreY(double y0, double y1) {
    return (y0 + y1) / 2;
}

// The schedule rows of one page, to tell whether a line sits inside a schedule.
class ScheduleRowsOnPage {
public:
    // Only the address is kept, so the rows must stay in place for as long as this object is used.
    void add(const Location* row) { rows_.push_back(row); }
    // To be called after the last add and before the first holds. The heights are listed in the
    // order of rows_, so that an index found by byCentreY_ is also an index into rows_.
    void index() {
        std::vector<double> ys;
        for (const Location* row : rows_) {
            ys.push_back(row->y);
            // NaN has no place in the ordering of a std::set, so such rows are left out.
            if (!std::isnan(row->y)) roundedCentres_.insert(roundHalfUp(row->y));
        }
        byCentreY_ = YIndex(ys);
    }
    // An equal rounded centre is enough by itself, wherever the line lies across the page: 411.6
    // and 412.4 both round to 412. Failing that, the line's centre must lie less than one text
    // size from the row's y, and the line must fit within the row's width plus the slack.
    bool holds(const TextLine& line) const {
        double cy = centreY(line.y0, line.y1);
        if (!std::isnan(cy) && roundedCentres_.count(roundHalfUp(cy))) return true;
        auto around = [&](int i) {
            const Location& row = *rows_[static_cast<std::size_t>(i)];
            return std::fabs(row.y - cy) < line.size && row.x0 - kScheduleRowSlack <= line.x0 &&
                   line.x1 <= row.x1 + kScheduleRowSlack;
        };
        return !byCentreY_.between(cy - line.size, cy + line.size, around).empty();
    }

private:
    std::vector<const Location*> rows_;
    std::set<double> roundedCentres_;
    YIndex byCentreY_;
};

// Size pairs of one page's lines, each read at most once.
class DimensionsOfLines {
public:
    explicit DimensionsOfLines(const PageModel& page) : page_(page), pairs_(page.lines.size()) {}
    const std::string& of(std::size_t i) {
        // An unset entry means not read yet, while an empty string means read and no pair found,
        // so lines without a size are not parsed again either.
        if (!pairs_[i]) pairs_[i] = findDimensionPair(page_.lines[i].text);
        return *pairs_[i];
    }

private:
    const PageModel& page_;
    std::vector<std::optional<std::string>> pairs_;
};

// Returns the first pair in the order linesWithOrigin gives the lines, not the nearest one. The
// tag's own line is within reach, so a size written on it counts as well.
std::string dimensionsBeside(const DetectionContext& context, std::size_t p, const TextLine& tag,
                             DimensionsOfLines& dimensions) {
    const PageModel& page = context.pages()[p];
    double reachY = kDimensionReachY * tag.size, reachX = kDimensionReachX * tag.size;
    auto near = [&](int i) {
        const TextLine& line = page.lines[static_cast<std::size_t>(i)];
        return std::fabs(line.x - tag.x) <= reachX && std::fabs(line.y - tag.y) <= reachY;
    };
    for (int i : context.linesWithOrigin(p, tag.y - reachY, tag.y + reachY, tag.x - reachX,
                                         tag.x + reachX, near)) {
        const std::string& pair = dimensions.of(static_cast<std::size_t>(i));
        if (!pair.empty()) return pair;
    }
    return {};
}

} // namespace

std::vector<TagHit> findTagHits(const DetectionContext& context,
                                const std::vector<ScheduleRow>& scheduleRows) {
    std::set<std::string> sheetNumbers;
    for (const Sheet& sheet : context.sheets())
        if (!sheet.number.empty()) sheetNumbers.insert(sheet.number);
    std::unordered_map<int, ScheduleRowsOnPage> rowsByPage;
    for (const ScheduleRow& row : scheduleRows)
        rowsByPage[row.loc.page].add(&row.loc);
    // holds() finds nothing until the index is built, so every page's rows are indexed before the
    // first page is searched.
    for (auto& [page, rows] : rowsByPage)
        rows.index();

    return collectByPage<TagHit>(context.pages().size(), [&](std::size_t p,
                                                             std::vector<TagHit>& hits) {
        const PageModel& page = context.pages()[p];
        // Uses find rather than [], which would insert an entry into a map shared by the work on
        // all pages.
        auto rows = rowsByPage.find(page.page);
        DimensionsOfLines dimensions(page);
        for (std::size_t i = 0; i < page.lines.size(); ++i) {
            const TextLine& line = page.lines[i];
            // Every mark holds a digit (which upper-casing never makes): most lines hold none.
            if (line.text.find_first_of("0123456789") == std::string::npos) continue;
            if (codePointLength(line.text) > kMaxTagLineLength ||
                context.filters().inTitleBand(page, line) || context.filters().boiler(line))
                continue;
            std::vector<std::string> words = splitWords(toUpper(line.text));
            if (words.size() > kMaxTagLineWords) continue;
            // Whether the line may carry tags is only worked out once it holds one.
            std::optional<bool> usable;
            std::string besideTag;
            bool existing = false;
            for (const std::string& raw : words) {
                // In a line of several words, a word ending in a colon is a label and not a
                // placement: "W-3: 36 x 48" is left for findPlanNotes.
                if (words.size() > 1 && raw.back() == ':') continue;
                std::string word = stripPunctuation(raw);
                // A word equal to a sheet's number is taken as a pointer to that sheet, even if a
                // tag rule would match it.
                if (word.empty() || sheetNumbers.count(word)) continue;
                const TagRule* rule = matchTagRule(word);
                if (!rule) continue;
                // Worked out at the first mark and shared by the rest of the line, since the block
                // text, the nearby size and the schedule test depend on the line and not on the
                // word.
                if (!usable) {
                    std::string blockText = toUpper(context.blockTextOf(p, i));
                    usable = !(rows != rowsByPage.end() && rows->second.holds(line)) &&
                             !isReferenceText(blockText);
                    if (*usable) {
                        besideTag = dimensionsBeside(context, p, line, dimensions);
                        existing = isExistingWork(blockText);
                    }
                }
                if (!*usable) break;
                // Each matching word makes its own hit with the location of the whole line, so a
                // mark written twice on a line counts as two placements.
                hits.push_back({word, rule, lineLocation(page, context.sheetAt(p), line), existing,
                                besideTag, page.page});
            }
        }
    });
}

std::map<std::string, PlanNote> findPlanNotes(const DetectionContext& context) {
    // One to four letters, an optional hyphen, one to four digits and an optional letter, then a
    // colon and some text. From `W-3: 36" X 48"` group 1 is W-3 and group 2 is the size text.
    static const Regex note(R"(^([A-Z]{1,4}-?\d{1,4}[A-Z]?):\s*(.+)$)");
    std::map<std::string, PlanNote> notes;
    for (std::size_t p = 0; p < context.pages().size(); ++p) {
        const PageModel& page = context.pages()[p];
        for (const TextLine& line : page.lines) {
            // A note is a mark and a colon; most lines hold no colon and skip the pattern.
            if (line.text.find(':') == std::string::npos) continue;
            std::string text = toUpper(trim(line.text));
            auto m = note.search(text);
            if (!m || !matchTagRule(m->group(1))) continue;
            std::string pair = findDimensionPair(m->group(2));
            // A note without a size pair is skipped here, so it cannot replace an earlier one that
            // had a size.
            if (pair.empty()) continue;
            notes[normalizeMark(m->group(1))] = {pair,
                                                 lineLocation(page, context.sheetAt(p), line)};
        }
    }
    return notes;
}

} // namespace tessary
