/*
 * Turns a list of sheet specs into one PDF, a page per spec in list order, with one builder for
 * each issue of the set.
 */
#include "plan_set.hpp"

#include "canvas.hpp"
#include "sheets/sheets.hpp"

namespace planset::example {

namespace {

PdfBuilder buildSet(const std::string& title, const std::vector<SheetSpec>& sheets) {
    PdfBuilder pdf;
    pdf.setTitle(title);
    for (const SheetSpec& spec : sheets) {
        PageSetup setup;
        // A quarter turn swaps the page's sides and rotates it by 90; the canvas below is given
        // the same turn, so the two must agree.
        if (spec.turn == PageTurn::Quarter) {
            setup.width = kSheetHeight;
            setup.height = kSheetWidth;
            setup.rotate = 90;
        }
        Canvas canvas(pdf.addPage(setup), spec.turn);
        // An empty sheet number means no frame; otherwise the frame goes down first, beneath the
        // sheet's own work.
        if (!spec.block.number.empty()) drawSheetFrame(canvas, spec.block);
        spec.draw(canvas);
    }
    return pdf;
}

} // namespace

PdfBuilder buildExampleSet() {
    return buildSet("Lakeside Lot F - Commercial Site Development Plans", exampleSheets());
}

PdfBuilder buildAddendumSet() {
    return buildSet("Lakeside Lot F - Commercial Site Development Plans - Addendum No. 1",
                    addendumSheets());
}

} // namespace planset::example
