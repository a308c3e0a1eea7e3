// Assembles the dense set: which sheets are rotated, scanned or mixed, and the drawing of the rest.
#include "dense_set.hpp"

#include "dense_parts.hpp"

#include <algorithm>

namespace planset {

namespace dense {

// Chooses each page's content from its 1-based number and draws it through Canvas, so the drawing
// code works in landscape coordinates however the page is stored. buildDenseSet walks the
// catalogue, adds a page, wraps it in a BuilderCanvas and hands it over. The generator is seeded
// from the page number, so a sheet's random draws do not depend on the sheets before it. The test
// for 40 comes before the one for 50, so page 200, a multiple of both, is a scan.
void drawDenseSheet(Canvas& page, const SheetInfo& sheet) {
    const int n = sheet.page + 1;
    Random random(0x5EEDull * 1000003 + static_cast<unsigned>(n));
    if (n % 40 == 0) {
        drawScannedSheet(page, sheet, random);
    } else if (n % 50 == 0) {
        drawMixedSheet(page, sheet, random);
    } else {
        drawBorderAndTitleBlock(page, sheet);
        if (sheet.discipline == Discipline::Civil || sheet.discipline == Discipline::Landscape) {
            drawSitePlan(page, sheet, random);
        } else {
            drawFloorPlan(page, sheet, random);
        }
        drawNotesAndSchedule(page, sheet, random);
    }
}

} // namespace dense

namespace {

// A dense sheet drawn straight onto a page of our PDF builder.
class BuilderCanvas final : public dense::Canvas {
public:
    explicit BuilderCanvas(PageBuilder& page) : page_(page) {}
    void line(Point a, Point b) override { page_.line(a, b); }
    void strokeColor(Rgb c) override { page_.strokeColor(c); }
    void fillColor(Rgb c) override { page_.fillColor(c); }
    void lineWidth(double w) override { page_.lineWidth(w); }
    void dash(const std::vector<double>& pattern) override { page_.dash(pattern); }

private:
    void drawText(double x, double y, double size, std::string_view s, double angleDeg,
                  Font font) override {
        page_.text(x, y, size, s, angleDeg, font);
    }
    void drawImage(double x, double y, double w, double h, int pixelsWide,
                   int pixelsHigh) override {
        page_.image(x, y, w, h, pixelsWide, pixelsHigh);
    }
    void drawPolyline(const std::vector<Point>& pts, bool closed) override {
        page_.polyline(pts, closed);
    }
    void drawRect(double x, double y, double w, double h, bool fill, bool stroke) override {
        page_.rect(x, y, w, h, fill, stroke);
    }
    void drawCircle(Point c, double r, bool fill) override { page_.circle(c, r, fill); }

    // Held by reference, so the page must outlive the canvas; buildDenseSet makes a new canvas for
    // each page.
    PageBuilder& page_;
};

} // namespace

PdfBuilder buildDenseSet(int sheets) {
    using namespace dense;
    PdfBuilder pdf;
    pdf.setTitle("RIVERBEND COMMONS - PHASE 2 SITE IMPROVEMENTS - BID SET");
    // A count of zero or less still gives one sheet.
    for (const SheetInfo& sheet : sheetCatalog(std::max(sheets, 1))) {
        const bool rotated = isTurnedSheet(sheet.page + 1);
        PageSetup setup;
        if (rotated) {
            // Stored portrait and turned for display, as many plotters write landscape sheets.
            setup.width = kSheetHeight;
            setup.height = kSheetWidth;
            setup.rotate = 90;
        }
        PageBuilder& page = pdf.addPage(setup);
        // Maps landscape (x, y) to portrait (1584 - y, x): the sheet's origin lands at the stored
        // page's lower right corner, which the 90 degree display turn brings to the lower left.
        // 1584 is kSheetHeight written out, so the two must change together. The q here needs the
        // Q after the drawing.
        if (rotated) page.raw("q 0 1 -1 0 1584 0 cm\n");
        BuilderCanvas canvas(page);
        drawDenseSheet(canvas, sheet);
        if (rotated) page.raw("Q\n");
    }
    return pdf;
}

} // namespace planset
