/*
 * Keeps the categories in one constant table, finds a row by its key and turns a row's colour into
 * screen values. The table is built on the first call and lives until the program ends, so
 * references and pointers to its rows stay valid and must not be freed.
 */
#include "result/categories.hpp"

#include "common/numbers.hpp"

namespace tessary {

const std::vector<CategoryInfo>& categoryTable() {
    static const std::vector<CategoryInfo> table = {
        {"drainage", "Drainage structures", "EA", "civil", {0.12, 0.3, 0.55}},
        {"pipe", "Pipe", "LF", "civil", {0.1, 0.45, 0.62}},
        {"water", "Water", "EA/LF", "civil", {0.16, 0.52, 0.74}},
        {"sewer", "Sanitary sewer", "EA/LF", "civil", {0.1, 0.5, 0.42}},
        {"asphalt", "Asphalt paving", "SF/SY", "civil", {0.34, 0.33, 0.31}},
        {"curb", "Curb & gutter", "LF", "civil", {0.55, 0.4, 0.22}},
        {"sidewalk", "Sidewalk", "SF", "civil", {0.68, 0.58, 0.36}},
        {"striping", "Striping & markings", "LF/EA", "civil", {0.72, 0.53, 0.09}},
        {"signs", "Signs", "EA", "civil", {0.85, 0.55, 0.12}},
        {"trees", "Trees", "EA", "civil", {0.2, 0.5, 0.22}},
        {"erosion", "Erosion control", "LF/EA", "civil", {0.45, 0.48, 0.2}},
        {"window", "Windows", "EA", "building", {0.16, 0.42, 0.72}},
        {"door", "Doors", "EA", "building", {0.1, 0.55, 0.45}},
        {"opening", "Openings & storefront", "EA", "building", {0.45, 0.3, 0.66}},
        {"reference", "Reference (existing / borings)", "EA", "any", {0.45, 0.47, 0.5}},
        {"other", "Other", "as drawn", "any", {0.38, 0.4, 0.44}},
    };
    return table;
}

// Compares keys exactly, case included, from the top of the table; callers have to handle nullptr
// for an unknown key.
const CategoryInfo* categoryInfo(std::string_view key) {
    for (const CategoryInfo& c : categoryTable())
        if (c.key == key) return &c;
    return nullptr;
}

// For drainage, red 0.12 × 255 = 30.6 gives 31 and blue 0.55 × 255 = 140.25 gives 140.
std::array<int, 3> screenColor(const CategoryInfo& info) {
    std::array<int, 3> out{};
    for (std::size_t i = 0; i < 3; ++i) out[i] = static_cast<int>(roundHalfUp(info.color[i] * 255));
    return out;
}

} // namespace tessary
