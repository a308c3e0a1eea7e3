// The sheet index: title blocks read into Sheet records, labels, families and sheet types.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "page/page_model.hpp"
#include "result/takeoff.hpp"

namespace tessary {

// Sheet record of one page, without its label.
Sheet readTitleBlock(const PageModel& page);
// Sheet records of all pages in page order, with unique labels.
std::vector<Sheet> indexSheets(const std::vector<PageModel>& pages);
// Labels for already read sheets (number or "Page {n}", repeats suffixed " (k)").
void labelSheets(std::vector<Sheet>& sheets);
// Subset of "any", "civil", "building"; always holds "any".
std::set<std::string> sheetFamilies(const std::vector<Sheet>& sheets);
// "site", "floor" or "other" by the sheet title.
std::string sheetType(const std::string& title);

} // namespace tessary
