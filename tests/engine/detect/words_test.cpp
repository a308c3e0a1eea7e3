/*
 * Runs tables of text through the tag, callout, work, casing and pattern functions and compares
 * each answer with the one listed beside it. The functions are called directly and the tests share
 * no state, so they can run in any order. Many rows hold words that could fit several categories,
 * so the tables pin the order in which rules are tried as well as the patterns. Moving a rule can
 * therefore fail a row that seems to belong to another one.
 */
#include <gtest/gtest.h>

#include "detect/callout_words.hpp"
#include "detect/patterns.hpp"
#include "detect/tag_rules.hpp"

namespace tessary {
namespace {

// In a row with a null category the loop only checks that no rule came back, so the two fields
// after it are never read there.
struct TagCase {
    const char* word;
    const char* category; // nullptr: not a tag
    const char* description;
    bool onePerMark;
};

// Matching ignores case, as w-3 shows, and limits the digits: W-12 is a window, W-1234 is nothing.
TEST(MatchTagRule, FirstMatchingRuleDecides) {
    const TagCase cases[] = {
        {"R1-1", "signs", "Sign", false},
        {"W1-2L", "signs", "Sign", false}, // a sign code, tried before the window rule
        {"W-12", "window", "Window", false},
        {"WIN12", "window", "Window", false},
        {"w-3", "window", "Window", false},
        {"SGD-1", "door", "Sliding glass door", false},
        {"OHD2", "door", "Overhead door", false},
        {"D101", "door", "Door", false},
        {"SF-2", "opening", "Storefront", false},
        {"CW1", "opening", "Curtain wall", false},
        {"SKY-3", "opening", "Skylight", false},
        {"LVR-1", "opening", "Louver", false},
        {"CB-12", "drainage", "Inlet / catch basin", true},
        {"STMH4", "drainage", "Manhole", true},
        {"OCS-1", "drainage", "Control structure", true},
        {"EW-2", "drainage", "Headwall / endwall", true},
        {"MES-1", "drainage", "End section", true},
        {"FH-2", "water", "Fire hydrant", true},
        {"SCO-1", "sewer", "Cleanout", true},
        {"B-1", "reference", "Soil boring / test location", true},
        {"PBX-2", "reference", "Soil boring / test location", true},
        {"B1", nullptr, nullptr, false}, // a boring needs its hyphen
        {"W-1234", nullptr, nullptr, false},
        {"HELLO", nullptr, nullptr, false},
        {"", nullptr, nullptr, false},
    };
    for (const TagCase& c : cases) {
        // The checks below compare rule fields, so without this trace a failure would not say
        // which word caused it.
        SCOPED_TRACE(c.word);
        const TagRule* rule = matchTagRule(c.word);
        if (!c.category) {
            EXPECT_EQ(rule, nullptr);
            continue;
        }
        // Ends the whole test, not just this row, because the next lines read through the pointer.
        ASSERT_NE(rule, nullptr);
        EXPECT_EQ(rule->category, c.category);
        EXPECT_EQ(rule->description, c.description);
        EXPECT_EQ(rule->onePerMark, c.onePerMark);
    }
}

// INLET PROTECTION alone is erosion, but a second INLET or a leading CURB turns it into drainage.
// FENCE decides nothing by itself: SILT FENCE is erosion, while CHAIN LINK FENCE falls through to
// other.
TEST(ClassifyCallout, FirstMatchingRuleDecides) {
    const std::pair<const char*, const char*> cases[] = {
        {"INLET PROTECTION", "erosion"},
        {"inlet pipe", "drainage"},
        {"INLET PROTECTION AT INLET 5", "drainage"},
        {"CURB INLET PROTECTION", "drainage"},
        {"24\" RCP", "pipe"},
        {"STEEL CASING PIPE", "water"},
        {"8\" SANITARY SEWER", "sewer"},
        {"WATERMAIN", "water"},
        {"SIDEWALK", "sidewalk"},
        {"TYPE F CURB", "curb"},
        {"ASPHALT PAVEMENT", "asphalt"},
        {"PAVEMENT MARKING", "striping"},
        {"STOP BAR", "striping"},
        {"STOP SIGN", "signs"},
        {"TREE BARRICADE", "trees"},
        {"SILT FENCE", "erosion"},
        {"CHAIN LINK FENCE", "other"},
    };
    for (const auto& [text, category] : cases)
        EXPECT_EQ(classifyCallout(text), category) << text;
}

// Text without a removal word counts as new, so REMOVABLE must not match on its likeness to
// REMOVE.
TEST(WorkOf, RemovalWordsAreWholeWords) {
    const std::pair<const char*, const char*> cases[] = {
        {"REMOVE CURB", "removal"},      {"MILLING AND OVERLAY", "removal"},
        {"sawcut and patch", "removal"}, {"ABANDON IN PLACE", "removal"},
        {"REMOVABLE BOLLARD", "new"},    {"SILT FENCE", "new"},
    };
    for (const auto& [text, work] : cases)
        EXPECT_EQ(workOf(text), work) << text;
}

// Letters after an apostrophe, a hyphen or a digit are not word starts, and runs of spaces keep
// their length.
TEST(TitleCase, CapitalisesFirstLetterAndLettersAfterWhiteSpace) {
    const std::pair<const char*, const char*> cases[] = {
        {"PROPOSED PAVEMENT", "Proposed Pavement"},
        {"2 CAR GARAGE", "2 Car Garage"},
        {"o'NEIL  PARK-WAY", "O'neil  Park-way"},
        {"ÉTANG", "Étang"},
        {"", ""},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(titleCase(text), expected) << text;
}

// EX. counts only where a word begins, so INDEX. 5 stays out, yet EX.WM needs no space after the
// stop.
TEST(SharedPatterns, ExistingWork) {
    const std::pair<const char*, bool> cases[] = {
        {"EXISTING CURB", true}, {"EXIST. 8\" WM", true}, {"EX. 8\" WM", true}, {"EX.WM", true},
        {"CURB EX.", true},      {"TO REMAIN", true},     {"BY OTHERS", true},  {"INDEX. 5", false},
        {"EXTRA CURB", false},   {"NEXT TO", false},
    };
    for (const auto& [text, existing] : cases)
        EXPECT_EQ(isExistingWork(text), existing) << text;
}

// The separator may be x, X or ×, tight or spaced, and comes back as " x ". An empty string means
// no pair was found.
TEST(SharedPatterns, DimensionPair) {
    const std::pair<const char*, const char*> cases[] = {
        {"3'-0\" x 5'-0\"", "3'-0\" x 5'-0\""},
        {"W-3 36\"X48\" FIXED", "36\" x 48\""},
        {"3' 0 1/2\" × 6' 8\"", "3' 0 1/2\" x 6' 8\""},
        {"24 x 36", ""}, // bare numbers need an inch mark
        {"36\" WIDE", ""},
    };
    for (const auto& [text, pair] : cases)
        EXPECT_EQ(findDimensionPair(text), pair) << text;
}

} // namespace
} // namespace tessary
