// Assembles the dense set: which sheets are rotated, scanned or mixed, and the drawing of the rest.
#include "dense_set.hpp"

#include "dense_parts.hpp"

#include <algorithm>

namespace planset {

PdfBuilder buildDenseSet(int sheets) {
    using namespace dense;
    PdfBuilder pdf;
    pdf.setTitle("RIVERBEND COMMONS - PHASE 2 SITE IMPROVEMENTS - BID SET");
    for (const SheetInfo& sheet : sheetCatalog(std::max(sheets, 1))) {
        const int n = sheet.page + 1;
        const bool rotated = n % 25 == 0;
        PageSetup setup;
        if (rotated) {
            // Stored portrait and turned for display, as many plotters write landscape sheets.
            setup.width = kSheetHeight;
            setup.height = kSheetWidth;
            setup.rotate = 90;
        }
        PageBuilder& page = pdf.addPage(setup);
        if (rotated) page.raw("q 0 1 -1 0 1584 0 cm\n");
        Random random(0x5EEDull * 1000003 + static_cast<unsigned>(n));
        if (n % 40 == 0) {
            drawScannedSheet(page, sheet, random);
        } else if (n % 50 == 0) {
            drawMixedSheet(page, sheet, random);
        } else {
            drawBorderAndTitleBlock(page, sheet);
            if (sheet.discipline == Discipline::Civil ||
                sheet.discipline == Discipline::Landscape) {
                drawSitePlan(page, sheet, random);
            } else {
                drawFloorPlan(page, sheet, random);
            }
            drawNotesAndSchedule(page, sheet, random);
        }
        if (rotated) page.raw("Q\n");
    }
    return pdf;
}

} // namespace planset
