// The category table: sixteen categories in the fixed order of every listing.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace tessary {

struct CategoryInfo {
    std::string key;
    std::string label;
    std::string unitHint;
    std::string family;  // "civil", "building" or "any"
    std::array<double, 3> color;  // RGB fractions 0..1
};

const std::vector<CategoryInfo>& categoryTable();
// The table row for a key; nullptr when the key is not in the table.
const CategoryInfo* categoryInfo(std::string_view key);
// The colour as on screen: each fraction times 255, halves upward.
std::array<int, 3> screenColor(const CategoryInfo& info);

} // namespace tessary
