/*
 * Pairs each sheet's title block and page turn with the function that draws it, and derives the
 * addendum set from the same table. The base table is built once and handed out by const
 * reference. The addendum set is a separate copy whose rows are found by sheet number and then
 * edited, so its changes cannot reach the base set. Rows stand in sheet order, and the running
 * number in each title block is written by hand to match its place.
 */
#include <stdexcept>
#include <string>

#include "project.hpp"
#include "sheets.hpp"

namespace planset::example {

const std::vector<SheetSpec>& exampleSheets() {
    using project::kParcelNumber;
    // Built on the first call and kept until the program ends, so callers may hold the returned
    // reference.
    static const std::vector<SheetSpec> sheets = {
        {{"C0.0", "COVER SHEET", "NTS", 1, kParcelNumber}, PageTurn::None, drawCoverSheet},
        {{"C0.1", "GENERAL NOTES", "NTS", 2, kParcelNumber}, PageTurn::None, drawGeneralNotes},
        {{"V-1", "EXISTING CONDITIONS SURVEY", "1\" = 40'", 3, kParcelNumber},
         PageTurn::None,
         drawExistingConditions},
        {{"C0.2", "AERIAL EXHIBIT", "1\" = 100'", 4, kParcelNumber},
         PageTurn::None,
         drawAerialExhibit},
        {{"C1.0", "SITE PLAN", "1\" = 30'", 5, kParcelNumber}, PageTurn::None, drawSitePlan},
        {{"C2.0", "GRADING AND DRAINAGE PLAN", "1\" = 30'", 6, kParcelNumber},
         PageTurn::None,
         drawGradingPlan},
        {{"C2.1", "STORMWATER POND GRADING PLAN", "1\" = 20'", 7, kParcelNumber},
         PageTurn::None,
         drawPondPlan},
        {{"C2.2", "STORM STRUCTURE SCHEDULE", "NTS", 8, kParcelNumber},
         PageTurn::None,
         drawStructureSchedule},
        // The scale bar on this sheet was drawn for 1" = 40'.
        {{"C3.0", "UTILITY PLAN", "1\" = 30'", 9, kParcelNumber}, PageTurn::None, drawUtilityPlan},
        {{"C4.0", "EROSION CONTROL PLAN", "1\" = 30'", 10, kParcelNumber},
         PageTurn::None,
         drawErosionControlPlan},
        {{"C5.0", "SIGNING AND PAVEMENT MARKING PLAN", "1\" = 30'", 11, kParcelNumber},
         PageTurn::None,
         drawSigningPlan},
        // This title block carries a mistyped parcel number.
        {{"L-1", "TREE PRESERVATION PLAN", "1\" = 30'", 12, project::kParcelNumberTypo},
         PageTurn::None,
         drawTreePreservationPlan},
        // Plotted on a portrait page turned a quarter.
        {{"C6.0", "CONSTRUCTION DETAILS", "NTS", 13, kParcelNumber},
         PageTurn::Quarter,
         drawConstructionDetails},
        // A scan: its title block is part of the picture.
        {{"", "", "", 14, ""}, PageTurn::None, drawScannedBoringPlan},
    };
    return sheets;
}

std::vector<SheetSpec> addendumSheets() {
    std::vector<SheetSpec> sheets = exampleSheets();
    // Searches by the number a row has now, so the order of edits matters: once C0.2 has become
    // C0.3, asking for C0.2 throws. The reference points into the local vector, which must not
    // grow while it is in use.
    const auto at = [&sheets](const char* number) -> SheetSpec& {
        for (SheetSpec& spec : sheets)
            if (spec.block.number == number) return spec;
        throw std::logic_error(std::string("no example sheet ") + number);
    };
    // The row keeps its place, its running number 4 and its parcel number; the other title fields
    // and the draw function are replaced together.
    SheetSpec& aerial = at("C0.2");
    aerial.block.number = "C0.3";
    aerial.block.title = "ADDENDUM NO. 1 NARRATIVE";
    aerial.block.scale = "NTS";
    aerial.draw = drawAddendumNotes;
    at("C2.2").draw = drawStructureScheduleAddendum;
    at("C5.0").draw = drawSigningPlanAddendum;
    at("L-1").block.parcel = project::kParcelNumber;
    return sheets;
}

} // namespace planset::example
