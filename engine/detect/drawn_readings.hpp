// What detection reads beside the tag and schedule rules, from the drawings of the few pages
// that need them: schedules read from their ruled tables, marks drawn inside tag shapes, and
// plain words on what the set leaves uncounted. Where a reading changes what the rules found,
// the change is a note or a VERIFY, never a silent count.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "detect/detection_context.hpp"
#include "detect/schedules.hpp"
#include "detect/tag_hits.hpp"
#include "drawing/page_drawing.hpp"
#include "result/takeoff.hpp"

namespace tessary {

// A schedule whose rows were taken from its drawn table.
struct DrawnSchedule {
    std::string name; // "window schedule", "schedule" when untitled
    std::string sheet;
    int page = 0;
    Box area;            // page space
    bool turned = false; // read across a turned sheet: its rows run up the page
    const TagRule* kind = nullptr;
    std::vector<std::string> marks; // its distinct marks, in row order
};

struct ScheduleReading {
    // The rows every later step reads: the text lines' rows, where a drawn table read more
    // (or read a mark where the text took a room number) its rows instead, page by page.
    std::vector<ScheduleRow> rows;
    std::vector<DrawnSchedule> drawn;
    std::vector<std::string> notes;
    // `rows` without those of drawn tables on turned sheets, filled only when there are any.
    std::vector<ScheduleRow> levelRows;
};

// The schedules' rows with each drawn table of the pages in `drawings` set beside the rows its
// text lines gave; the rows of a mark a table repeats are one row whose quantity is their
// count (or the sum of its count column).
ScheduleReading readSchedulesAsDrawn(const DetectionContext& context,
                                     std::vector<ScheduleRow> textRows,
                                     const PageDrawings& drawings);

// The rows the tag rules test plan lines against (a line level with a row is in a schedule):
// all but the rows of drawn tables on turned sheets, which run up the page, so that a test by
// height would pass over lines far from them. dropHitsInTables covers those.
const std::vector<ScheduleRow>& rowsForTagRules(const ScheduleReading& schedules);

// Tag hits that stand inside a drawn table, removed.
void dropHitsInTables(const ScheduleReading& schedules, std::vector<TagHit>& hits);

// Marks of window, door and opening schedule rows that no tag rule knows (AW255, FWH3180),
// each counted where the plans draw it inside a closed shape (circle, hexagon, diamond, box),
// on the pages in `drawings`. Marks without a letter prefix are left to the rules: a bare
// number in a shape is as often a grid line, a keynote or a detail. Site structures are
// labelled by leaders, not tag shapes, and are left to the rules too.
std::vector<TagHit> shapedTagHits(const DetectionContext& context, const ScheduleReading& schedules,
                                  const PageDrawings& drawings);

// Items of rows read from a drawn table and of marks counted in shapes turned to VERIFY with
// their reason; rows keyed by room, and rows of a drawn schedule the plans never tag, lose the
// "never placed" conflict, which would be false for them, and say why instead.
void markDrawnReadings(const ScheduleReading& schedules, const std::vector<TagHit>& hits,
                       const std::set<std::string>& shapedMarks, std::vector<Item>& items,
                       std::vector<Conflict>& conflicts);

// What the set leaves uncounted, for the notes and the truth panel: plans that carry few or no
// tags, drawn schedules that list far more than the drawings showed, schedules keyed by room.
struct CountingNotes {
    std::vector<std::string> notes;
    std::vector<std::string> misses;
};
CountingNotes notesOnCounting(const DetectionContext& context, const ScheduleReading& schedules,
                              const std::vector<TagHit>& hits, const std::vector<Item>& items);

// The pages whose drawing detection should read, given those already read: pages of a
// schedule whose text lines read short, are keyed by room or read across a turned sheet, then
// pages that show a lettered mark of a window, door or opening schedule row, which no tag rule
// knows, outside that schedule. Empty when the text alone is all there is to read.
std::vector<int> pagesToDraw(const std::vector<PageModel>& pages, const PageDrawings& drawn);

} // namespace tessary
