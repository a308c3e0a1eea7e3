// The fourteen sheets of the example set, in order, and the function that draws each one.
#pragma once

#include <vector>

#include "canvas.hpp"
#include "sheet_frame.hpp"

namespace planset::example {

struct SheetSpec {
    TitleBlock block; // an empty number means the sheet has no drawn title block
    PageTurn turn = PageTurn::None;
    void (*draw)(Canvas&) = nullptr;
};

const std::vector<SheetSpec>& exampleSheets();
// The set as its first addendum reissues it: the aerial exhibit (C0.2) replaced in its place by
// the addendum narrative (C0.3); the structure schedule (C2.2) with MES-2 scheduled once; the
// signing plan (C5.0) with two more R7-8 signs; the tree plan (L-1) with the right parcel number.
std::vector<SheetSpec> addendumSheets();

void drawCoverSheet(Canvas& canvas);
void drawGeneralNotes(Canvas& canvas);
void drawExistingConditions(Canvas& canvas);
void drawAerialExhibit(Canvas& canvas);
void drawSitePlan(Canvas& canvas);
void drawGradingPlan(Canvas& canvas);
void drawPondPlan(Canvas& canvas);
void drawStructureSchedule(Canvas& canvas);
void drawUtilityPlan(Canvas& canvas);
void drawErosionControlPlan(Canvas& canvas);
void drawSigningPlan(Canvas& canvas);
void drawTreePreservationPlan(Canvas& canvas);
void drawConstructionDetails(Canvas& canvas);
void drawScannedBoringPlan(Canvas& canvas);
void drawAddendumNotes(Canvas& canvas);
void drawStructureScheduleAddendum(Canvas& canvas);
void drawSigningPlanAddendum(Canvas& canvas);

} // namespace planset::example
