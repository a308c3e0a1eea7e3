// Item detection over a whole plan set: tags, schedules, call-outs, quantity notes, site data.
#pragma once

#include <string>
#include <vector>

#include "drawing/page_drawing.hpp"
#include "page/page_model.hpp"
#include "result/takeoff.hpp"

namespace tessary {

struct DetectedItems {
    std::vector<Item> items;          // not yet numbered
    std::vector<Conflict> conflicts;  // without ids
    std::vector<SiteDataRow> areas;   // repeats removed
    std::vector<std::string> notes;
    std::vector<std::string> misses;  // what the set leaves uncounted, for the truth panel
};

// Runs every detector step in its fixed order, with the readings of the pages' drawings
// beside the tag and schedule rules (see pagesToDraw for the pages that need one). Pure:
// records in, records out.
DetectedItems detectItems(const std::vector<PageModel>& pages, const std::vector<Sheet>& sheets,
                          const PageDrawings& drawings = {});

} // namespace tessary
