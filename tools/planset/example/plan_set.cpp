#include "plan_set.hpp"

#include "canvas.hpp"
#include "sheets/sheets.hpp"

namespace planset::example {

PdfBuilder buildExampleSet() {
    PdfBuilder pdf;
    pdf.setTitle("Lakeside Lot F - Commercial Site Development Plans");
    for (const SheetSpec& spec : exampleSheets()) {
        PageSetup setup;
        if (spec.turn == PageTurn::Quarter) {
            setup.width = kSheetHeight;
            setup.height = kSheetWidth;
            setup.rotate = 90;
        }
        Canvas canvas(pdf.addPage(setup), spec.turn);
        if (!spec.block.number.empty()) drawSheetFrame(canvas, spec.block);
        spec.draw(canvas);
    }
    return pdf;
}

} // namespace planset::example
