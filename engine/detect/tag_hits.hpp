// Tags found on the plans, and plan notes that give a mark its size.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "detect/detection_context.hpp"
#include "detect/schedules.hpp"
#include "detect/tag_rules.hpp"
#include "result/takeoff.hpp"

namespace tessary {

struct TagHit {
    std::string mark; // normalised
    const TagRule* rule = nullptr;
    Location loc; // the whole line the tag stands on
    bool existing = false;
    std::string dimensions; // a size pair written beside the tag, or empty
    int page = 0;
};

struct PlanNote {
    std::string dimensions;
    Location loc;
};

// Every tag on every page, page by page and line by line; tags inside schedules, reference
// text, long lines, the title band and boilerplate are passed over.
std::vector<TagHit> findTagHits(const DetectionContext& context,
                                const std::vector<ScheduleRow>& scheduleRows);

// Notes such as "W-3: 36\" x 48\"" by mark; a later note for a mark replaces an earlier one.
std::map<std::string, PlanNote> findPlanNotes(const DetectionContext& context);

} // namespace tessary
