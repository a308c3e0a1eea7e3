// The row that asks for the trees of a tree preservation plan to be counted by eye.
#include <algorithm>

#include "common/regex.hpp"
#include "common/text.hpp"
#include "detect/callout_words.hpp"
#include "detect/detect_steps.hpp"
#include "detect/text_lists.hpp"

namespace tessary {

// Adds at most one row, and none when an item of category trees already exists, so it has to run
// after any step that adds such items.
void appendTreePlaceholder(const DetectionContext& context, std::vector<Item>& items) {
    static const Regex treeSheet(R"(TREE)", "i");
    static const Regex treeNote(R"(^([A-Z]+) TREE TO (BE REMOVED|REMAIN)$)", "i");
    if (std::any_of(items.begin(), items.end(),
                    [](const Item& i) { return i.category == "trees"; }))
        return;
    std::vector<std::size_t> treePages;
    for (std::size_t p = 0; p < context.pages().size(); ++p)
        if (treeSheet.test(context.sheetAt(p).title)) treePages.push_back(p);
    // Past this point treePages has a first element, which the location below relies on.
    if (treePages.empty()) return;

    std::vector<std::string> labels, species;
    for (std::size_t p : treePages) {
        labels.push_back(context.sheetAt(p).label);
        for (const TextLine& line : context.pages()[p].lines) {
            std::string text = trim(line.text);
            // The whole trimmed line must match, with a single word before TREE: OAK TREE TO
            // REMAIN gives "Oak — preserved", while LIVE OAK TREE TO REMAIN adds nothing. A
            // repeated note adds its species once.
            if (auto m = treeNote.search(text))
                addUnique(species,
                          titleCase(m->group(1)) +
                              (toUpper(m->group(2)) == "REMAIN" ? " — preserved" : " — removed"));
        }
    }
    std::string sheetNames = joinTexts(labels, ", ");
    Item item;
    item.key = "T:trees";
    item.category = "trees";
    item.description = "Trees, preserved and removed";
    if (!species.empty()) item.description += " (" + joinTexts(species, "; ") + ")";
    // Zero is no count here; quantityKnown marks the number as still open.
    item.quantity = 0;
    item.quantityKnown = false;
    item.work = "new";
    item.unit = "EA";
    item.sheets = labels;
    const PageModel& first = context.pages()[treePages.front()];
    // With no label to point at, the row is located at the first text line of the first tree page;
    // a page without text leaves locs empty.
    if (!first.lines.empty())
        item.locs = {lineLocation(first, context.sheetAt(treePages.front()), first.lines.front(),
                                  "Tree preservation plan " + sheetNames)};
    item.status = "VERIFY";
    item.reason = "the tree preservation plan classifies trees as preserved or removed but the "
                  "trees are drawn symbols with no labels — count them by eye on " +
                  sheetNames;
    item.source = "callout";
    items.push_back(std::move(item));
}

} // namespace tessary
