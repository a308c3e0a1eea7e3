// Sheets that draw their openings the way real sets do and a reader of text lines alone
// misses: a window schedule ruled as a table on an A1 sheet stored turned (header cells and
// rows of two lines, a mark wrapped onto a second line, a count column), a floor plan that
// tags those windows inside hexagons, circles, a diamond and a box with marks no tag rule
// knows, and a window schedule keyed by room number beside a plan that labels its rooms.
// Each sheet comes with what it draws.
#pragma once

#include <string>
#include <vector>

#include "pdf_builder.hpp"

namespace planset {

struct DrawnCountsTruth {
    struct Row {
        std::string mark; // as the schedule means it (a wrapped mark joined)
        int count = 0;
    };
    // The turned schedule's rows, in order.
    std::vector<Row> turnedSchedule;
    // Marks the floor plan draws inside a shape, with how often; and a mark it writes beside
    // its window with no shape, which is no tag.
    std::vector<Row> shapedTags;
    std::string untaggedMark;
    // The room numbers that key the second schedule, each printed on the plan as a room label.
    std::vector<std::string> roomKeys;
};

// Adds four sheets, in this order: A-601 (the turned schedule), A-101 (the plan with shaped
// tags), A-602 (the room-keyed schedule), A-102 (the plan with room labels).
DrawnCountsTruth addDrawnCountSheets(PdfBuilder& builder);

} // namespace planset
