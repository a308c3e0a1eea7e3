// Quantities written on the plans, and the rows of site data tables.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <set>

#include "common/numbers.hpp"
#include "common/pages_in_parallel.hpp"
#include "common/regex.hpp"
#include "common/text.hpp"
#include "detect/callout_words.hpp"
#include "detect/detect_steps.hpp"

namespace tessary {

namespace {

// The row tolerance and reach are multiples of the caption's text size; the slack is in page
// units. For a caption of size 10, the value's origin must be less than 4.5 units off the
// caption's row, and its left edge between 2 units before and 300 units after the caption's right
// edge.
constexpr double kCaptionRowTolerance = 0.45;
constexpr double kCaptionEdgeSlack = 2;
constexpr double kCaptionReach = 30;

bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

// "1,200" -> 1200; a number written with grouping commas.
double readNumber(std::string_view written) {
    // strtod stops at a comma, so "1,200" would read as 1 if the commas stayed in.
    std::string digits;
    for (char c : written)
        if (c != ',') digits += c;
    return std::strtod(digits.c_str(), nullptr);
}

// Gives null when the block's index falls outside the page's lines, which callers must check. k
// itself must be below block.lines.size().
const TextLine* blockLine(const PageModel& page, const TextBlock& block, std::size_t k) {
    int i = block.lines[k];
    if (i < 0 || static_cast<std::size_t>(i) >= page.lines.size()) return nullptr;
    return &page.lines[static_cast<std::size_t>(i)];
}

// Where a call-out is shown: the block's first line that holds its number, else its first line.
Location calloutLocation(const PageModel& page, const Sheet& sheet, const TextBlock& block,
                         std::string_view number, const std::string& text) {
    // The fallback is the first line that resolves, which need not be block.lines[0]. If no line
    // resolves, the block's own box is used.
    const TextLine* first = nullptr;
    for (std::size_t k = 0; k < block.lines.size(); ++k) {
        const TextLine* line = blockLine(page, block, k);
        if (!line) continue;
        if (!first) first = line;
        // The line is upper-cased because the number was cut from upper-cased block text.
        if (toUpper(line->text).find(number) != std::string::npos)
            return lineLocation(page, sheet, *line, text);
    }
    if (first) return lineLocation(page, sheet, *first, text);
    return makeLocation(page, &sheet, block.x0, block.y0, block.x1, block.y1, text);
}

// A quantity a block states, before call-outs stated twice in the set are dropped.
struct QuantityMention {
    std::size_t page;
    // Points into the page's block list, so the pages must stay in place until the items are
    // built.
    const TextBlock* block;
    double amount;
    // The identity joins amount, unit and description; two mentions with equal identities count as
    // one call-out.
    std::string unit, description, identity;
    std::string number, text; // as written, for the location
    bool approximate, isInstruction;
};

// Finds each amount, unit and description in one block. In "INSTALL 1,200 SF OF CONCRETE SIDEWALK
// AT RAMP" the groups are 1,200, SF and CONCRETE SIDEWALK: the description is matched lazily, so
// it ends at the first place followed by a word such as AT, by punctuation or by the end of the
// text.
void findMentions(std::size_t p, const TextBlock& block, std::vector<QuantityMention>& out) {
    static const Regex quantity(
        R"re((\d[\d,]*(?:\.\d+)?)\s*(±|\+\/-)?\s*(SF|LF|SY|CY|TONS?)\b\s*(?:OF\s+)?([A-Z0-9"'\-\/ ]{3,48}?)(?=\s+(?:AROUND|AT|ON|IN|PER|FROM|TO|OVER|UNDER|ALONG|WITH)\b|\s*[(,.;]|$))re");
    static const Regex instruction(R"(\b(INSTALL|PROVIDE|CONTRACTOR|PLACE|CONSTRUCT|REMOVE)\b)");
    static const Regex removeWord(R"(\bREMOVE)");
    // Asks for three letters in a row, so a description made up of sizes, such as 6"-8", is
    // dropped.
    static const Regex threeLetters(R"([A-Z]{3})");
    // Every quantity starts with an ASCII digit, which upper-casing never makes.
    if (std::none_of(block.text.begin(), block.text.end(), isAsciiDigit)) return;
    std::string upper = toUpper(block.text);
    // A colon makes the block a caption and its value, which the site data rows read.
    if (upper.find(':') != std::string::npos) return;
    // Both flags describe the whole block, so they hold for each quantity found in it.
    bool isInstruction = instruction.test(upper);
    bool saysRemove = removeWord.test(upper);
    for (const Match& m : quantity.searchAll(upper)) {
        double amount = readNumber(m.group(1));
        std::string description = squish(m.group(4));
        if (description.empty() || description == "OF" || description == "AND" ||
            description == "THE" || !threeLetters.test(description) || !std::isfinite(amount) ||
            amount == 0)
            continue;
        // The verb usually stands before the number, outside the matched description: "REMOVE 500
        // LF OF CURB" yields only CURB. Putting it back makes "REMOVE CURB", which feeds the
        // category, the kind of work and the identity, and so keeps a removal apart from new work
        // of the same amount.
        if (saysRemove && description.rfind("REMOVE", 0) != 0)
            description = "REMOVE " + description;
        std::string unit(m.group(3));
        // One spelling of the unit, so that "5 TONS" and "5 TON" of the same material share an
        // identity.
        if (unit == "TONS") unit = "TON";
        // Built from the parsed amount, so "1,200" and "1200" agree. It must come before the next
        // statement, which moves unit and description away.
        std::string identity = shortest(amount) + "|" + unit + "|" + description;
        out.push_back({p, &block, amount, std::move(unit), std::move(description),
                       std::move(identity), std::string(m.group(1)), trim(m.group(0)),
                       m.has(2) && !m.group(2).empty(), isInstruction});
    }
}

// Turns a mention into an item with one sheet and one location.
Item calloutItem(const DetectionContext& context, const QuantityMention& mention) {
    const PageModel& page = context.pages()[mention.page];
    const Sheet& sheet = context.sheetAt(mention.page);
    Item item;
    item.key = "Q:" + mention.identity;
    item.category = classifyCallout(mention.description);
    item.description = titleCase(mention.description);
    item.quantity = mention.amount;
    item.quantityKnown = true;
    item.work = workOf(mention.description);
    item.unit = mention.unit;
    item.sheets = {sheet.label};
    item.locs = {calloutLocation(page, sheet, *mention.block, mention.number, mention.text)};
    // Only an instruction with a ± mark needs checking; an approximate amount in a block without
    // an instruction word keeps status OK.
    if (mention.isInstruction && mention.approximate) {
        item.status = "VERIFY";
        item.reason = "plan states an approximate quantity (±) — confirm by measurement";
    } else {
        item.status = "OK";
    }
    item.source = mention.isInstruction ? "callout" : "table";
    return item;
}

// The row patterns ignore case, so the unit is brought to upper case here: "sf" and "SF" give the
// same row unit.
SiteDataRow siteDataRow(std::string_view label, std::string_view value, std::string_view unit,
                        Location loc) {
    return {titleCase(trim(label)), readNumber(value), toUpper(unit), std::move(loc)};
}

// Rows written on one line: "PROPOSED PAVEMENT: 45,210 SF".
void readSiteDataLines(const DetectionContext& context, std::size_t p,
                       std::vector<SiteDataRow>& rows) {
    // Anchored at the start only, so words may follow the unit. The label is 4 to 41 characters
    // long and starts with a letter.
    static const Regex row(
        R"(^([A-Z][A-Z \/&-]{3,40}):\s*(\d[\d,]*(?:\.\d+)?)\s*±?\s*(SF|AC|ACRES|SPACES)\b)", "i");
    const PageModel& page = context.pages()[p];
    for (const TextLine& line : page.lines) {
        std::string text = trim(line.text);
        if (auto m = row.search(text))
            rows.push_back(siteDataRow(m->group(1), m->group(2), m->group(3),
                                       lineLocation(page, context.sheetAt(p), line)));
    }
}

// Rows set as a caption ending in a colon with its value in the next cell to the right.
void readSiteDataCells(const DetectionContext& context, std::size_t p,
                       std::vector<SiteDataRow>& rows) {
    // The colon must end the line, and the captured label leaves it out.
    static const Regex caption(R"(^(.{3,40}?):\s*$)");
    // Anchored at both ends: the cell must hold the number and unit alone, so "45,210 SF" passes
    // and "45,210 SF MIN" does not.
    static const Regex value(R"(^(\d[\d,]*(?:\.\d+)?)\s*±?\s*(SF|AC|ACRES|SPACES)$)", "i");
    const PageModel& page = context.pages()[p];
    for (std::size_t i = 0; i < page.lines.size(); ++i) {
        const TextLine& cap = page.lines[i];
        std::string captionText = trim(cap.text);
        auto c = caption.search(captionText);
        if (!c) continue;
        double tolerance = kCaptionRowTolerance * cap.size;
        // The row test is strict and the caption itself is excluded, as it lies inside its own
        // search range.
        auto besideCaption = [&](int j) {
            const TextLine& line = page.lines[static_cast<std::size_t>(j)];
            return static_cast<std::size_t>(j) != i && std::fabs(line.y - cap.y) < tolerance &&
                   line.x0 > cap.x1 - kCaptionEdgeSlack &&
                   line.x0 - cap.x1 < kCaptionReach * cap.size;
        };
        // The leftmost candidate is the neighbouring cell. If that one is not a value the caption
        // is dropped, rather than paired with a cell farther along the row.
        const TextLine* cell = nullptr;
        for (int j :
             context.linesWithOriginY(p, cap.y - tolerance, cap.y + tolerance, besideCaption)) {
            const TextLine& line = page.lines[static_cast<std::size_t>(j)];
            if (!cell || line.x0 < cell->x0) cell = &line;
        }
        if (!cell) continue;
        std::string valueText = trim(cell->text);
        auto v = value.search(valueText);
        if (!v) continue;
        rows.push_back(siteDataRow(
            c->group(1), v->group(1), v->group(2),
            lineLocation(page, context.sheetAt(p), *cell, captionText + " " + valueText)));
    }
}

} // namespace

// Items come from text blocks and site data from single lines, in two separate passes. The page
// callbacks append only to the list they are given; items, seen and siteData are touched after a
// pass has returned.
void appendQuantityCallouts(const DetectionContext& context, std::vector<Item>& items,
                            std::vector<SiteDataRow>& siteData) {
    std::vector<QuantityMention> mentions = collectByPage<QuantityMention>(
        context.pages().size(), [&](std::size_t p, std::vector<QuantityMention>& out) {
            for (const TextBlock& block : context.pages()[p].blocks)
                findMentions(p, block, out);
        });
    // The first mention of each amount, unit and description is the call-out.
    std::set<std::string> seen;
    // A repeated identity adds nothing to the first item, neither quantity nor sheet nor location.
    for (const QuantityMention& mention : mentions)
        if (seen.insert(mention.identity).second) items.push_back(calloutItem(context, mention));
    std::vector<SiteDataRow> rows = collectByPage<SiteDataRow>(
        context.pages().size(), [&](std::size_t p, std::vector<SiteDataRow>& out) {
            readSiteDataLines(context, p, out);
            readSiteDataCells(context, p, out);
        });
    siteData.insert(siteData.end(), std::make_move_iterator(rows.begin()),
                    std::make_move_iterator(rows.end()));
}

} // namespace tessary
