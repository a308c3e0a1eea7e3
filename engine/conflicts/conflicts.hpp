// Conflicts between sheets: labelled values that read two ways, scales that disagree with the
// scale bar, and the final order and ids of every conflict of a run.
#pragma once

#include <vector>

#include "conflicts/facts.hpp"
#include "page/page_model.hpp"
#include "result/takeoff.hpp"

namespace tessary {

// One "cross-sheet" conflict per attribute of one feature that reads two or more ways.
std::vector<Conflict> crossSheetConflicts(const std::vector<AttributeFact>& facts);

// One "scale" conflict per scale-bar caption whose bar disagrees with the sheet's stated
// engineering scale.
std::vector<Conflict> scaleBarConflicts(const std::vector<PageModel>& pages,
                                        const std::vector<Sheet>& sheets);

// Cross-sheet, scale and item conflicts in one list: high before medium, then by first page,
// with ids C-01, C-02 … (at least two digits).
std::vector<Conflict> orderConflicts(std::vector<Conflict> attributeConflicts,
                                     std::vector<Conflict> scaleConflicts,
                                     std::vector<Conflict> itemConflicts);

} // namespace tessary
