// Item detection over a whole plan set: every detector step, in its fixed order.
#include "detect/detect_items.hpp"

#include <set>
#include <tuple>

#include "detect/detect_steps.hpp"

namespace tessary {

namespace {

// The first row of each label, value and unit.
std::vector<SiteDataRow> withoutRepeats(const std::vector<SiteDataRow>& rows) {
    std::set<std::tuple<std::string, double, std::string>> seen;
    std::vector<SiteDataRow> out;
    for (const SiteDataRow& row : rows)
        if (seen.insert({row.label, row.value, row.unit}).second) out.push_back(row);
    return out;
}

} // namespace

DetectedItems detectItems(const std::vector<PageModel>& pages, const std::vector<Sheet>& sheets) {
    DetectionContext context(pages, sheets);
    DetectedItems out;

    std::vector<ScheduleRow> scheduleRows = readSchedules(context);
    std::vector<TagHit> hits = findTagHits(context, scheduleRows);
    appendTagItems(context, hits, findPlanNotes(context), scheduleRows, out.items, out.conflicts);
    appendUnplacedScheduleRows(scheduleRows, hits, out.items, out.conflicts);
    appendPondCallouts(context, out.items);
    std::vector<SiteDataRow> siteData;
    appendQuantityCallouts(context, out.items, siteData);
    appendKeywordCallouts(context, out.items);
    addUpQuantityCallouts(out.items);
    appendSiteDataItems(siteData, out.items);
    appendTreePlaceholder(context, out.items);
    if (scheduleRows.empty())
        out.notes.push_back("No window, door or structure schedule was found in this set; "
                            "plan-view counts stand alone.");
    out.areas = withoutRepeats(siteData);
    return out;
}

} // namespace tessary
