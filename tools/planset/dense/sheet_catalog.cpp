// Sheet numbers, titles and scales of a dense set, split over the disciplines of a real set.
#include "dense_parts.hpp"

#include <array>
#include <fmt/format.h>

namespace planset::dense {
namespace {

// Neither list may be empty, since sheetCatalog takes remainders by their sizes.
struct DisciplineEntry {
    Discipline discipline;
    char letter;
    int percent; // share of the set's sheets
    std::vector<std::string> titles;
    std::vector<std::string> scales;
};

// Rows stand in the order in which the disciplines follow each other in the set, and their shares
// add up to 100. The table is built on the first call and lives until the program ends, so
// references into it stay valid.
const std::array<DisciplineEntry, 7>& disciplines() {
    static const std::array<DisciplineEntry, 7> table = {{
        {Discipline::Civil,
         'C',
         35,
         {"GRADING PLAN", "DRAINAGE PLAN", "UTILITY PLAN", "EROSION CONTROL PLAN", "PAVING PLAN",
          "STORM DRAIN PLAN AND PROFILE", "SITE PLAN", "SIGNING AND PAVEMENT MARKING PLAN"},
         {"1\" = 20'", "1\" = 30'", "1\" = 40'", "1\" = 50'"}},
        {Discipline::Landscape,
         'L',
         8,
         {"LANDSCAPE PLAN", "TREE PRESERVATION PLAN", "IRRIGATION PLAN"},
         {"1\" = 20'", "1\" = 30'"}},
        {Discipline::Architectural,
         'A',
         27,
         {"FIRST FLOOR PLAN", "SECOND FLOOR PLAN", "ENLARGED FLOOR PLAN", "REFLECTED CEILING PLAN",
          "ROOF PLAN", "FURNITURE PLAN"},
         {"1/8\" = 1'-0\"", "1/4\" = 1'-0\""}},
        {Discipline::Structural,
         'S',
         10,
         {"FOUNDATION PLAN", "SECOND FLOOR FRAMING PLAN", "ROOF FRAMING PLAN"},
         {"1/8\" = 1'-0\""}},
        {Discipline::Mechanical,
         'M',
         7,
         {"MECHANICAL PLAN", "HVAC DUCTWORK PLAN"},
         {"1/8\" = 1'-0\""}},
        {Discipline::Electrical,
         'E',
         7,
         {"LIGHTING PLAN", "POWER PLAN", "SPECIAL SYSTEMS PLAN"},
         {"1/8\" = 1'-0\""}},
        {Discipline::Plumbing,
         'P',
         6,
         {"PLUMBING PLAN", "SANITARY WASTE AND VENT PLAN"},
         {"1/8\" = 1'-0\""}},
    }};
    return table;
}

// The discipline whose cumulative share first passes this page's place in the set.
std::size_t disciplineOf(int page, int sheets) {
    // Place in whole percent, from 0 to 99. In a set of 50, page 17 gives 34 and is still Civil,
    // while page 18 gives 36 and is Landscape.
    const long place = static_cast<long>(page) * 100 / sheets;
    long cumulative = 0;
    for (std::size_t d = 0; d < disciplines().size(); ++d) {
        cumulative += disciplines()[d].percent;
        if (place < cumulative) return d;
    }
    // Reached only if the shares add up to less than 100.
    return disciplines().size() - 1;
}

} // namespace

std::vector<SheetInfo> sheetCatalog(int sheets) {
    std::vector<SheetInfo> catalog;
    catalog.reserve(static_cast<std::size_t>(sheets));
    // Sheets given out so far per discipline, indexed like the table, so the two sizes must agree.
    std::array<int, 7> used{};
    for (int page = 0; page < sheets; ++page) {
        const std::size_t d = disciplineOf(page, sheets);
        const DisciplineEntry& entry = disciplines()[d];
        const int k = used[d]++;
        const auto titleCount = static_cast<int>(entry.titles.size());
        SheetInfo sheet;
        sheet.page = page;
        sheet.sheetCount = sheets;
        sheet.discipline = entry.discipline;
        // Numbers run from 101 to 999 and then start over, so they are unique for the first 899
        // sheets of a discipline.
        sheet.number = fmt::format("{}-{}", entry.letter, 101 + k % 899);
        // The area goes up by one each time the titles are used up, so no title repeats within a
        // discipline. The tenth Civil sheet has k = 9: 9 % 8 = 1 and 9 / 8 + 1 = 2 give DRAINAGE
        // PLAN - AREA 2.
        sheet.title =
            fmt::format("{} - AREA {}", entry.titles[static_cast<std::size_t>(k % titleCount)],
                        k / titleCount + 1);
        sheet.scale = entry.scales[static_cast<std::size_t>(k) % entry.scales.size()];
        catalog.push_back(std::move(sheet));
    }
    return catalog;
}

} // namespace planset::dense
