// L-1 Tree preservation plan at 1" = 30': every surveyed tree marked to remain or to be removed,
// a few written call-outs, the barricade around the specimen oak and the tree summary.
#include <fmt/format.h>

#include <string>
#include <vector>

#include "annotation.hpp"
#include "plan_features.hpp"
#include "plan_view.hpp"
#include "sheets.hpp"
#include "site.hpp"

namespace planset::example {

namespace {

const std::vector<std::string> kTreeNotes = {
    "TREES TO REMAIN SHALL BE PROTECTED BY A BARRICADE AT THE DRIP LINE BEFORE ANY CLEARING "
    "BEGINS. NO FILL, EQUIPMENT OR MATERIALS SHALL BE PLACED INSIDE THE BARRICADE.",
    "TREES TO BE REMOVED SHALL BE REMOVED WITH THEIR STUMPS AND ROOTS FROM ALL AREAS TO BE PAVED "
    "OR BUILT UPON.",
};

// Labels each tree once: with its trunk size and species, or, if it has a written call-out, with
// that text alone in larger bold type. A dbh of 18 and species OAK give 18" OAK. The offsets are
// in sheet units, so labels keep their distance from the symbol.
void treeText(Canvas& canvas, const Viewport& view) {
    canvas.fillColor(ink::kBlack);
    for (const site::Tree& t : site::trees()) {
        const Vec p = view.toSheet(t.at);
        if (t.callout.empty()) {
            canvas.text({p.x + 6, p.y + 4}, 5.5, fmt::format("{}\" {}", t.dbh, t.species));
        } else {
            canvas.text({p.x + 10, p.y - 2}, 7, t.callout, 0, Font::HelveticaBold);
        }
    }
    // A barricade ring around the specimen oak.
    const site::Tree& oak = site::trees().front();
    canvas.pen({ink::kBlack, 1.0, {6, 3}});
    // The centre is already on the sheet, so the 20-foot radius has to be converted to sheet units
    // too.
    canvas.circle(view.toSheet(oak.at), view.points(20));
    canvas.fillColor(ink::kBlack);
    // Set 26 feet down from the trunk, 6 feet clear of the ring.
    canvas.text(view.toSheet({oak.at.x - 20, oak.at.y + 26}), 7, "TREE PROTECTION BARRICADE (TYP)");
}

void summary(Canvas& canvas) {
    // Counted from the same list that is labelled on the plan. The total printed is the sum of the
    // two counts, so the three rows agree with each other.
    int remain = 0, removed = 0;
    for (const site::Tree& t : site::trees())
        (t.remains ? remain : removed) += 1;
    const double first = panel(canvas, 1720, 1520, 440, 130, "TREE SUMMARY");
    dataRows(canvas, {1732, first},
             {fmt::format("TREES SURVEYED: {}", remain + removed),
              fmt::format("TREES TO REMAIN: {}", remain),
              fmt::format("TREES TO BE REMOVED: {}", removed)});
}

} // namespace

void drawTreePreservationPlan(Canvas& canvas) {
    const Viewport view = engineeringView();
    clipToDrawingArea(canvas);
    drawSiteBase(canvas, view);
    drawLot(canvas, view);
    // Drawn after the site base so that the tree symbols are not covered by it.
    drawTrees(canvas, view, true);
    canvas.endClip();
    treeText(canvas, view);
    drawStreetNames(canvas, view);

    PlanHeader header;
    header.title = "TREE PRESERVATION PLAN";
    header.notesHeading = "TREE NOTES";
    header.notes = kTreeNotes;
    header.legendHeading = "TREE LEGEND";
    header.legend = {{LegendEntry::Symbol::Tree, ink::kWetland, "TREE TO REMAIN"},
                     {LegendEntry::Symbol::Cross, ink::kBlack, "TREE TO BE REMOVED"},
                     {LegendEntry::Symbol::DashedLine, ink::kBlack, "TREE PROTECTION BARRICADE"}};
    header.scaleBarFeetPerInch = 30;
    drawPlanHeader(canvas, header);
    // The summary panel is a separate step after the header, which knows nothing of the tree
    // counts.
    summary(canvas);
}

} // namespace planset::example
