// Sheets that are mostly picture: a full-page scan with a few stamped words, and a sheet whose
// drawing is a large image with typed notes beside it.
#include "dense_parts.hpp"

#include <fmt/format.h>

namespace planset::dense {
namespace {

// About 36 samples per inch, the resolution of a quick archive scan.
constexpr int kScanPixelsWide = 1224;
constexpr int kScanPixelsHigh = 792;
constexpr int kMixedNoteLines = 14;

} // namespace

void drawScannedSheet(Canvas& page, const SheetInfo& sheet, Random& random) {
    page.image(0, 0, kSheetWidth, kSheetHeight, kScanPixelsWide, kScanPixelsHigh);
    page.fillColor({0.75, 0.1, 0.1});
    page.strokeColor({0.75, 0.1, 0.1});
    page.lineWidth(3);
    const double x = random.uniform(1300, 1700), y = random.uniform(300, 500);
    page.rect(x - 12, y - 40, 420, 96);
    page.text(x, y + 20, 30, "RECORD DRAWING", 0, Font::HelveticaBold);
    page.text(x, y - 10, 14,
              fmt::format("AS-BUILT {:02}/{:02}/2024", 1 + sheet.page % 12, 1 + sheet.page % 28));
    page.text(x, y - 30, 12, "RECEIVED JUL 02 2024", 0, Font::Courier);
    page.fillColor({0, 0, 0});
    page.strokeColor({0, 0, 0});
}

void drawMixedSheet(Canvas& page, const SheetInfo& sheet, Random& random) {
    drawBorderAndTitleBlock(page, sheet);
    page.image(kPlanArea.x0, kPlanArea.y0, kPlanArea.width(), kPlanArea.height(),
               kScanPixelsWide * 2 / 3, kScanPixelsHigh);
    drawGeneralNotes(page, kNotesColumn.y1 - 10, kMixedNoteLines, random);
}

} // namespace planset::dense
