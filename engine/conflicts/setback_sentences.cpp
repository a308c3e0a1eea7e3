// Setbacks written as sentences in notes: 25' REAR SETBACK, 20' BUILDING SETBACK FROM THE ROAD.
#include <cstdlib>
#include <sstream>
#include <vector>

#include "common/numbers.hpp"
#include "common/regex.hpp"
#include "common/text.hpp"
#include "conflicts/facts.hpp"

namespace tessary {

namespace {

// The side a setback is measured on: the last word before SETBACK that says more than
// "minimum building", else the word after FROM; empty when there is none.
std::string setbackSide(std::string_view wordsBefore, std::string_view fromWord) {
    // Each word that passes the filter replaces the one before it, so the last stands: "MINIMUM
    // REAR BUILDING" gives REAR. "BUILDING" alone leaves the side empty, and the word after FROM
    // takes over.
    std::istringstream in{std::string(wordsBefore)};
    std::string side;
    for (std::string w; in >> w;)
        if (w != "MIN" && w != "MINIMUM" && w != "REQUIRED" && w != "BUILDING") side = w;
    return side.empty() ? std::string(fromWord) : side;
}

// Finds the line to point at for a sentence that may run over several lines of its block: the
// first that contains the number, else the block's first usable line. The result is null when none
// of the block's indices fits the page.
const TextLine* lineHolding(const PageModel& page, const TextBlock& block,
                            std::string_view number) {
    const TextLine* first = nullptr;
    for (int index : block.lines) {
        // Indices outside the page's lines are skipped, so a block with a few bad ones can still
        // be located by the rest.
        if (index < 0 || static_cast<std::size_t>(index) >= page.lines.size()) continue;
        const TextLine& line = page.lines[static_cast<std::size_t>(index)];
        if (!first) first = &line;
        if (toUpper(line.text).find(number) != std::string::npos) return &line;
    }
    return first;
}

} // namespace

std::vector<AttributeFact> setbackFacts(const PageModel& page, const Sheet* sheet) {
    // The pattern knows capitals only and therefore runs on the upper-cased text. Up to three
    // words may stand between the unit and SETBACK. In 20' BUILDING SETBACK FROM THE ROAD the
    // groups are 20, BUILDING and ROAD, with THE left out.
    static const Regex sentence(
        R"re((\d{1,4}(?:\.\d+)?)\s*(?:'|FT\.?|FOOT|FEET)\s+(?:WIDE\s+)?((?:[A-Z\/-]+\s+){0,3}?)SETBACK(?:\s+LINE)?(?:\s+FROM\s+(?:THE\s+)?([A-Z\/-]+))?)re");
    std::vector<AttributeFact> facts;
    for (const TextBlock& block : page.blocks) {
        const std::string text = toUpper(block.text);
        for (const Match& m : sentence.searchAll(text)) {
            std::string side = setbackSide(m.group(2), m.group(3));
            // Without a side there is nothing to set one setback apart from another, so the
            // sentence gives no fact.
            if (side.empty()) continue;
            const TextLine* line = lineHolding(page, block, m.group(1));
            if (!line) continue;
            std::string number(m.group(1));
            AttributeFact fact;
            fact.attribute = {"setback-" + side, titleCase(side) + " setback",
                              AttributeKind::Distance};
            // The key has two decimals, the same form parseValue gives a distance, so 25' in a
            // sentence and 25 FT beside a label both read 25.00.
            fact.value = {toFixed(std::strtod(number.c_str(), nullptr), 2), number + " ft"};
            fact.loc = makeLocation(page, sheet, line->x0, line->y0, line->x1, line->y1,
                                    squish(m.group()));
            facts.push_back(std::move(fact));
        }
    }
    return facts;
}

} // namespace tessary
