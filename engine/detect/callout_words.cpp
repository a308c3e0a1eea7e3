/*
 * Sorts the words of a call-out two ways: into a trade category and into removal or new work.
 * Categories come from an ordered table of patterns, built on first use, in which the first match
 * wins, so a row's place is as important as its words. Both functions upper-case the text first
 * because the patterns are in capitals, and both have a fallback, "other" and "new", so the result
 * is never empty.
 */
#include "detect/callout_words.hpp"

#include <vector>

#include "common/regex.hpp"
#include "common/text.hpp"

namespace tessary {

namespace {

struct CategoryRule {
    Regex words;
    std::string category;
};

// Rows higher up take words that lower ones would also match: CURB INLET is drainage and CURB RAMP
// is sidewalk before the plain CURB row is reached, and a PVC WATER MAIN is water, not pipe. Check
// such overlaps before moving or adding a row.
const std::vector<CategoryRule>& categoryRules() {
    static const std::vector<CategoryRule> rules = [] {
        std::vector<CategoryRule> r;
        auto add = [&r](const char* pattern, const char* category) {
            r.push_back(CategoryRule{Regex(pattern), category});
        };
        // A bare INLET is a drainage structure, but INLET PROTECTION is erosion control.
        add(R"(RIP-?RAP|POND|BASIN|WEIR|SKIMMER|CONTROL STRUCTURE|CATCH BASIN|CURB INLET|\bINLET\b(?! PROTECTION)|MANHOLE|HEADWALL|ENDWALL|END SECTION|\bMES\b|\bFES\b|UNDERDRAIN|EXFILTRATION|OUTFALL|SWALE|MITERED)",
            "drainage");
        add(R"(CASING)", "water");
        add(R"(SEWER|SANITARY|FORCE MAIN|LIFT STATION|CLEANOUT|LATERAL)", "sewer");
        add(R"(WATER ?MAIN|\bWATER\b|RECLAIM|HYDRANT|GATE VALVE|BACKFLOW|WATER METER)", "water");
        add(R"(\bPIPE\b|\bRCP\b|\bHDPE\b|\bDIP\b|\bPVC\b|CULVERT|STORM DRAIN)", "pipe");
        add(R"(SIDEWALK|\bWALK\b|DETECTABLE WARNING|ADA RAMP|CURB RAMP)", "sidewalk");
        add(R"(CURB|GUTTER)", "curb");
        // PAVEMENT followed by MARKING is held back here so that it reaches the striping row
        // below.
        add(R"(ASPHALT|PAVEMENT(?! MARKING)|PAVING|MILL|OVERLAY|BASE COURSE|LIMEROCK|CONCRETE PAVE)",
            "asphalt");
        add(R"(STRIP|THERMOPLASTIC|PAVEMENT MARKING|STOP BAR|CROSSWALK|PARKING SPACE|\bSTALL|\bSPACES\b)",
            "striping");
        add(R"(\bSIGN\b|\bSIGNS\b|MUTCD)", "signs");
        add(R"(\bTREE|PALM|\bOAK\b|\bPINE\b|CAMPHOR|MITIGAT|BARRICADE)", "trees");
        add(R"(SILT FENCE|EROSION|TURBIDITY|CONSTRUCTION ENTRANCE|INLET PROTECTION|\bSOD\b|\bSEED\b|\bMULCH\b|HAY BALE)",
            "erosion");
        return r;
    }();
    return rules;
}

} // namespace

std::string classifyCallout(std::string_view text) {
    std::string upper = toUpper(text);
    for (const CategoryRule& rule : categoryRules())
        if (rule.words.test(upper)) return rule.category;
    return "other";
}

std::string workOf(std::string_view text) {
    static const Regex removal(
        R"(\b(REMOVE|REMOVED|REMOVAL|DEMOLISH|DEMOLITION|SAWCUT|MILL(?:ING)?|ABANDON)\b)");
    // One removal word anywhere decides, so REMOVE AND REPLACE counts as removal. Words are
    // matched whole: MILL and MILLING count, MILLED does not.
    return removal.test(toUpper(text)) ? "removal" : "new";
}

} // namespace tessary
