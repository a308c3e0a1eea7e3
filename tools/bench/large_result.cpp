/*
 * Builds a takeoff result of a chosen size from fixed text and index arithmetic, with no clock or
 * random source, so runs can be compared. The 300 sheets come first, then the items, then the
 * conflicts. Items and conflicts take their locations from one helper that numbers sheets by the
 * same rule as the sheet loop, so the count of 300 and the base of 100 must change in both places
 * together.
 */
#include "large_result.hpp"

#include <fmt/format.h>

#include "result/categories.hpp"

namespace tessary::bench {

namespace {

// Derives a location from an index. For 301 it gives page 1, sheet C-101, the point (401, 401) and
// a box from 391 to 411 across and 396 to 406 down.
Location spot(int i) {
    Location l;
    l.page = i % 300;
    l.sheet = fmt::format("C-{}", 100 + i % 300);
    l.x = 100 + i % 2000;
    l.y = 100 + i % 1400;
    l.x0 = l.x - 10;
    l.x1 = l.x + 10;
    l.y0 = l.y - 5;
    l.y1 = l.y + 5;
    // Stays below 34 and 22, the sheet size set in largeResult.
    l.inX = (i % 340) / 10.0;
    l.inY = (i % 220) / 10.0;
    l.text = fmt::format("CB-{} TYPE C INLET", i);
    return l;
}

} // namespace

TakeoffResult largeResult(int items, int conflicts) {
    TakeoffResult r;
    r.planSet = {"Generated Set & Co", "generated.pdf", 123456789, 300};
    for (int s = 0; s < 300; ++s) {
        Sheet sh;
        sh.page = s;
        sh.number = fmt::format("C-{}", 100 + s);
        sh.label = sh.number;
        sh.title = "GRADING AND DRAINAGE PLAN";
        sh.scale = "1\" = 30'";
        sh.kind = "vector";
        sh.widthIn = 34;
        sh.heightIn = 22;
        r.sheets.push_back(sh);
    }
    const auto& table = categoryTable();
    for (int i = 0; i < items; ++i) {
        Item it;
        it.key = it.mark = fmt::format("CB-{}", i);
        // Cycles through the category table, which must not be empty because its size is the
        // divisor.
        it.category = table[static_cast<std::size_t>(i) % table.size()].key;
        it.description = "Type C curb inlet with grate";
        it.dimensions = "4' x 4'";
        it.spec = "Precast · Cast iron grate";
        it.quantity = 1 + i % 7;
        it.unit = i % 3 ? "EA" : "LF";
        it.sheets = {spot(i).sheet};
        it.locs = {spot(i), spot(i + 1)};
        // Every ninth item, starting with the first, is marked for checking: 556 of 5,000.
        if (i % 9 == 0) {
            it.status = "VERIFY";
            it.reason = "Counted on plans but not in the schedule";
        }
        it.source = "tag";
        it.n = i + 1;
        r.items.push_back(std::move(it));
    }
    for (int c = 0; c < conflicts; ++c) {
        Conflict k;
        k.id = fmt::format("C-{:02}", c + 1);
        k.kind = "cross-sheet";
        k.attribute = "Normal water level";
        k.subject = fmt::format("Pond {}", c);
        // The two readings sit seven pages apart, wrapping after page 299, and differ by the 0.5
        // ft given as the delta.
        k.values = {{"101.5", "101.50'", {spot(c)}}, {"102", "102.00'", {spot(c + 7)}}};
        k.headline = "Normal water level reads two ways | check";
        k.why = "The pond volume and outlet elevations depend on it.";
        k.delta = "0.5 ft";
        k.severity = c % 2 ? "high" : "medium";
        r.conflicts.push_back(std::move(k));
    }
    r.startedAt = "2026-12-14T07:44:05.123Z";
    r.finishedAt = "2026-12-14T07:44:09.456Z";
    // Matches the two timestamps: 9.456 s - 5.123 s = 4.333 s.
    r.elapsedMs = 4333;
    return r;
}

} // namespace tessary::bench
