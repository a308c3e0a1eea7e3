// Item detection over a whole plan set: tags, schedules, call-outs, quantity notes, site data.
#pragma once

#include <string>
#include <vector>

#include "page/page_model.hpp"
#include "result/takeoff.hpp"

namespace tessary {

struct DetectedItems {
    std::vector<Item> items;          // not yet numbered
    std::vector<Conflict> conflicts;  // without ids
    std::vector<SiteDataRow> areas;   // repeats removed
    std::vector<std::string> notes;
};

// Runs every detector step in its fixed order. Pure: records in, records out.
DetectedItems detectItems(const std::vector<PageModel>& pages, const std::vector<Sheet>& sheets);

} // namespace tessary
