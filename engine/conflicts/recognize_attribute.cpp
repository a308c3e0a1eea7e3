// The attribute table: a label, normalised, names at most one attribute.
#include <algorithm>
#include <functional>
#include <vector>

#include "common/regex.hpp"
#include "common/text.hpp"
#include "conflicts/attributes.hpp"

namespace tessary {

namespace {

// Upper case, separators, list numbers, elevation words and full stops removed.
std::string normalizeLabel(std::string_view label) {
    static const Regex trailingSeparators("[:=]+$");
    static const Regex listNumber("^\\d+\\.\\s*");
    // The word boundary keeps LEVEL from losing its last two letters as if they were EL.
    static const Regex elevationWord("\\s*\\b(ELEV\\.?|ELEVATION|EL\\.?)$");
    // The steps depend on their order. Separators go first because the elevation word is looked
    // for at the very end, and full stops go last because a list number is known by its stop. "3.
    // Top of Bank Elev.:" loses the colon, then "3. ", then "ELEV.", and leaves "TOP OF BANK".
    std::string s = squish(toUpper(label));
    if (auto m = trailingSeparators.search(s)) s = trim(std::string_view(s).substr(0, m->start()));
    if (auto m = listNumber.search(s)) s.erase(0, m->end());
    // A label that is nothing but an elevation word becomes empty here, and recognizeAttribute
    // turns an empty label away.
    if (auto m = elevationWord.search(s)) s.erase(m->start());
    // Dropping the stops lets one spelling in the table cover several: F.F.E. becomes FFE and JOB
    // NO. becomes JOB NO.
    s.erase(std::remove(s.begin(), s.end(), '.'), s.end());
    return squish(s);
}

using Describe = std::function<std::optional<AttributeDescriptor>(const Match&)>;

// One row of the table. The pattern stays as source text because compiledRules uses it twice, once
// alone and once joined with the others.
struct Rule {
    const char* pattern;
    Describe describe;
};

// Builds the describer for a row whose match adds nothing to the result. The closure copies the
// two pointers, not the text, so key and label must live as long as the table; string literals do.
Describe fixed(const char* key, const char* label, AttributeKind kind) {
    return [=](const Match&) { return AttributeDescriptor{key, label, kind}; };
}

// The rows in the order they are tried; the first that matches decides.
const std::vector<Rule>& rules() {
    using K = AttributeKind;
    // The patterns run against the output of normalizeLabel, so a new row has to be written in
    // upper case, without full stops and without a closing elevation word. A row for BOTTOM
    // ELEVATION would not match; BOTTOM covers it.
    static const std::vector<Rule> table = {
        {"^DHW ?(\\d+)(?: ?-?YR| ?YEAR)?$",
         [](const Match& m) {
             // The number goes into the key, so different ones are separate attributes: DHW 25-YR
             // and DHW25 both give dhw-25, while DHW 100 gives dhw-100.
             std::string n(m.group(1));
             return AttributeDescriptor{"dhw-" + n, "Design high water (" + n + "-yr)",
                                        K::Elevation};
         }},
        {"^WEIR ?(\\d)$",
         [](const Match& m) {
             std::string d(m.group(1));
             return AttributeDescriptor{"weir-" + d, "Weir " + d + " elevation", K::Elevation};
         }},
        {"^(TOP OF BANK|TOB|TOP BANK)$", fixed("tob", "Top of bank elevation", K::Elevation)},
        {"^(TOP OF BERM)$", fixed("top-berm", "Top of berm elevation", K::Elevation)},
        {"^(BOT|BOTTOM|BOTTOM OF POND|POND BOTTOM|BTM)$",
         fixed("bottom", "Bottom elevation", K::Elevation)},
        {"^(TOE OF POND|TOE OF SLOPE)$", fixed("toe", "Toe elevation", K::Elevation)},
        {"^(SHWL|SHWT|SEASONAL HIGH WATER(?: LEVEL| TABLE)?)$",
         fixed("shw", "Seasonal high water", K::Elevation)},
        {"^(NWL|NORMAL WATER(?: LEVEL)?)$", fixed("nwl", "Normal water level", K::Elevation)},
        {"^(TOP OF WEIR NOTCH|WEIR NOTCH|WEIR CREST)$",
         fixed("weir-notch", "Weir notch elevation", K::Elevation)},
        {"^(FFE|FINISHED FLOOR|FIN FLOOR|FINISH FLOOR)$",
         fixed("ffe", "Finished floor elevation", K::Elevation)},
        {"^((PROJECT|PROPERTY|SITE) )?FOLIO( NUMBER| NO| #| ID)?$",
         fixed("folio", "Folio number", K::Id)},
        {"^((PROJECT|PROPERTY|SITE) )?PARCEL( NUMBER| NO| #| ID)$",
         fixed("parcel", "Parcel number", K::Id)},
        {"^PROJECT( NUMBER| NO| #)$", fixed("project-no", "Project number", K::Id)},
        {"^JOB( NUMBER| NO| #)?$", fixed("job-no", "Job number", K::Id)},
        {"^((PROJECT|PROPERTY|SITE) )?ADDRESS$", fixed("address", "Project address", K::Text)},
        {"^((PROJECT|SITE|TOTAL SITE|PARCEL|PROPERTY) )AREA$",
         fixed("site-area", "Site area", K::Area)},
        {"^((EXISTING|PROPOSED) )?ZONING( DISTRICT)?$", fixed("zoning", "Zoning", K::Text)},
        {"^(.*?)\\s*PERMIT( NUMBER| NO| #)$",
         [](const Match& m) {
             // The words before PERMIT tell permits apart: CITY PERMIT NO gives permit-CITY, and a
             // bare PERMIT NO gives permit-main. The blank before PERMIT falls outside the group,
             // so it does not get into the key.
             std::string p(m.group(1));
             if (p.empty()) return AttributeDescriptor{"permit-main", "Permit number", K::Id};
             return AttributeDescriptor{"permit-" + p, p + " Permit number", K::Id};
         }},
        {"^(.*?)\\s*CASE( NUMBER| NO| #)$",
         [](const Match& m) {
             // PROJECT adds nothing to a case number, so PROJECT CASE NO and CASE NO both end up
             // as case-main.
             static const Regex projectPrefix("^PROJECT ?");
             std::string p = projectPrefix.replaceAll(m.group(1), "");
             return AttributeDescriptor{p.empty() ? "case-main" : "case-" + p, "Case number",
                                        K::Id};
         }},
        {"^((?:[A-Z]+ ){0,2})(?:YARD )?SETBACK$",
         [](const Match& m) -> std::optional<AttributeDescriptor> {
             std::string w = trim(m.group(1));
             if (w.empty()) return std::nullopt; // a bare SETBACK names no side
             // The side stays in upper case in the key: FRONT SETBACK gives setback-FRONT.
             // setbackFacts builds its keys in the same form, so a change here has to be made
             // there too if labels and sentences are to name the same attribute.
             return AttributeDescriptor{"setback-" + w, titleCase(w) + " setback", K::Distance};
         }},
    };
    return table;
}

// The table in compiled form. The entries of the vector stand in the same order as rules(),
// because recognizeAttribute uses one index for both.
struct CompiledRules {
    Regex any; // every row at once: most labels are none of them, and one test says so
    std::vector<Regex> each;
};

const CompiledRules& compiledRules() {
    static const CompiledRules compiled = [] {
        std::string any;
        std::vector<Regex> each;
        for (const Rule& rule : rules()) {
            // The brackets keep each row's own anchors and alternatives inside that row. The first
            // row opens the expression without a bar, since an empty alternative would match every
            // label.
            any += (any.empty() ? "(?:" : "|(?:") + std::string(rule.pattern) + ")";
            each.emplace_back(rule.pattern);
        }
        return CompiledRules{Regex(any), std::move(each)};
    }();
    return compiled;
}

} // namespace

// Normalises the label, drops most misses with the joined pattern, then finds the deciding row by
// trying them one at a time. The search is repeated per row because the describers read group
// numbers of their own pattern, which would be shifted in the joined one. A describer may still
// answer with nothing, as for a bare SETBACK, and no later row is tried then.
std::optional<AttributeDescriptor> recognizeAttribute(std::string_view label) {
    const std::string l = normalizeLabel(label);
    const CompiledRules& compiled = compiledRules();
    if (l.empty() || !compiled.any.test(l)) return std::nullopt;
    for (std::size_t i = 0; i < compiled.each.size(); ++i)
        if (auto m = compiled.each[i].search(l)) return rules()[i].describe(*m);
    return std::nullopt;
}

} // namespace tessary
