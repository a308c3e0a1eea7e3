// The sheet border and the title block down the right edge: firm, project, revisions, seal,
// drawing fields, then the sheet title in large type above the sheet number and the scale.
#include "dense_parts.hpp"

#include <fmt/format.h>

namespace planset::dense {
namespace {

// The text column keeps 8 points clear on both sides of the block, hence the 16 taken off the
// width below.
constexpr double kLeft = kTitleBlock.x0 + 8;
constexpr double kInnerWidth = kTitleBlock.width() - 16;
constexpr double kNumberSize = 36;
constexpr double kTitleSize = 20;
constexpr double kTitleLeading = 24;

void separator(Canvas& page, double y) {
    page.line({kTitleBlock.x0, y}, {kTitleBlock.x1, y});
}

// Lists one to four revisions, depending on the page. Four rows end at y = 1356, just above the
// separator at 1340, so a fifth would leave little room and a sixth would cross it.
void revisions(Canvas& page, const SheetInfo& sheet) {
    page.text(kLeft, 1398, 6, "REV", 0, Font::HelveticaBold);
    page.text(kLeft + 24, 1398, 6, "DATE", 0, Font::HelveticaBold);
    page.text(kLeft + 72, 1398, 6, "DESCRIPTION", 0, Font::HelveticaBold);
    const int rows = 1 + sheet.page % 4;
    for (int r = 0; r < rows; ++r) {
        const double y = 1386 - r * 10;
        page.text(kLeft + 2, y, 6, fmt::format("{}", r + 1));
        // The month goes up by one and the day by seven per row, so the rows are in date order.
        // Both stay valid for four rows, where the last day is 24.
        page.text(kLeft + 24, y, 6, fmt::format("{:02}/{:02}/2025", 2 + r, 3 + 7 * r));
        // The first row is the bid issue, and the addenda are numbered from 1 after it.
        page.text(kLeft + 72, y, 6, r == 0 ? "ISSUED FOR BID" : fmt::format("ADDENDUM {}", r));
    }
}

// The outer circle spans y = 1200 to 1324, which keeps it between the separators at 1340 and 1184.
void seal(Canvas& page) {
    const Point centre{(kTitleBlock.x0 + kTitleBlock.x1) / 2, 1262};
    page.circle(centre, 62);
    page.circle(centre, 48);
    centeredText(page, centre.x, centre.y + 6, 6, "REGISTERED PROFESSIONAL");
    centeredText(page, centre.x, centre.y - 4, 6, "ENGINEER");
    centeredText(page, centre.x, centre.y - 14, 6, "NO. 48211");
}

void fields(Canvas& page) {
    page.text(kLeft, 1168, 7, "DRAWN BY: JTK");
    page.text(kLeft, 1156, 7, "CHECKED BY: RMS");
    page.text(kLeft, 1144, 7, "DATE: 03/14/2025");
    page.text(kLeft, 1132, 7, "JOB NO. 24-117");
}

// A small key map with the sheet's area filled.
void keyPlan(Canvas& page, const SheetInfo& sheet) {
    const double x = kLeft + 20, y = 960, w = kInnerWidth - 40, h = 120;
    page.text(kLeft, y + h + 14, 7, "KEY PLAN", 0, Font::HelveticaBold);
    page.rect(x, y, w, h);
    // Quarters are counted from the lower left, across and then up. Area 3 gives column 3 % 2 = 1
    // and row 3 / 2 = 1, the upper right; the row relies on integer division.
    const int area = sheet.page % 4;
    page.fillColor({0.75, 0.75, 0.75});
    page.rect(x + (area % 2) * w / 2, y + (area / 2) * h / 2, w / 2, h / 2, true, true);
    // Back to black, since the caller goes on to write the sheet title.
    page.fillColor({0, 0, 0});
}

} // namespace

void drawBorderAndTitleBlock(Canvas& page, const SheetInfo& sheet) {
    page.strokeColor({0, 0, 0});
    page.fillColor({0, 0, 0});
    // What lies between beginShared and endShared must not depend on the sheet. That is why the
    // revisions and the key plan, which vary by page, are drawn outside the two shared parts.
    page.beginShared("border and firm");
    page.lineWidth(2);
    page.rect(24, 24, kSheetWidth - 48, kSheetHeight - 48);
    page.lineWidth(1);
    page.rect(kTitleBlock.x0, kTitleBlock.y0, kTitleBlock.width(), kTitleBlock.height());

    page.text(kLeft, 1524, 10, "HALVERSON CIVIL ENGINEERING", 0, Font::HelveticaBold);
    page.text(kLeft, 1510, 6, "1420 WILLOW STREET, SUITE 300");
    page.text(kLeft, 1502, 6, "MAPLE FALLS, OREGON 97401");
    page.text(kLeft, 1494, 6, "(541) 555-0142");
    separator(page, 1482);
    page.text(kLeft, 1470, 6, "PROJECT:");
    page.text(kLeft, 1450, 14, "RIVERBEND COMMONS", 0, Font::HelveticaBold);
    page.text(kLeft, 1436, 8, "PHASE 2 SITE IMPROVEMENTS");
    page.text(kLeft, 1424, 8, "MAPLE FALLS, OREGON");
    separator(page, 1410);
    page.endShared();
    revisions(page, sheet);
    page.beginShared("seal and fields");
    separator(page, 1340);
    seal(page);
    separator(page, 1184);
    fields(page);
    separator(page, 1120);
    page.endShared();
    keyPlan(page, sheet);

    const auto titleLines = wrapWords(sheet.title, Font::HelveticaBold, kTitleSize, kInnerWidth);
    // The last title line stays at this baseline and longer titles grow upward, so the scale and
    // number below never move. Two lines put the first at 220, the heading at 244 and the
    // separator at 254.
    const double titleBottom = 196;
    // Needs at least one line, because size() - 1 is unsigned and would wrap around for an empty
    // list.
    const double titleTop =
        titleBottom + kTitleLeading * static_cast<double>(titleLines.size() - 1);
    separator(page, titleTop + 34);
    page.text(kLeft, titleTop + 24, 6, "SHEET TITLE:");
    for (std::size_t i = 0; i < titleLines.size(); ++i) {
        page.text(kLeft, titleTop - kTitleLeading * static_cast<double>(i), kTitleSize,
                  titleLines[i], 0, Font::HelveticaBold);
    }
    page.text(kLeft, 170, 8, "SCALE: " + sheet.scale);
    separator(page, 158);
    page.text(kLeft, 146, 6, "SHEET NUMBER:");
    centeredText(page, (kTitleBlock.x0 + kTitleBlock.x1) / 2, 96, kNumberSize, sheet.number,
                 Font::HelveticaBold);
    // Pages count from 0, printed sheet numbers from 1.
    centeredText(page, (kTitleBlock.x0 + kTitleBlock.x1) / 2, 56, 7,
                 fmt::format("SHEET {} OF {}", sheet.page + 1, sheet.sheetCount));
}

} // namespace planset::dense
