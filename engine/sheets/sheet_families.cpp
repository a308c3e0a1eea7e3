// Which families of drawings (civil, building) a set holds.
#include "common/regex.hpp"
#include "sheets/sheet_index.hpp"

namespace tessary {

std::set<std::string> sheetFamilies(const std::vector<Sheet>& sheets) {
    static const Regex civilNumber(R"re(^C\d)re", "i");
    static const Regex civilTitle(
        R"re(SITE|GRADING|DRAINAGE|PAVING|UTILIT|EROSION|SIGNING|PAVEMENT MARKING|TREE|CIVIL|STORM)re",
        "i");
    static const Regex buildingNumber(R"re(^A\d)re", "i");
    static const Regex buildingTitle(R"re(FLOOR PLAN|ELEVATION|WINDOW|DOOR|GLAZING|STOREFRONT)re",
                                     "i");
    bool civil = false, building = false;
    for (const Sheet& sheet : sheets) {
        civil = civil || civilNumber.test(sheet.number) || civilTitle.test(sheet.title);
        building = building || buildingNumber.test(sheet.number) || buildingTitle.test(sheet.title);
    }
    std::set<std::string> families{"any"};
    if (civil || !building) families.insert("civil");
    if (building || !civil) families.insert("building");
    return families;
}

} // namespace tessary
