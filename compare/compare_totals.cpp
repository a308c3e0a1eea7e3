// Category totals before and after, in category-table order.
#include <string>

#include "compare/compare_steps.hpp"
#include "result/categories.hpp"

namespace tessary {

namespace {

const CategoryTotal* find(const std::vector<CategoryTotal>& totals, const std::string& key) {
    for (const CategoryTotal& t : totals)
        if (t.category == key) return &t;
    return nullptr;
}

} // namespace

std::vector<TotalChange> compareTotals(const std::vector<CategoryTotal>& before,
                                       const std::vector<CategoryTotal>& after) {
    std::vector<TotalChange> out;
    for (const CategoryInfo& info : categoryTable()) {
        const CategoryTotal* was = find(before, info.key);
        const CategoryTotal* now = find(after, info.key);
        if (!was && !now) continue;
        TotalChange change;
        change.category = info.key;
        change.label = info.label;
        change.before = was ? was->display : "";
        change.after = now ? now->display : "";
        change.changed = change.before != change.after;
        out.push_back(std::move(change));
    }
    return out;
}

} // namespace tessary
