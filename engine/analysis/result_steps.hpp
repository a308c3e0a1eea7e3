// The pure steps that turn detected items into the finished takeoff: numbering, totals by
// category, the off-sheet check, the truth panel, the notes and the plan set's name.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "result/takeoff.hpp"

namespace tessary {

// The items that have a location, in reading order of their first location (page, then
// inches down, then inches right; ties keep detection order), numbered from 1.
std::vector<Item> numberItems(std::vector<Item> items);

// One total per shown category in category-table order: a category is shown when its family
// is among the set's families or some item has it.
std::vector<CategoryTotal> categoryTotals(const std::vector<Item>& items,
                                          const std::set<std::string>& families);

struct OffSheetCheck {
    std::vector<Item> items; // items with a location off its sheet turned to VERIFY
    int offSheet = 0;        // how many items that was
};

// Items whose locations land more than half an inch off their sheet (or on no sheet at all).
OffSheetCheck checkOffSheet(std::vector<Item> items, const std::vector<Sheet>& sheets);

// What the takeoff is sure of, and the shortfalls the user must look at; `uncounted` (what
// detection says the set leaves uncounted) follows the counted shortfalls.
Truth buildTruth(const std::vector<Item>& items, const std::vector<Sheet>& sheets, int offSheet,
                 const std::vector<std::string>& uncounted = {});

// The detectors' notes, then notes on scanned sheets and sheets without a number.
std::vector<std::string> runNotes(std::vector<std::string> detectorNotes,
                                  const std::vector<Sheet>& sheets);

// When a file's page tree claims more pages than it holds (only the held ones are read), the note
// that says so; nothing otherwise.
std::optional<std::string> claimedPagesNote(int heldPages, int claimedPages);

// A name for a plan set the user did not name: the first sheet's title, else the file name.
std::string namePlanSet(const std::vector<Sheet>& sheets, const std::string& fileName);
// Where `namePlanSet` takes the first sheet's title and the title blocks name the project, the
// project's name instead, with the note that says so.
struct ProjectName {
    std::string name;
    std::string note;
};
std::optional<ProjectName> projectName(const std::vector<Sheet>& sheets);

} // namespace tessary
