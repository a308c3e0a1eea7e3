// The attribute table: a label, normalised, names at most one attribute.
#include <algorithm>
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
    std::string s = squish(toUpper(label));
    s = trim(trailingSeparators.replaceAll(s, ""));
    s = listNumber.replaceAll(s, "");
    s = elevationWord.replaceAll(s, "");
    s.erase(std::remove(s.begin(), s.end(), '.'), s.end());
    return squish(s);
}

struct FixedRule {
    Regex pattern;
    AttributeDescriptor attribute;
};

const std::vector<FixedRule>& fixedRules() {
    static const std::vector<FixedRule> rules = [] {
        using K = AttributeKind;
        std::vector<FixedRule> r;
        auto add = [&r](const char* pattern, const char* key, const char* label, K kind) {
            r.push_back({Regex(pattern), {key, label, kind}});
        };
        add("^(TOP OF BANK|TOB|TOP BANK)$", "tob", "Top of bank elevation", K::Elevation);
        add("^(TOP OF BERM)$", "top-berm", "Top of berm elevation", K::Elevation);
        add("^(BOT|BOTTOM|BOTTOM OF POND|POND BOTTOM|BTM)$", "bottom", "Bottom elevation",
            K::Elevation);
        add("^(TOE OF POND|TOE OF SLOPE)$", "toe", "Toe elevation", K::Elevation);
        add("^(SHWL|SHWT|SEASONAL HIGH WATER(?: LEVEL| TABLE)?)$", "shw", "Seasonal high water",
            K::Elevation);
        add("^(NWL|NORMAL WATER(?: LEVEL)?)$", "nwl", "Normal water level", K::Elevation);
        add("^(TOP OF WEIR NOTCH|WEIR NOTCH|WEIR CREST)$", "weir-notch", "Weir notch elevation",
            K::Elevation);
        add("^(FFE|FINISHED FLOOR|FIN FLOOR|FINISH FLOOR)$", "ffe", "Finished floor elevation",
            K::Elevation);
        add("^((PROJECT|PROPERTY|SITE) )?FOLIO( NUMBER| NO| #| ID)?$", "folio", "Folio number",
            K::Id);
        add("^((PROJECT|PROPERTY|SITE) )?PARCEL( NUMBER| NO| #| ID)$", "parcel", "Parcel number",
            K::Id);
        add("^PROJECT( NUMBER| NO| #)$", "project-no", "Project number", K::Id);
        add("^JOB( NUMBER| NO| #)?$", "job-no", "Job number", K::Id);
        add("^((PROJECT|PROPERTY|SITE) )?ADDRESS$", "address", "Project address", K::Text);
        add("^((PROJECT|SITE|TOTAL SITE|PARCEL|PROPERTY) )AREA$", "site-area", "Site area",
            K::Area);
        add("^((EXISTING|PROPOSED) )?ZONING( DISTRICT)?$", "zoning", "Zoning", K::Text);
        return r;
    }();
    return rules;
}

} // namespace

std::optional<AttributeDescriptor> recognizeAttribute(std::string_view label) {
    static const Regex designHighWater("^DHW ?(\\d+)(?: ?-?YR| ?YEAR)?$");
    static const Regex weir("^WEIR ?(\\d)$");
    static const Regex permit("^(.*?)\\s*PERMIT( NUMBER| NO| #)$");
    static const Regex caseNumber("^(.*?)\\s*CASE( NUMBER| NO| #)$");
    static const Regex projectPrefix("^PROJECT ?");
    static const Regex setback("^((?:[A-Z]+ ){0,2})(?:YARD )?SETBACK$");

    const std::string l = normalizeLabel(label);
    if (l.empty()) return std::nullopt;
    if (auto m = designHighWater.search(l)) {
        std::string n(m->group(1));
        return AttributeDescriptor{"dhw-" + n, "Design high water (" + n + "-yr)",
                                   AttributeKind::Elevation};
    }
    if (auto m = weir.search(l)) {
        std::string d(m->group(1));
        return AttributeDescriptor{"weir-" + d, "Weir " + d + " elevation",
                                   AttributeKind::Elevation};
    }
    for (const FixedRule& rule : fixedRules())
        if (rule.pattern.test(l)) return rule.attribute;
    if (auto m = permit.search(l)) {
        std::string p(m->group(1));
        if (p.empty())
            return AttributeDescriptor{"permit-main", "Permit number", AttributeKind::Id};
        return AttributeDescriptor{"permit-" + p, p + " Permit number", AttributeKind::Id};
    }
    if (auto m = caseNumber.search(l)) {
        std::string p = projectPrefix.replaceAll(m->group(1), "");
        return AttributeDescriptor{p.empty() ? "case-main" : "case-" + p, "Case number",
                                   AttributeKind::Id};
    }
    if (auto m = setback.search(l)) {
        std::string w = trim(m->group(1));
        if (w.empty()) return std::nullopt;
        return AttributeDescriptor{"setback-" + w, titleCase(w) + " setback",
                                   AttributeKind::Distance};
    }
    return std::nullopt;
}

} // namespace tessary
