// The Sheet record of a page index among the set's sheets.
#pragma once

#include <algorithm>
#include <vector>

#include "result/takeoff.hpp"

namespace tessary {

// Sheets are normally one per page in page order; any other list is searched. Null when the
// page has no Sheet record.
inline const Sheet* sheetOfPage(const std::vector<Sheet>& sheets, int pageIndex) {
    if (pageIndex >= 0 && static_cast<std::size_t>(pageIndex) < sheets.size() &&
        sheets[static_cast<std::size_t>(pageIndex)].page == pageIndex)
        return &sheets[static_cast<std::size_t>(pageIndex)];
    auto it = std::find_if(sheets.begin(), sheets.end(),
                           [&](const Sheet& s) { return s.page == pageIndex; });
    return it == sheets.end() ? nullptr : &*it;
}

} // namespace tessary
