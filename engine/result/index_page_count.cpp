/*
 * Turns the number of sheets into a number of index pages, at least one even without sheets.
 */
#include "result/index_page_count.hpp"

namespace tessary {

int indexPageCount(const TakeoffResult& result) {
    const int sheets = static_cast<int>(result.sheets.size());
    if (sheets <= 26) return 1;
    // Adding 39 rounds the division up: 27 sheets give 1 + 40 / 40 = 2 pages, 66 still give 2, and
    // 67 give 3.
    return 1 + (sheets - 26 + 39) / 40;
}

} // namespace tessary
