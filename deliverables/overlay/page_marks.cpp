/*
 * Sorts item and conflict locations into one bucket per page; the marks point into the result,
 * which must outlive them with its lists unchanged.
 */
#include "deliverables/overlay/page_marks.hpp"

namespace tessary::overlay {

std::vector<PageMarks> groupMarksByPage(const TakeoffResult& result, int pageCount) {
    std::vector<PageMarks> pages(static_cast<std::size_t>(std::max(pageCount, 0)));
    // Pages count from 0: with pageCount 3, pages 0 to 2 pass, which keeps the indexing below in
    // range.
    auto onPage = [&](const Location& loc) { return loc.page >= 0 && loc.page < pageCount; };
    for (const Item& item : result.items)
        for (const Location& loc : item.locs)
            if (onPage(loc)) pages[std::size_t(loc.page)].items.push_back({&item, &loc});
    for (const Conflict& conflict : result.conflicts)
        for (const ConflictValue& value : conflict.values)
            for (const Location& loc : value.locs)
                if (onPage(loc))
                    pages[std::size_t(loc.page)].conflicts.push_back({&conflict, &loc});
    return pages;
}

} // namespace tessary::overlay
