/*
 * Sorts plan words into kinds of marks with regular expressions, and gives schedule rows a kind
 * from their table's title. Both tables are built on first use and are constant afterwards, so the
 * pointers and references handed out stay good while the program runs. A plan word passes its
 * tests cheapest first: it must hold a digit, then match the combined pattern, and only then are
 * the rules tried one by one in table order.
 */
#include "detect/tag_rules.hpp"

#include <string>
#include <vector>

#include "common/text.hpp"

namespace tessary {

namespace {

// The rules, and one pattern that matches where any of them does, so that a word that is no
// mark costs one test rather than one per rule.
struct TagRules {
    std::vector<TagRule> rules;
    Regex any;
};

const TagRules& tagRules() {
    static const TagRules table = [] {
        std::vector<TagRule> r;
        std::string any;
        auto add = [&r, &any](const char* pattern, const char* category, const char* description,
                              bool onePerMark) {
            r.push_back(TagRule{Regex(pattern), category, description, onePerMark});
            // Each pattern sits in its own group, so the bars joining them separate whole rules,
            // anchors included.
            any += std::string(any.empty() ? "" : "|") + "(?:" + pattern + ")";
        };
        // A sign code needs digits on both sides of the hyphen, so W11-2 is a sign while W-11 and
        // W11 fall to the window rule.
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
        // The hyphen is required here: B-12 is a boring, but B12 matches no rule.
        add(R"(^(?:B|SB|TB|SH|PB[A-Z]?|BH|MW|SPT)-\d{1,3}[A-Z]?$)", "reference",
            "Soil boring / test location", true);
        return TagRules{std::move(r), Regex(any)};
    }();
    return table;
}

} // namespace

const TagRule* matchTagRule(std::string_view word) {
    // Every mark has a digit; most words of a sheet have none and need no pattern tried.
    if (word.find_first_of("0123456789") == std::string_view::npos) return nullptr;
    // The rule patterns are spelled in capitals and built without the "i" flag, so w12 must become
    // W12 first.
    std::string upper = toUpper(word);
    const TagRules& table = tagRules();
    if (!table.any.test(upper)) return nullptr;
    for (const TagRule& rule : table.rules)
        if (rule.pattern.test(upper)) return &rule;
    return nullptr;
}

// Kinds are tried in table order and the first match wins, so a title naming both windows and
// doors gives window rows. The entry added last doubles as the fallback, so new kinds go before
// it.
const TagRule& scheduleKindRule(std::string_view scheduleTitle) {
    struct Kind {
        Regex title;
        TagRule rule;
    };
    static const std::vector<Kind> kinds = [] {
        std::vector<Kind> k;
        auto add = [&k](const char* title, const char* category, const char* description,
                        bool onePerMark) {
            k.push_back({Regex(title, "i"), TagRule{Regex("(?!)"), category, description, onePerMark}});
        };
        add(R"(\bWINDOWS?\b)", "window", "Window", false);
        add(R"(\bDOORS?\b)", "door", "Door", false);
        add(R"(\b(STOREFRONT|GLAZING|GLASS|OPENINGS?|PRODUCT APPROVAL)\b)", "opening", "Opening",
            false);
        add(R"(\b(STRUCTURES?|DRAINAGE|INLET)\b)", "drainage", "Drainage structure", true);
        add(R"(\bSIGN(AGE)?\b)", "signs", "Sign", false);
        add("", "opening", "Scheduled item", false);
        return k;
    }();
    for (const Kind& kind : kinds)
        if (kind.title.test(scheduleTitle)) return kind.rule;
    return kinds.back().rule;
}

// Lower-case letters fail, so normalize the mark first. TW2072 passes; 101A fails for want of a
// leading letter.
bool isLetteredMark(std::string_view mark) {
    static const Regex prefixed(R"(^[A-Z]{1,4}-?\d{1,6}[A-Z]{0,2}$)");
    return prefixed.test(mark);
}

bool isBuildingCategory(std::string_view category) {
    return category == "window" || category == "door" || category == "opening";
}

// Hyphens stay, so W-1 and W1 remain different marks.
std::string normalizeMark(std::string_view mark) {
    return removeWhitespace(toUpper(mark));
}

} // namespace tessary
