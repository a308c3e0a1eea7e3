// The plain-language notes on how the site was built.
#include <fmt/format.h>

#include "common/numbers.hpp"
#include "site/model/site_steps.hpp"

namespace tessary {

namespace {

std::string joined(const std::vector<std::string>& parts, const char* separator) {
    std::string out;
    for (const std::string& part : parts) out += (out.empty() ? "" : separator) + part;
    return out;
}

} // namespace

std::string frameNote(const SiteSource& source, const std::string& plateLabel) {
    return fmt::format("The site is the {} sheets drawn at 1\" = {}' on one frame ({}); the walk "
                       "opens on {}.",
                       source.sheets.size(), shortest(source.feetPerInch),
                       joined(source.sheets, ", "), plateLabel);
}

std::string tiesNote(const std::vector<SheetTie>& ties) {
    std::vector<std::string> texts;
    for (const SheetTie& tie : ties)
        texts.push_back(fmt::format("{} at 1\" = {}' ({} tie points, {} ft residual)", tie.sheet,
                                    shortest(tie.fromFeetPerInch), tie.points,
                                    shortest(roundHalfUp(tie.residualFt))));
    return fmt::format("Carried onto the site frame: {}.", joined(texts, "; "));
}

std::string pondNote(const PondPlan& plan, const std::string& calloutSheet) {
    std::string area = plan.areaSF && *plan.areaSF > 0 ? formatGrouped(*plan.areaSF, 3) : "?";
    std::string bottom = plan.bottom ? fmt::format(", bottom {} ft", toFixed(*plan.bottom, 2)) : "";
    return fmt::format("Pond A: outline as drawn on {}, placed where {} calls it out, sized to the "
                       "{} SF retention area the site data table tabulates{}.",
                       plan.source, calloutSheet, area, bottom);
}

std::string noPondNote() {
    return "Pond A's outline could not be read off a grading sheet, so no water is shown.";
}

std::string noFrameNote() {
    return "No two sheets share a stated scale, so there is no site frame to build on and the "
           "walk is not offered for this set.";
}

} // namespace tessary
