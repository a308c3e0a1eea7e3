// C2.2 Storm structure schedule. Deliberately out of step with the grading plan: CB-7 is
// missing, MH-3 is scheduled but never placed, and MES-2 is scheduled twice over (the addendum
// corrects that row to one).
#include <fmt/format.h>

#include <string>
#include <vector>

#include "plan_view.hpp"
#include "sheets.hpp"
#include "site.hpp"
#include "terrain.hpp"

namespace planset::example {

namespace {

// Every field is text, so rows worked out from the site model and rows written by hand can share
// one table. The field order is also the order of the columns.
struct ScheduleRow {
    std::string mark, type, size, rim, invert, qty, remarks;
};

// There is no default case, so a compiler that checks enum switches can point out a new kind that
// is not handled. A value outside the listed kinds falls through to an empty string.
std::string typeOf(site::StructureKind kind) {
    switch (kind) {
    case site::StructureKind::Inlet:
        return "TYPE C INLET";
    case site::StructureKind::Manhole:
        return "STORM MANHOLE";
    case site::StructureKind::ControlStructure:
        return "CONTROL STRUCTURE";
    case site::StructureKind::EndSection:
        return "MITERED END SECTION";
    }
    return {};
}

// The quantity of MES-2 is a parameter because it is the one cell that differs between the base
// sheet and the addendum.
std::vector<ScheduleRow> scheduleRows(const std::string& mes2Quantity) {
    const auto row = [](const std::string& mark, const std::string& size, const std::string& qty,
                        const std::string& remarks) {
        // Each mark passed to this helper must exist in the site model, which supplies its kind,
        // place and invert.
        const site::Structure& s = site::structure(mark);
        // The rim depends on the kind. A control structure has a fixed 113.75, an end section
        // repeats its invert, and inlets and manholes take the proposed ground at their location.
        // An end section with an invert of 112.5 therefore shows 112.50 in both columns.
        const double rim = s.kind == site::StructureKind::ControlStructure ? 113.75
                           : s.kind == site::StructureKind::EndSection     ? s.invert
                                                                           : proposedGround(s.at);
        // Two decimals keep the figures alike down the column: 110.6 is written 110.60, the form
        // also used in the row typed by hand.
        return ScheduleRow{
            mark, typeOf(s.kind), size, fmt::format("{:.2f}", rim), fmt::format("{:.2f}", s.invert),
            qty,  remarks};
    };
    // MH-3 is written out in full instead of going through the helper, because it has no place on
    // the plan to take its ground level from. Its figures do not follow changes to the terrain.
    return {
        row("CB-1", "3' x 4'", "1", "TRAFFIC GRATE"),
        row("CB-2", "3' x 4'", "1", "TRAFFIC GRATE"),
        row("CB-3", "3' x 4'", "1", "TRAFFIC GRATE"),
        row("CB-4", "3' x 4'", "1", "TRAFFIC GRATE"),
        row("CB-5", "3' x 4'", "1", "TRAFFIC GRATE"),
        row("CB-6", "3' x 4'", "1", "TRAFFIC GRATE"),
        row("MH-1", "48\" DIA.", "1", "ECCENTRIC CONE"),
        row("MH-2", "48\" DIA.", "1", "ECCENTRIC CONE"),
        {"MH-3", "STORM MANHOLE", "48\" DIA.", "116.80", "110.60", "1", "JUNCTION"},
        row("CS-1", "4' x 6'", "1", "SKIMMER AND ORIFICE"),
        row("MES-1", "24\"", "1", "POND INFLOW"),
        row("MES-2", "18\"", mes2Quantity, "WETLAND OUTFALL"),
    };
}

void schedule(Canvas& canvas, const std::string& mes2Quantity) {
    // Sheet y grows upward, so the table starts at its top and works down by subtracting.
    const double left = 100, top = 1450, size = 10;
    const std::vector<std::pair<std::string, double>> columns = {
        {"STRUCTURE", 110}, {"TYPE", 200}, {"SIZE", 120},   {"RIM", 100},
        {"INVERT", 100},    {"QTY", 70},   {"REMARKS", 240}};
    canvas.text({left, top}, 18, "STORM STRUCTURE SCHEDULE", 0, Font::HelveticaBold);
    const double pitch = 26;
    double headerY = top - 50;
    std::vector<double> centres;
    double x = left;
    // One pass places the headings, records the centre of each column for the cells, and leaves x
    // at the right edge. The widths add up to 940, so the table runs from 100 to 1040.
    for (const auto& [name, width] : columns) {
        centres.push_back(x + width / 2);
        canvas.textCentred({x + width / 2, headerY + 3}, size, name, 0, Font::HelveticaBold);
        x += width;
    }
    const double right = x;
    const std::vector<ScheduleRow> rows = scheduleRows(mes2Quantity);
    double y = headerY - pitch;
    for (const ScheduleRow& r : rows) {
        // Must hold one cell for each column, in the same order: the loop runs to the number of
        // columns, and a column added without a cell would read past this array.
        const std::string cells[] = {r.mark, r.type, r.size, r.rim, r.invert, r.qty, r.remarks};
        for (std::size_t c = 0; c < columns.size(); ++c)
            canvas.textCentred({centres[c], y + 3}, size, cells[c]);
        // After the loop y is one pitch below the last row. With twelve rows it goes from 1374 to
        // 1062, while the last row is at 1088; the grid and the notes below are both placed from
        // that value.
        y -= pitch;
    }
    // Grid.
    canvas.pen({ink::kBlack, 1.2});
    // Adds the pitch back to reach the last row, then drops 10 to its lower line: 1062 + 26 - 10 =
    // 1078. The top is 16 above the heading row, at 1416.
    const double bottom = y + pitch - 10, ceiling = headerY + 16;
    canvas.rect(left, bottom, right - left, ceiling - bottom);
    canvas.pen({ink::kBlack, 0.4});
    // Row lines fall at 1390, 1364 and so on. The next after 1104 would be 1078, the bottom of the
    // frame, and the margin of 1 stops the loop before drawing it twice.
    for (double ry = headerY - 10; ry > bottom + 1; ry -= pitch)
        canvas.line({left, ry}, {right, ry});
    x = left;
    for (const auto& [name, width] : columns) {
        // The first column is skipped because the frame has already drawn the left edge.
        if (x > left) canvas.line({x, bottom}, {x, ceiling});
        x += width;
    }
    // Measured from the end of the rows, so the notes move down when a row is added.
    canvas.text({left, y - 70}, 12, "SCHEDULE NOTES", 0, Font::HelveticaBold);
    numberedNotes(canvas, {left, y - 94}, 900,
                  {"RIM ELEVATIONS ARE TOP OF GRATE OR TOP OF COVER. INVERTS ARE OUTLET INVERTS.",
                   "INLETS IN PAVEMENT SHALL HAVE TRAFFIC BEARING GRATES.",
                   "THE CONTROL STRUCTURE SKIMMER AND ORIFICE ARE DETAILED ON THE CONSTRUCTION "
                   "DETAILS SHEET."},
                  10);
}

// A typical inlet in plan and section, and the control structure, to the right of the table and
// clear of the rows it reads.
void structureSketches(Canvas& canvas) {
    // Each sketch is drawn from its own origin, so changing that one point moves its lines and
    // captions together. At x 1540 this one starts 500 units right of the table's edge.
    const Vec o{1540, 900};
    canvas.pen({ink::kBlack, 1.4});
    canvas.rect(o.x, o.y, 250, 180);
    canvas.rect(o.x + 40, o.y + 35, 170, 110);
    canvas.pen({ink::kGrey, 0.6});
    // Twelve grate bars, from 52 to 206 across, inside an opening that spans 40 to 210.
    for (double gx = o.x + 52; gx < o.x + 210; gx += 14)
        canvas.line({gx, o.y + 35}, {gx, o.y + 145});
    const Vec s{1880, 820};
    canvas.pen({ink::kBlack, 1.4});
    canvas.rect(s.x, s.y, 220, 330);
    // The base is 260 wide under a 220 box, so it stands out 20 on both sides.
    canvas.rect(s.x - 20, s.y - 26, 260, 26);
    // This line and the next are the two walls of a pipe, 50 apart, leaving the left side of the
    // box.
    canvas.line({s.x, s.y + 60}, {s.x - 50, s.y + 60});
    canvas.line({s.x, s.y + 110}, {s.x - 50, s.y + 110});
    canvas.pen({ink::kGrey, 0.6});
    for (double gx = s.x + 14; gx < s.x + 210; gx += 16)
        canvas.line({gx, s.y + 330}, {gx, s.y + 344});
    canvas.fillColor(ink::kBlack);
    canvas.text({o.x, o.y - 30}, 12, "TYPICAL INLET PLAN", 0, Font::HelveticaBold);
    canvas.text({s.x, s.y - 60}, 12, "TYPICAL INLET SECTION", 0, Font::HelveticaBold);
    canvas.text({s.x, s.y + 352}, 9, "TRAFFIC BEARING GRATE");
    canvas.text({o.x + 44, o.y + 160}, 9, "GRATE AND FRAME");

    const Vec c{1540, 250};
    canvas.pen({ink::kBlack, 1.4});
    canvas.rect(c.x, c.y, 220, 300);
    canvas.rect(c.x + 50, c.y + 170, 120, 16);
    // The orifice and the weir bar above it are both centred at 110, half the width of the box.
    canvas.circle({c.x + 110, c.y + 110}, 14);
    // The outfall pipe is a single line at the height of the orifice centre.
    canvas.line({c.x + 220, c.y + 110}, {c.x + 320, c.y + 110});
    canvas.fillColor(ink::kBlack);
    canvas.text({c.x, c.y - 30}, 12, "CONTROL STRUCTURE ELEVATION", 0, Font::HelveticaBold);
    canvas.text({c.x + 230, c.y + 176}, 9, "WEIR CREST AT NORMAL WATER LEVEL");
    canvas.text({c.x + 128, c.y + 122}, 9, "ORIFICE");
    canvas.text({c.x + 230, c.y + 96}, 9, "OUTFALL PIPE");
}

} // namespace

void drawStructureSchedule(Canvas& canvas) {
    // The schedule writes text without setting a colour, so the fill has to be black before it is
    // called.
    canvas.fillColor(ink::kBlack);
    schedule(canvas, "2");
    structureSketches(canvas);
}

// Same table and sketches as the base sheet; a change to either appears in both issues.
void drawStructureScheduleAddendum(Canvas& canvas) {
    canvas.fillColor(ink::kBlack);
    schedule(canvas, "1");
    structureSketches(canvas);
}

} // namespace planset::example
