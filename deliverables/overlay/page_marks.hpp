// Item and conflict locations grouped by the page they are drawn on, in list order.
#pragma once

#include <vector>

#include "result/takeoff.hpp"

namespace tessary::overlay {

struct ItemMark {
    const Item* item;
    const Location* loc;
};

struct ConflictMark {
    const Conflict* conflict;
    const Location* loc;
};

struct PageMarks {
    std::vector<ItemMark> items;
    std::vector<ConflictMark> conflicts;
};

// One entry per page; locations on pages outside the document are left out.
std::vector<PageMarks> groupMarksByPage(const TakeoffResult& result, int pageCount);

} // namespace tessary::overlay
