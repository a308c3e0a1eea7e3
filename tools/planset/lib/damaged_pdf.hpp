// One small plan set damaged in each of the ways real files are: page trees whose counts,
// types or links are wrong, cross-reference tables that point astray, object numbers at the
// edge of what a reader allows, objects defined twice, files cut short. Readers disagree on
// such files, so each is a case where one library's view of the pages can differ from
// another's.
#pragma once

#include <string>
#include <vector>

namespace planset {

struct DamagedPdf {
    std::string name; // what is wrong with it, e.g. "count-too-high"
    std::string bytes;
};

// Three sheets (C-1, C-2, C-3, each with a title block and a few tags), damaged one way per
// entry, the name saying how.
std::vector<DamagedPdf> damagedPlanSets();

} // namespace planset
