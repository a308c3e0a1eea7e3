// Items of two versions paired by category, mark and description: counts that moved, items
// new to the newer version and items it no longer has.
#include <algorithm>
#include <map>
#include <string>
#include <tuple>

#include "compare/compare_steps.hpp"
#include "result/categories.hpp"

namespace tessary {

namespace {

using ItemKey = std::tuple<std::string, std::string, std::string>;

ItemKey keyOf(const Item& item) {
    return {item.category, item.mark, item.description};
}

ItemSide sideOf(const Item& item) {
    ItemSide side;
    side.n = item.n;
    side.quantity = item.quantity;
    side.quantityKnown = item.quantityKnown;
    side.unit = item.unit;
    side.status = item.status;
    if (!item.locs.empty()) side.loc = item.locs.front();
    return side;
}

bool sameCount(const Item& a, const Item& b) {
    if (a.quantityKnown != b.quantityKnown || a.unit != b.unit) return false;
    return !a.quantityKnown || a.quantity == b.quantity;
}

int categoryRank(const std::string& key) {
    const auto& table = categoryTable();
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].key == key) return static_cast<int>(i);
    return static_cast<int>(table.size());
}

// Where a change sorts: its category's place in the table, then its number in the newer
// version (the older one for a gone item).
std::pair<int, int> order(const ItemChange& c) {
    return {categoryRank(c.category), c.after ? c.after->n : c.before->n};
}

} // namespace

std::vector<ItemChange> compareItems(const std::vector<Item>& before,
                                     const std::vector<Item>& after) {
    // Items that share a key (rare) pair up in number order.
    std::map<ItemKey, std::vector<const Item*>> waiting;
    for (auto it = before.rbegin(); it != before.rend(); ++it)
        waiting[keyOf(*it)].push_back(&*it);

    std::vector<ItemChange> changes;
    const auto changeOf = [](const char* what, const Item& item) {
        ItemChange c;
        c.change = what;
        c.category = item.category;
        c.mark = item.mark;
        c.description = item.description;
        return c;
    };
    for (const Item& now : after) {
        auto found = waiting.find(keyOf(now));
        if (found == waiting.end() || found->second.empty()) {
            ItemChange c = changeOf("new", now);
            c.after = sideOf(now);
            changes.push_back(std::move(c));
            continue;
        }
        const Item& was = *found->second.back();
        found->second.pop_back();
        if (sameCount(was, now)) continue;
        ItemChange c = changeOf("changed", now);
        c.before = sideOf(was);
        c.after = sideOf(now);
        changes.push_back(std::move(c));
    }
    for (const auto& [key, left] : waiting)
        for (const Item* was : left) {
            ItemChange c = changeOf("gone", *was);
            c.before = sideOf(*was);
            changes.push_back(std::move(c));
        }
    std::stable_sort(changes.begin(), changes.end(),
                     [](const ItemChange& a, const ItemChange& b) { return order(a) < order(b); });
    return changes;
}

} // namespace tessary
