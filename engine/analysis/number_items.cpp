// Items numbered in reading order of their first location.
#include <algorithm>
#include <cmath>

#include "analysis/result_steps.hpp"

namespace tessary {

namespace {

// Ascending, with values that are not numbers after all numbers, so the order stays total.
bool before(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return !std::isnan(a) && std::isnan(b);
    return a < b;
}

} // namespace

std::vector<Item> numberItems(std::vector<Item> items) {
    std::erase_if(items, [](const Item& item) { return item.locs.empty(); });
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        const Location& la = a.locs.front();
        const Location& lb = b.locs.front();
        if (la.page != lb.page) return la.page < lb.page;
        if (before(la.inY, lb.inY) || before(lb.inY, la.inY)) return before(la.inY, lb.inY);
        return before(la.inX, lb.inX);
    });
    for (std::size_t i = 0; i < items.size(); ++i)
        items[i].n = static_cast<int>(i) + 1;
    return items;
}

} // namespace tessary
