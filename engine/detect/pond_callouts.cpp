// Stormwater ponds and basins named on the plans.
#include <unordered_map>

#include "common/regex.hpp"
#include "common/text.hpp"
#include "detect/detect_steps.hpp"
#include "detect/patterns.hpp"
#include "detect/text_lists.hpp"

namespace tessary {

// Matches a call-out only when it fills the whole trimmed line, in either case: "Basin: Pond 1"
// gives POND and 1, so the name is "POND 1". Each name becomes one item of quantity 1 however
// often it is drawn; further call-outs add only their sheet and location. Items are gathered in
// ponds and appended at the end, in the order the names were first met.
void appendPondCallouts(const DetectionContext& context, std::vector<Item>& items) {
    static const Regex callout(
        R"(^(?:BASIN:\s*)?(POND|BASIN|LAKE|RETENTION AREA|DETENTION AREA)\s+([A-Z0-9]{1,2})$)",
        "i");
    std::vector<Item> ponds;
    std::unordered_map<std::string, std::size_t> pondOfName;
    for (std::size_t p = 0; p < context.pages().size(); ++p) {
        const PageModel& page = context.pages()[p];
        for (std::size_t i = 0; i < page.lines.size(); ++i) {
            const TextLine& line = page.lines[i];
            std::string text = trim(line.text);
            auto m = callout.search(text);
            if (!m || context.filters().inLegend(page, line) || context.filters().boiler(line))
                continue;
            const TextBlock* block = context.blockOf(p, i);
            // The wording is tested on the whole block, since "EXISTING" may stand on a
            // neighbouring line. A line without a block skips this test.
            if (block && isExistingWork(toUpper(block->text))) continue;
            std::string name = toUpper(m->group(1)) + " " + toUpper(m->group(2));
            // The map holds an index, not a pointer, because ponds reallocates as it grows. The
            // index is taken before the push_back below, so it is the new pond's place.
            auto [it, fresh] = pondOfName.try_emplace(name, ponds.size());
            if (fresh) {
                Item pond;
                pond.key = name;
                pond.mark = name;
                pond.category = "drainage";
                pond.description =
                    (name.rfind("POND", 0) == 0 ? "Stormwater pond (" : "Stormwater basin (") +
                    name + ")";
                pond.quantity = 1;
                pond.quantityKnown = true;
                pond.work = "new";
                pond.unit = "EA";
                pond.status = "OK";
                pond.source = "callout";
                ponds.push_back(std::move(pond));
            }
            Item& pond = ponds[it->second];
            addUnique(pond.sheets, context.sheetAt(p).label);
            pond.locs.push_back(lineLocation(page, context.sheetAt(p), line));
        }
    }
    for (Item& pond : ponds)
        items.push_back(std::move(pond));
}

} // namespace tessary
