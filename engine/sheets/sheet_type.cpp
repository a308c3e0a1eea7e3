// The kind of drawing a sheet is, judged by its title.
#include "common/regex.hpp"
#include "common/text.hpp"
#include "sheets/sheet_index.hpp"

namespace tessary {

std::string sheetType(const std::string& title) {
    static const Regex siteWords(
        R"re(SITE|GRADING|DRAINAGE|PAVING|PAVEMENT|UTILITY|EROSION|SIGNING|SIGN|STRIP|LANDSCAPE|TREE|CIVIL|OVERALL)re");
    static const Regex otherWords(
        R"re(ELEVATION|SECTION|DETAIL|SCHEDULE|CEILING|ROOF|DEMOLITION|LIFE SAFETY|COVER|INDEX|NOTES)re");
    static const Regex floorWords("PLAN");
    std::string upper = toUpper(title);
    if (siteWords.test(upper)) return "site";
    if (otherWords.test(upper)) return "other";
    if (floorWords.test(upper)) return "floor";
    return "other";
}

} // namespace tessary
