// Small hand-built Takeoff results for the deliverable writers' tests.
#pragma once

#include <string>
#include <vector>

#include "result/takeoff.hpp"

namespace tessary::testing {

// Positions are inches from the top-left corner, right and then down. The workbook prints
// spot("C-1", 12.3, 4) as "C-1 @ 12.3 in right, 4.0 in down".
inline Location spot(std::string sheet, double inX, double inY, std::string text = "") {
    Location loc;
    loc.sheet = std::move(sheet);
    loc.inX = inX;
    loc.inY = inY;
    loc.text = std::move(text);
    return loc;
}

inline Sheet sheetRecord(int page, std::string label, std::string title,
                         std::optional<std::string> scale, std::string kind, double widthIn,
                         double heightIn) {
    Sheet s;
    s.page = page;
    // Has to run before the next line moves label away. Searching backwards from position 0 tests
    // only the start of the text, so "Page 3" leaves the number empty while "C-1" is copied into
    // it.
    s.number = label.rfind("Page ", 0) == 0 ? "" : label;
    s.label = std::move(label);
    s.title = std::move(title);
    s.scale = std::move(scale);
    s.kind = std::move(kind);
    s.widthIn = widthIn;
    s.heightIn = heightIn;
    return s;
}

// Three sheets, three items (one OK, two VERIFY), two conflicts, site data, notes and totals.
inline TakeoffResult sampleTakeoff() {
    TakeoffResult r;
    r.planSet = {"Riverside Commons & Annex", "riverside.pdf", 123456, 3};
    // Pages count from 0 here; the workbook's sheet index prints them from 1 and shows the kind
    // "raster" as "scanned". The missing scales and the empty title give the writers blank cells
    // to handle.
    r.sheets = {
        sheetRecord(0, "C-1", "Site Plan", "1\" = 30'", "vector", 36, 24),
        sheetRecord(1, "C-2", "Grading Plan", std::nullopt, "mixed", 36, 24),
        sheetRecord(2, "Page 3", "", std::nullopt, "raster", 11.7, 8.5),
    };

    Item basin;
    basin.key = "CB-1";
    basin.mark = "CB-1";
    basin.category = "drainage";
    basin.description = "Catch basin type C";
    basin.dimensions = "4 ft dia";
    basin.spec = "Precast · Type C";
    basin.quantity = 12;
    basin.unit = "EA";
    basin.sheets = {"C-1", "C-2"};
    basin.locs = {spot("C-1", 12.3, 4, "CB-1")};
    basin.source = "tag";
    basin.n = 1;

    // Has no mark, so its Mark cell stays blank. Reason and note are both set, which makes the
    // writer join them in one cell, and the fractional quantity calls for a number format with
    // decimals.
    Item pipe;
    pipe.key = "Q:240.5|LF|18\" RCP";
    pipe.category = "pipe";
    pipe.description = "18\" RCP storm pipe";
    pipe.quantity = 240.5;
    pipe.unit = "LF";
    pipe.sheets = {"C-2"};
    pipe.locs = {spot("C-2", 3, 7.3, "240.5 LF 18\" RCP")};
    pipe.status = "VERIFY";
    pipe.reason = "Length read from a call-out";
    pipe.note = "Existing pipe to remain upstream";
    pipe.source = "callout";
    pipe.n = 2;

    Item curb;
    curb.key = "K:Curb removal";
    curb.category = "curb";
    curb.description = "Curb removal";
    curb.quantity = 0;
    // Tells the 0 above apart from a measured zero. The matching curbs total carries no sums and
    // reads "to measure". The item also has no locs, so its first-location cell is empty.
    curb.quantityKnown = false;
    curb.work = "removal";
    curb.unit = "LF";
    curb.sheets = {"C-1", "C-2"};
    curb.status = "VERIFY";
    curb.reason = "No quantity stated";
    curb.source = "keyword";
    curb.n = 3;
    r.items = {basin, pipe, curb};

    Conflict water;
    water.id = "C-01";
    water.kind = "cross-sheet";
    water.attribute = "Normal water level";
    // Each entry holds a bare value, the value as shown, and the places that state it. The first
    // value has two places, which become two lines in one cell. The delta below is 103.00 - 102.50
    // = 0.50.
    water.subject = "POND 1";
    water.values = {
        {"102.5",
         "102.50",
         {spot("C-1", 10, 5.5, "NWL = 102.50"), spot("C-2", 8.4, 2, "NWL 102.50")}},
        {"103", "103.00", {spot("C-2", 20.1, 3, "NWL 103.00")}},
    };
    water.headline = "Normal water level of POND 1 reads 102.50 on C-1 and 103.00 on C-2";
    water.why = "Pond volume follows the water level. The wrong one changes excavation.";
    water.delta = "0.50 ft";
    water.severity = "high";

    Conflict scale;
    scale.id = "C-02";
    scale.kind = "scale";
    scale.attribute = "Drawing scale";
    scale.subject = "C-2";
    scale.values = {
        {"30", "1\" = 30'", {spot("C-2", 30.2, 22.1, "SCALE: 1\" = 30'")}},
        {"40", "1\" = 40'", {spot("C-2", 28, 21.5, "graphic scale reads 1\" = 40'")}},
    };
    scale.headline = "The title block scale of C-2 disagrees with its graphic scale";
    scale.why = "Measured lengths on C-2 are off by a third.";
    // From the two scales above: 40 / 30 is 1.33, a third more.
    scale.delta = "33%";
    scale.severity = "medium";
    r.conflicts = {water, scale};

    // The three counts are rows, rows to verify and rows to measure. For curbs, 1, 1, 1 prints as
    // "1 row to verify · 1 to measure".
    CategoryTotal drainage{"drainage", "Drainage structures", "EA",    1,    0,
                           0,          {{"EA", "new", 12}},   "12 EA", false};
    CategoryTotal pipes{"pipe", "Pipe", "LF", 1, 1, 0, {{"LF", "new", 240.5}}, "240.5 LF", false};
    CategoryTotal curbs{"curb", "Curb & gutter", "LF", 1, 1, 1, {}, "to measure", false};
    // A category without rows: the last flag is true, and its text goes to the Description column
    // instead of Quantity.
    CategoryTotal noWater{"water", "Water", "EA/LF", 0, 0, 0, {}, "None in this set", true};
    r.totals = {drainage, pipes, noWater, curbs};

    r.areas = {
        {"Total Site Area", 43560.5, "SF", spot("C-1", 30, 2.5, "TOTAL SITE AREA 43,560.5 SF")},
        {"Parking Spaces", 112, "SPACES", spot("C-1", 30, 3.1, "PARKING SPACES 112")},
    };
    r.notes = {"Page 3 is a scanned image; nothing was counted on it."};
    // Fixed times keep the output independent of the clock. From 07:43:58.000 to 07:44:05.123 is
    // 7.123 s, which matches elapsedMs, so change the three together.
    r.startedAt = "2026-12-14T07:43:58.000Z";
    r.finishedAt = "2026-12-14T07:44:05.123Z";
    r.elapsedMs = 7123;
    return r;
}

} // namespace tessary::testing
