/*
 * Draws the sheet border and the title strip at fixed positions in sheet points. The strip is a
 * stack of sections from the bottom up, and each section but the topmost closes with a rule along
 * its upper edge, so changing one section's height means moving those above it. Pen and fill carry
 * over from one section to the next: a section that changes them puts back the black 0.8 pen
 * before its rule, and the black fill before it returns.
 */
#include "sheet_frame.hpp"

#include <fmt/format.h>

#include "plan_view.hpp"
#include "project.hpp"
#include "site.hpp"

namespace planset::example {

namespace {

constexpr double kBlockLeft = 2196, kBlockRight = 2430;
constexpr double kTextLeft = 2206;
constexpr double kTitleSize = 18, kNumberSize = 32;

// Uses whatever pen is current, so the caller must have set the normal one.
void rule(Canvas& canvas, double y) {
    canvas.line({kBlockLeft, y}, {kBlockRight, y});
}

// The outer frame ends at x = 18 + 2412 = 2430, which is kBlockRight, and the inner one at 2186,
// ten points short of the strip. The thin pen set second stays in force for the sections that
// follow.
void borders(Canvas& canvas) {
    canvas.pen({ink::kBlack, 2});
    canvas.rect(18, 18, 2412, 1548);
    canvas.pen({ink::kBlack, 0.8});
    canvas.rect(36, 36, 2150, 1512);
    canvas.line({kBlockLeft, 18}, {kBlockLeft, 1566});
}

void numberAndTitle(Canvas& canvas, const TitleBlock& block) {
    canvas.text({kTextLeft, 26}, 7,
                fmt::format("SHEET {} OF {}", block.position, project::kSheetCount));
    canvas.text({kTextLeft, 42}, kNumberSize, block.number, 0, Font::HelveticaBold);
    const std::vector<std::string> lines =
        wrapWords(block.title, kTitleSize, kBlockRight - kTextLeft - 8, Font::HelveticaBold);
    // The title grows upwards from a fixed last baseline at 86, clear of the large number: three
    // lines sit at 128, 107 and 86. A fourth would start at 149, close under the rule at 160.
    double y = 86 + static_cast<double>(lines.size() - 1) * 21;
    for (const std::string& line : lines) {
        canvas.text({kTextLeft, y}, kTitleSize, line, 0, Font::HelveticaBold);
        y -= 21;
    }
    rule(canvas, 160);
}

void fields(Canvas& canvas, const TitleBlock& block) {
    // Rows are listed from the bottom up, since y grows by 16 each time: the scale is lowest at
    // 176 and the project number highest at 256. A seventh row would land on the rule at 272.
    const std::string rows[] = {
        fmt::format("SCALE: {}", block.scale),
        fmt::format("DATE: {}", project::kIssueDate),
        fmt::format("CHECKED BY: {}", project::kCheckedBy),
        fmt::format("DRAWN BY: {}", project::kDrawnBy),
        fmt::format("PARCEL NO: {}", block.parcel),
        fmt::format("PROJECT NO: {}", project::kProjectNumber),
    };
    double y = 176;
    for (const std::string& row : rows) {
        canvas.text({kTextLeft, y}, 7, row);
        y += 16;
    }
    rule(canvas, 272);
}

void utilityLocate(Canvas& canvas) {
    canvas.text({kTextLeft, 306}, 10, "CALL 811 BEFORE YOU DIG", 0, Font::HelveticaBold);
    canvas.text({kTextLeft, 290}, 7, "IT'S THE LAW. CALL TWO FULL BUSINESS DAYS AHEAD.");
    rule(canvas, 330);
}

// The centre x of 2313 is the middle of the strip. The outer ring spans y 358 to 522, which fits
// between the validity note at 342 and the rule at 536.
void seal(Canvas& canvas) {
    const Vec centre{2313, 440};
    canvas.pen({ink::kGrey, 0.8});
    canvas.circle(centre, 82);
    canvas.circle(centre, 70);
    canvas.textCentred({centre.x, centre.y + 16}, 8, project::kEngineer, 0, Font::HelveticaBold);
    canvas.textCentred({centre.x, centre.y}, 8, project::kLicense);
    canvas.textCentred({centre.x, centre.y - 16}, 6, "PROFESSIONAL ENGINEER");
    canvas.text({kTextLeft, 342}, 6, "NOT VALID WITHOUT SIGNATURE AND SEAL OF THE ENGINEER.");
    canvas.pen({ink::kBlack, 0.8});
    rule(canvas, 536);
}

void revisions(Canvas& canvas) {
    canvas.text({kTextLeft, 664}, 7, "REVISIONS", 0, Font::HelveticaBold);
    // Headers and values share these column positions, so the three arrays must keep the same
    // length and order as the loop's count of four.
    const double cols[] = {kTextLeft, kTextLeft + 24, kTextLeft + 80, kTextLeft + 196};
    const char* header[] = {"NO.", "DATE", "DESCRIPTION", "BY"};
    const char* row[] = {"1", "02/10/2025", "COUNTY COMMENTS", "JMR"};
    for (int c = 0; c < 4; ++c) {
        canvas.text({cols[c], 648}, 6, header[c], 0, Font::HelveticaBold);
        canvas.text({cols[c], 632}, 6, row[c]);
    }
    canvas.pen({ink::kBlack, 0.4});
    // The lines at 642 and 626 run under the header and the filled row; those at 612 and 598 mark
    // off two empty rows.
    for (double y : {642.0, 626.0, 612.0, 598.0})
        canvas.line({kBlockLeft, y}, {kBlockRight, y});
    canvas.pen({ink::kBlack, 0.8});
    rule(canvas, 680);
}

// Holds two sections, the client up to the rule at 740 and the project up to 830, both drawn with
// the pen that revisions leaves behind.
void projectAndClient(Canvas& canvas) {
    canvas.text({kTextLeft, 728}, 6, "PREPARED FOR");
    canvas.text({kTextLeft, 716}, 7.5, project::kClient, 0, Font::HelveticaBold);
    canvas.text({kTextLeft, 704}, 6, project::kClientAddress);
    rule(canvas, 740);
    canvas.text({kTextLeft, 818}, 6, "PROJECT");
    canvas.text({kTextLeft, 800}, 14, project::kName, 0, Font::HelveticaBold);
    canvas.text({kTextLeft, 786}, 7, "COMMERCIAL SITE DEVELOPMENT");
    canvas.text({kTextLeft, 774}, 7, fmt::format("{}, LAKE MIRA", project::kSiteAddress));
    rule(canvas, 830);
}

void engineer(Canvas& canvas) {
    // The whole mark is drawn from this point, so it moves as one. Its circle ends at x 2242,
    // eight points before the firm's name at 2250.
    const Vec mark{2226, 940};
    canvas.pen({ink::kBlack, 1.2});
    canvas.circle(mark, 16);
    canvas.polyline({{mark.x - 12, mark.y - 2},
                     {mark.x - 6, mark.y + 3},
                     {mark.x, mark.y - 2},
                     {mark.x + 6, mark.y + 3},
                     {mark.x + 12, mark.y - 2}});
    canvas.polyline({{mark.x - 10, mark.y - 8},
                     {mark.x - 4, mark.y - 4},
                     {mark.x + 2, mark.y - 8},
                     {mark.x + 8, mark.y - 4}});
    canvas.text({2250, 944}, 13, project::kFirm, 0, Font::HelveticaBold);
    canvas.text({2250, 932}, 8, project::kFirmLine);
    canvas.text({kTextLeft, 900}, 6.5, project::kFirmAddress);
    canvas.text({kTextLeft, 890}, 6.5, "LAKE MIRA, FL    TEL. (407) 555-0142");
    canvas.text({kTextLeft, 880}, 6.5, "CERT. OF AUTH. NO. 30417");
    canvas.pen({ink::kBlack, 0.8});
    rule(canvas, 980);
}

// Draws the plan with its own small mapping instead of a Viewport. Site y grows down the sheet,
// hence the subtraction: site (500, 300) lands at (2330, 1110). The street lines, cut at x 120 and
// 900, span 2246 to 2418 and so stay inside the strip.
void keyPlan(Canvas& canvas) {
    canvas.text({kTextLeft, 1204}, 7, "KEY PLAN", 0, Font::HelveticaBold);
    // The lot and its two streets, one tenth of the engineering scale.
    const auto at = [](Vec site) { return Vec{2220 + site.x * 0.22, 1176 - site.y * 0.22}; };
    canvas.pen({ink::kGrey, 0.6});
    canvas.line(at({120, site::kLakeshoreNorthRow}), at({900, site::kLakeshoreNorthRow}));
    canvas.line(at({120, site::kLakeshoreSouthRow}), at({900, site::kLakeshoreSouthRow}));
    canvas.line(at({site::kHeronWestRow, 60}), at({site::kHeronWestRow, 660}));
    canvas.line(at({site::kHeronEastRow, 60}), at({site::kHeronEastRow, 660}));
    Polyline lot;
    for (Vec p : site::lotBoundary())
        lot.push_back(at(p));
    // The pale fill goes over the street lines but under the outline; filling last would hide the
    // inner half of the outline.
    canvas.fillColor(ink::kPale);
    canvas.fillPolygon(lot);
    canvas.pen({ink::kBlack, 0.8});
    canvas.polyline(lot, true);
    // Text takes the fill colour, so without this the issue note and the sheet's own text would
    // come out pale.
    canvas.fillColor(ink::kBlack);
    rule(canvas, 1220);
}

void issue(Canvas& canvas) {
    canvas.text({kTextLeft, 1520}, 11, "ISSUED FOR PERMIT", 0, Font::HelveticaBold);
    canvas.text({kTextLeft, 1506}, 6, "NOT FOR CONSTRUCTION UNTIL APPROVED BY THE AGENCIES.");
}

} // namespace

// Black fill comes first because the text below relies on it, and borders comes next because
// numberAndTitle, fields and utilityLocate draw their rules with the pen it leaves.
void drawSheetFrame(Canvas& canvas, const TitleBlock& block) {
    canvas.fillColor(ink::kBlack);
    borders(canvas);
    numberAndTitle(canvas, block);
    fields(canvas, block);
    utilityLocate(canvas);
    seal(canvas);
    revisions(canvas);
    projectAndClient(canvas);
    engineer(canvas);
    keyPlan(canvas);
    issue(canvas);
}

} // namespace planset::example
