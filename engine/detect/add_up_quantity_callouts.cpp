// Quantity call-outs of one thing on several sheets, folded into one summed item.
#include <unordered_map>

#include <fmt/format.h>

#include "common/text.hpp"
#include "detect/detect_steps.hpp"
#include "detect/text_lists.hpp"

namespace tessary {

namespace {

// Call-outs are summed only if all four parts agree, so feet are never added to square yards, nor
// removal to new work. Case and spacing of the description do not matter.
std::string groupKey(const Item& item) {
    return item.category + "|" + item.unit + "|" + item.work + "|" +
           squish(toUpper(item.description));
}

void foldInto(Item& first, Item&& later) {
    first.quantity += later.quantity;
    for (Location& loc : later.locs)
        first.locs.push_back(std::move(loc));
    for (const std::string& sheet : later.sheets)
        addUnique(first.sheets, sheet);
    // Written anew at each fold, after locations and sheets are merged, so the last one covers the
    // whole group. The number is that of locations.
    first.note = fmt::format("{} call-outs on {} added up", first.locs.size(),
                             joinTexts(first.sheets, ", "));
    // One call-out in doubt puts the whole sum in doubt. The reason comes from the first such
    // call-out and later ones do not replace it.
    if (later.status == "VERIFY" && first.status != "VERIFY") {
        first.status = "VERIFY";
        first.reason = later.reason;
    }
}

} // namespace

void addUpQuantityCallouts(std::vector<Item>& items) {
    std::vector<Item> kept;
    kept.reserve(items.size());
    std::unordered_map<std::string, std::size_t> firstOfGroup;
    for (Item& item : items) {
        // The rfind at position 0 is a starts-with test. Items with another kind of key or an
        // unknown quantity pass through as they are.
        if (item.key.rfind("Q:", 0) != 0 || !item.quantityKnown) {
            kept.push_back(std::move(item));
            continue;
        }
        // The size of the kept list is the index a fresh item is about to take. Later call-outs
        // find their group by that index and fold into it, so a sum stands where its first
        // call-out stood.
        auto [it, fresh] = firstOfGroup.try_emplace(groupKey(item), kept.size());
        if (fresh)
            kept.push_back(std::move(item));
        else
            foldInto(kept[it->second], std::move(item));
    }
    items = std::move(kept);
}

} // namespace tessary
