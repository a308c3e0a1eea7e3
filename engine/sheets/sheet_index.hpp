// The sheet index: title blocks read into Sheet records, labels, families and sheet types.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "page/page_model.hpp"
#include "result/takeoff.hpp"

namespace tessary {

// Sheet record of one page, without its label. `repeated` holds the upper-cased title-block
// lines most pages of the set print (`repeatedTitleBlockLines`), which no sheet's title takes.
Sheet readTitleBlock(const PageModel& page, const std::set<std::string>& repeated = {});
// The second reading of the page's title block: its labelled fields in the languages and
// numbering styles real sets use, each with where it was found. `repeated` holds the
// upper-cased lines most title blocks of the set repeat, which no sheet's title takes.
TitleBlockReading readTitleBlockFields(const PageModel& page, const std::set<std::string>& repeated = {});
// The title-block lines (upper case) that more than half the pages of a set of two or more
// print.
std::set<std::string> repeatedTitleBlockLines(const std::vector<PageModel>& pages);
// Fills the sheet's empty number, title and scale from its `titleBlock` reading with a note
// saying where each was read, and adds a VERIFY note where the reading disagrees.
void applyTitleBlockReading(Sheet& sheet);
// Sheet records of all pages in page order, with unique labels and their fingerprints; vector
// and mixed sheets carry the second reading of their title block and what it filled or disputed.
std::vector<Sheet> indexSheets(const std::vector<PageModel>& pages);
// A digest of the page's line texts in any reading order; nothing for a scanned page or one
// without text, whose words say nothing about its drawing.
std::optional<std::string> sheetFingerprint(const PageModel& page);
// Labels for already read sheets (number or "Page {n}", repeats suffixed " (k)").
void labelSheets(std::vector<Sheet>& sheets);
// Subset of "any", "civil", "building"; always holds "any".
std::set<std::string> sheetFamilies(const std::vector<Sheet>& sheets);
// "site", "floor" or "other" by the sheet title.
std::string sheetType(const std::string& title);

} // namespace tessary
