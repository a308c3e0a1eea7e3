// What the drawn readings change in the items and conflicts of the tag and schedule rules,
// said where it changes: a VERIFY reason on every item read from a drawn table or counted in a
// shape, and the "never placed" conflict taken from rows that cannot be matched to tags.
#include <algorithm>
#include <map>
#include <string_view>
#include <unordered_map>

#include <fmt/format.h>

#include "detect/drawn_readings.hpp"

namespace tessary {

namespace {

const char* const kNotFound = "in the schedule but not found on any plan sheet";

void addReason(Item& item, const std::string& reason) {
    if (!item.reason.empty()) item.reason += "; ";
    item.reason += reason;
    item.status = "VERIFY";
}

} // namespace

void markDrawnReadings(const ScheduleReading& schedules, const std::vector<TagHit>& hits,
                       const std::set<std::string>& shapedMarks, std::vector<Item>& items,
                       std::vector<Conflict>& conflicts) {
    // A mark is judged on its first row, as the schedule rules judge it.
    std::unordered_map<std::string, const ScheduleRow*> firstRow;
    for (const ScheduleRow& row : schedules.rows)
        firstRow.try_emplace(row.mark, &row);
    std::set<std::string> placed;
    for (const TagHit& hit : hits)
        placed.insert(hit.mark);
    std::set<std::string> untagged;
    for (const DrawnSchedule& s : schedules.drawn)
        if (std::none_of(s.marks.begin(), s.marks.end(),
                         [&](const std::string& m) { return placed.count(m) > 0; }))
            untagged.insert(s.marks.begin(), s.marks.end());

    std::map<std::string, std::string> unmatched; // mark -> why no tag can place it
    for (const auto& [mark, row] : firstRow) {
        if (row->keyedByRoom)
            unmatched[mark] = "the schedule is keyed by room; its rows were not matched to tags";
        else if (row->tableKind && untagged.count(mark))
            unmatched[mark] =
                "the plans carry no tag for it that Tessary recognises; count it by hand";
    }
    std::erase_if(conflicts, [&](const Conflict& c) {
        return c.kind == "not-on-plans" && unmatched.count(c.subject) > 0;
    });

    for (Item& item : items) {
        if (auto why = unmatched.find(item.key);
            why != unmatched.end() && item.reason.starts_with(kNotFound))
            item.reason.replace(0, std::string_view(kNotFound).size(), why->second);
        auto row = firstRow.find(item.key);
        if (row != firstRow.end() && row->second->tableKind) {
            addReason(item, "read from the schedule's table; check the count");
            if (row->second->tableRows > 1)
                addReason(item,
                          fmt::format("the schedule lists it on {} rows", row->second->tableRows));
        }
        if (shapedMarks.count(item.key))
            addReason(item, "counted where its mark is drawn inside a tag shape; check the count");
    }
}

} // namespace tessary
