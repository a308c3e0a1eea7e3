// Item detection over a whole plan set: every detector step, in its fixed order.
#include "detect/detect_items.hpp"

#include <iterator>
#include <set>
#include <tuple>

#include "detect/detect_steps.hpp"
#include "detect/drawn_readings.hpp"

namespace tessary {

namespace {

// The first row of each label, value and unit.
std::vector<SiteDataRow> withoutRepeats(const std::vector<SiteDataRow>& rows) {
    // Values are compared exactly, so 1200 and 1200.5 under one label and unit both stay. Other
    // fields are ignored, and the kept rows stay in their incoming order.
    std::set<std::tuple<std::string, double, std::string>> seen;
    std::vector<SiteDataRow> out;
    for (const SiteDataRow& row : rows)
        if (seen.insert({row.label, row.value, row.unit}).second) out.push_back(row);
    return out;
}

} // namespace

DetectedItems detectItems(const std::vector<PageModel>& pages, const std::vector<Sheet>& sheets,
                          const PageDrawings& drawings) {
    DetectionContext context(pages, sheets);
    DetectedItems out;

    ScheduleReading schedules = readSchedulesAsDrawn(context, readSchedules(context), drawings);
    const std::vector<ScheduleRow>& scheduleRows = schedules.rows;
    std::vector<TagHit> hits = findTagHits(context, rowsForTagRules(schedules));
    // Runs before the shaped hits are added, so it can remove only what the tag rules found.
    dropHitsInTables(schedules, hits);
    std::set<std::string> shapedMarks;
    for (TagHit& hit : shapedTagHits(context, schedules, drawings)) {
        // Copied before the move below, which may leave hit.mark empty.
        shapedMarks.insert(hit.mark);
        hits.push_back(std::move(hit));
    }
    appendTagItems(context, hits, findPlanNotes(context), scheduleRows, out.items, out.conflicts);
    appendUnplacedScheduleRows(scheduleRows, hits, out.items, out.conflicts);
    // Edits by key what the two steps above appended, so it has to follow them; the call-out items
    // added further down never pass through it.
    markDrawnReadings(schedules, hits, shapedMarks, out.items, out.conflicts);
    appendPondCallouts(context, out.items);
    std::vector<SiteDataRow> siteData;
    appendQuantityCallouts(context, out.items, siteData);
    appendKeywordCallouts(context, out.items);
    // Folds before the site data items join the list, so their quantities stay out of the sums.
    addUpQuantityCallouts(out.items);
    appendSiteDataItems(siteData, out.items);
    appendTreePlaceholder(context, out.items);
    if (scheduleRows.empty())
        out.notes.push_back("No window, door or structure schedule was found in this set; "
                            "plan-view counts stand alone.");
    // Moves only the note strings; the rows and drawn schedules stay whole for notesOnCounting.
    std::move(schedules.notes.begin(), schedules.notes.end(), std::back_inserter(out.notes));
    CountingNotes counting = notesOnCounting(context, schedules, hits, out.items);
    std::move(counting.notes.begin(), counting.notes.end(), std::back_inserter(out.notes));
    out.misses = std::move(counting.misses);
    // Repeats go only here; appendSiteDataItems was given the full list.
    out.areas = withoutRepeats(siteData);
    return out;
}

} // namespace tessary
