#include "detect/tag_rules.hpp"

#include <vector>

#include "common/text.hpp"

namespace tessary {

namespace {

const std::vector<TagRule>& tagRules() {
    static const std::vector<TagRule> rules = [] {
        std::vector<TagRule> r;
        auto add = [&r](const char* pattern, const char* category, const char* description,
                        bool onePerMark) {
            r.push_back(TagRule{Regex(pattern), category, description, onePerMark});
        };
        add(R"(^(?:R|W|D|M|S|I|E|OM)\d{1,2}-\d{1,2}[A-Z]?[LR]?$)", "signs", "Sign", false);
        add(R"(^(?:W|WT|WIN)-?\d{1,3}[A-Z]?$)", "window", "Window", false);
        add(R"(^(?:SGD|SLD)-?\d{1,3}[A-Z]?$)", "door", "Sliding glass door", false);
        add(R"(^(?:OH|OHD)-?\d{1,3}[A-Z]?$)", "door", "Overhead door", false);
        add(R"(^D-?\d{1,3}[A-Z]?$)", "door", "Door", false);
        add(R"(^(?:SF|SFW)-?\d{1,3}[A-Z]?$)", "opening", "Storefront", false);
        add(R"(^CW-?\d{1,3}[A-Z]?$)", "opening", "Curtain wall", false);
        add(R"(^(?:SK|SKY)-?\d{1,3}[A-Z]?$)", "opening", "Skylight", false);
        add(R"(^(?:LV|LVR)-?\d{1,3}[A-Z]?$)", "opening", "Louver", false);
        add(R"(^(?:CB|CI|CBI|INL|YD|DI|GI|TI)-?\d{1,3}[A-Z]?$)", "drainage", "Inlet / catch basin",
            true);
        add(R"(^(?:MH|SMH|SSMH|DMH|STMH)-?\d{1,3}[A-Z]?$)", "drainage", "Manhole", true);
        add(R"(^(?:CS|OCS)-?\d{1,3}[A-Z]?$)", "drainage", "Control structure", true);
        add(R"(^(?:HW|EW)-?\d{1,3}[A-Z]?$)", "drainage", "Headwall / endwall", true);
        add(R"(^(?:MES|FES)-?\d{1,3}[A-Z]?$)", "drainage", "End section", true);
        add(R"(^(?:FH|HYD)-?\d{1,3}[A-Z]?$)", "water", "Fire hydrant", true);
        add(R"(^(?:CO|SCO)-?\d{1,3}[A-Z]?$)", "sewer", "Cleanout", true);
        add(R"(^(?:B|SB|TB|SH|PB[A-Z]?|BH|MW|SPT)-\d{1,3}[A-Z]?$)", "reference",
            "Soil boring / test location", true);
        return r;
    }();
    return rules;
}

} // namespace

const TagRule* matchTagRule(std::string_view word) {
    std::string upper = toUpper(word);
    for (const TagRule& rule : tagRules())
        if (rule.pattern.test(upper)) return &rule;
    return nullptr;
}

bool isBuildingCategory(std::string_view category) {
    return category == "window" || category == "door" || category == "opening";
}

std::string normalizeMark(std::string_view mark) {
    return removeWhitespace(toUpper(mark));
}

} // namespace tessary
