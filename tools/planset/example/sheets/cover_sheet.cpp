// C0.0 Cover sheet: project title, vicinity map, sheet index, project data and zoning data.
#include <string>
#include <utility>
#include <vector>

#include "plan_view.hpp"
#include "project.hpp"
#include "sheets.hpp"

namespace planset::example {

namespace {

using Row = std::pair<std::string, std::string>;

// The index lists the sheets as the engineer numbered them, the scan included.
const std::vector<Row> kSheetIndex = {
    {"C0.0", "COVER SHEET"},
    {"C0.1", "GENERAL NOTES"},
    {"V-1", "EXISTING CONDITIONS SURVEY"},
    {"C0.2", "AERIAL EXHIBIT"},
    {"C1.0", "SITE PLAN"},
    {"C2.0", "GRADING AND DRAINAGE PLAN"},
    {"C2.1", "STORMWATER POND GRADING PLAN"},
    {"C2.2", "STORM STRUCTURE SCHEDULE"},
    {"C3.0", "UTILITY PLAN"},
    {"C4.0", "EROSION CONTROL PLAN"},
    {"C5.0", "SIGNING AND PAVEMENT MARKING PLAN"},
    {"L-1", "TREE PRESERVATION PLAN"},
    {"C6.0", "CONSTRUCTION DETAILS"},
    {"GT-1", "GEOTECHNICAL BORING PLAN (SCANNED)"},
};

// Caption and value in two columns, one row per fact (the values are read beside their captions).
const std::vector<Row> kProjectData = {
    {"PARCEL ID:", project::kParcelNumber},
    {"SITE ADDRESS:", project::kSiteAddress},
    {"SITE AREA:", "5.22 AC"},
    {"ZONING:", "PD-C"},
    {"FUTURE LAND USE:", "COMMERCIAL"},
    {"PROPOSED USE:", "RETAIL"},
    {"FLOOD ZONE:", "X (UNSHADED)"},
};

// The zoning district appears twice on this sheet, as the PD-C row of kProjectData and inside the
// heading that drawCoverSheet passes with these rows, so a change of district needs both edits.
const std::vector<Row> kZoningData = {
    {"FRONT SETBACK:", "25'"},        {"SIDE SETBACK:", "10'"},    {"REAR SETBACK:", "20'"},
    {"MAX. BUILDING HEIGHT:", "35'"}, {"MAX. IMPERVIOUS:", "70%"},
};

// Rows step down the sheet by subtracting pitch from y, starting 26 below the heading's baseline.
// The function sets a pen but no fill colour, so the caller must leave the fill black for the
// text.
void table(Canvas& canvas, Vec topLeft, const std::string& heading, const std::vector<Row>& rows,
           double valueColumn, double size, double pitch, Font first = Font::Helvetica) {
    canvas.text(topLeft, 14, heading, 0, Font::HelveticaBold);
    double y = topLeft.y - 26;
    canvas.pen({ink::kBlack, 0.4});
    for (const Row& row : rows) {
        canvas.text({topLeft.x, y}, size, row.first, 0, first);
        canvas.text({topLeft.x + valueColumn, y}, size, row.second);
        // The rule sits about a third of a row below the baseline, so it clears the text above it
        // and the row beneath. With pitch 22 that is 7.7 down, and with valueColumn 180 the rule
        // is 420 long.
        canvas.line({topLeft.x, y - pitch * 0.35},
                    {topLeft.x + valueColumn + 240, y - pitch * 0.35});
        y -= pitch;
    }
}

// All positions are offsets from the box corner (x0, y0), so the map moves as one piece. It is
// drawn by eye, and the fill is left black for the tables that follow.
void vicinityMap(Canvas& canvas) {
    const double x0 = 110, y0 = 640, w = 700, h = 560;
    canvas.pen({ink::kBlack, 1.0});
    canvas.rect(x0, y0, w, h);
    // The clip opens after the frame is stroked, otherwise the outer half of the frame's line
    // would be cut away. It keeps the wide road strokes from running past the box.
    canvas.beginClip(x0, y0, w, h);
    canvas.fillColor(Rgb{0.8, 0.88, 0.95});
    Polyline lake;
    for (int deg = 0; deg < 360; deg += 15) {
        // The lake is an ellipse of 24 points whose half width swells and shrinks by up to a
        // tenth, three times a turn. At 30 degrees sin(3t) is 1, so x is x0 + 180 + 120 * 0.866 *
        // 1.1, about x0 + 294; at 330 degrees the factor is 0.9 instead.
        const double t = radians(deg);
        lake.push_back({x0 + 180 + 120 * std::cos(t) * (1 + 0.1 * std::sin(3 * t)),
                        y0 + 380 + 90 * std::sin(t)});
    }
    canvas.fillPolygon(lake);
    canvas.pen({ink::kGrey, 0.6});
    canvas.polyline(lake, true);
    canvas.pen({ink::kBlack, 2.4});
    canvas.line({x0, y0 + 200}, {x0 + w, y0 + 200}); // Lakeshore Way
    canvas.line({x0 + 470, y0}, {x0 + 470, y0 + h}); // Heron Point Drive
    canvas.pen({ink::kBlack, 4});
    canvas.line({x0 + 620, y0}, {x0 + 620, y0 + h}); // county road
    canvas.pen({ink::kGrey, 1.2});
    // The side streets start at x0 + 330, just clear of the lake, whose east shore reaches about
    // x0 + 304.
    for (double y : {y0 + 90, y0 + 300, y0 + 470})
        canvas.line({x0 + 330, y}, {x0 + w, y});
    canvas.fillColor(ink::kBlack);
    canvas.fillPolygon(
        {{x0 + 420, y0 + 212}, {x0 + 466, y0 + 212}, {x0 + 466, y0 + 250}, {x0 + 420, y0 + 250}});
    // The clip has to end before the captions, because the map title and the scale note lie below
    // the box and would be cut off.
    canvas.endClip();
    canvas.fillColor(ink::kBlack);
    canvas.text({x0 + 360, y0 + 268}, 9, "PROJECT SITE", 0, Font::HelveticaBold);
    canvas.text({x0 + 20, y0 + 186}, 8, "LAKESHORE WAY");
    canvas.text({x0 + 484, y0 + 300}, 8, "HERON POINT DRIVE", 90);
    canvas.text({x0 + 632, y0 + 300}, 8, "COUNTY ROAD 427", 90);
    canvas.text({x0 + 130, y0 + 378}, 10, "LAKE MIRA", 0, Font::HelveticaBold);
    canvas.text({x0, y0 - 20}, 12, "VICINITY MAP", 0, Font::HelveticaBold);
    canvas.text({x0, y0 - 34}, 8, "NOT TO SCALE");
}

void contacts(Canvas& canvas) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> blocks = {
        {"OWNER / DEVELOPER",
         {project::kClient, project::kClientAddress, "LAKE MIRA, FL", "TEL. (407) 555-0188"}},
        {"CIVIL ENGINEER",
         {"OSPREY BEND CIVIL ENGINEERING, INC.", project::kFirmAddress, "LAKE MIRA, FL",
          "TEL. (407) 555-0142"}},
        {"SURVEYOR",
         {"TIDEWATER LAND SURVEYING, INC.", "310 CYPRESS BEND ROAD", "LAKE MIRA, FL",
          "TEL. (407) 555-0175"}},
        {"GEOTECHNICAL ENGINEER",
         {"SAND RIDGE SOILS & TESTING", "95 OLD MILL LANE, UNIT 4", "LAKE MIRA, FL",
          "TEL. (407) 555-0163"}},
    };
    // The four blocks start at x 110, 540, 970 and 1400. The step of 430 is fixed and does not
    // depend on the text, so a longer line or a fifth block needs the spacing worked out again.
    double x = 110;
    for (const auto& [heading, lines] : blocks) {
        canvas.text({x, 470}, 10, heading, 0, Font::HelveticaBold);
        textStack(canvas, {x, 452}, lines, 8, 13);
        x += 430;
    }
}

} // namespace

// The project name comes from project::, while the address and client lines under it are literals,
// so a change to the project constants does not reach them.
void drawCoverSheet(Canvas& canvas) {
    canvas.fillColor(ink::kBlack);
    canvas.textCentred({1090, 1430}, 54, project::kName, 0, Font::HelveticaBold);
    canvas.textCentred({1090, 1376}, 20, "COMMERCIAL SITE DEVELOPMENT PLANS");
    canvas.textCentred({1090, 1346}, 11, "4150 LAKESHORE WAY, LAKE MIRA, FLORIDA");
    canvas.textCentred({1090, 1320}, 11, "PREPARED FOR LAKESIDE LOT F HOLDINGS, LLC");
    vicinityMap(canvas);

    canvas.text({900, 1240}, 14, "SHEET INDEX", 0, Font::HelveticaBold);
    canvas.pen({ink::kBlack, 0.4});
    // Fourteen rows at 24 apart run from 1214 down to 902, with the last rule at 895. That leaves
    // ample room above the contact headings at 470.
    double y = 1214;
    for (const auto& [number, title] : kSheetIndex) {
        canvas.text({900, y}, 10, number, 0, Font::HelveticaBold);
        canvas.text({980, y}, 10, title);
        canvas.line({900, y - 7}, {1480, y - 7});
        y -= 24;
    }

    // Seven rows end at y 1082 with a rule at 1074.3, above the zoning heading at 1040. An eighth
    // row would bring its rule down to 1052.3, hard against that heading, so the zoning table
    // would have to move down.
    table(canvas, {1560, 1240}, "PROJECT DATA", kProjectData, 180, 9, 22);
    table(canvas, {1560, 1040}, "ZONING DATA (PD-C)", kZoningData, 180, 9, 22);
    contacts(canvas);
    canvas.text({110, 300}, 8,
                "THESE PLANS ARE PREPARED FOR PERMITTING AND BIDDING OF THE SITE WORK SHOWN. "
                "REFER TO SHEET C0.1 FOR GENERAL NOTES.");
}

} // namespace planset::example
