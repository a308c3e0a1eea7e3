// The pieces a dense sheet is drawn from. Everything is drawn in sheet coordinates: a landscape
// 34 × 22 in sheet, points from the lower-left corner, y up, however the page is stored.
#pragma once

#include "dense_random.hpp"
#include "pdf_builder.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace planset::dense {

constexpr double kSheetWidth = 2448;
constexpr double kSheetHeight = 1584;

struct Box {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    constexpr double width() const { return x1 - x0; }
    constexpr double height() const { return y1 - y0; }
};

constexpr Box kPlanArea{54, 54, 1640, 1530};
constexpr Box kNotesColumn{1664, 54, 2196, 1530};
constexpr Box kTitleBlock{2212, 36, 2412, 1548};

enum class Discipline {
    Civil,
    Landscape,
    Architectural,
    Structural,
    Mechanical,
    Electrical,
    Plumbing
};

struct SheetInfo {
    int page = 0;       // from 0
    int sheetCount = 0; // sheets in the set
    Discipline discipline = Discipline::Civil;
    std::string number; // e.g. C-101
    std::string title;  // e.g. GRADING PLAN - AREA 3
    std::string scale;  // e.g. 1" = 30'
};

// Numbers, titles and scales of a set of `sheets` sheets, in page order.
std::vector<SheetInfo> sheetCatalog(int sheets);

// Wording the sheets are written with.
struct Vocabulary {
    std::vector<std::string> generalNotes;
    std::vector<std::string> structureTypes;
    std::vector<std::string> structurePrefixes;
    std::vector<std::string> pipeMaterials;
    std::vector<std::string> roomNames;
    std::vector<std::string> keyedNotes;
    std::vector<std::string> legendEntries;
    std::vector<std::string> fixtureTags;
};
const Vocabulary& vocabulary();

// Small symbols shared by the drawings.
void centeredText(PageBuilder& page, double x, double y, double size, std::string_view s,
                  Font font = Font::Helvetica);
void circleTag(PageBuilder& page, double x, double y, double size, std::string_view s);
void hexagonTag(PageBuilder& page, double x, double y, double size, std::string_view s);
// A dimension between a and b (horizontal or vertical) with extension ticks and its text.
void dimension(PageBuilder& page, Point a, Point b, std::string_view s, double size);
// The drawing's title, underlined, with its scale, at the lower left of the plan area.
void planTitle(PageBuilder& page, const SheetInfo& sheet);
// Words of `text` filled into lines no wider than `width` (a longer word gets its own line).
std::vector<std::string> wrapWords(std::string_view text, Font font, double size, double width);
// Feet and inches, e.g. 24'-6".
std::string feetInches(double feet);

void drawBorderAndTitleBlock(PageBuilder& page, const SheetInfo& sheet);
void drawSitePlan(PageBuilder& page, const SheetInfo& sheet, Random& random);
void drawFloorPlan(PageBuilder& page, const SheetInfo& sheet, Random& random);
void drawNotesAndSchedule(PageBuilder& page, const SheetInfo& sheet, Random& random);
// Numbered general notes in the notes column, one text run per line and at most `maxLines`
// lines; returns the baseline below the last line.
double drawGeneralNotes(PageBuilder& page, double top, int maxLines, Random& random);
void drawScannedSheet(PageBuilder& page, const SheetInfo& sheet, Random& random);
void drawMixedSheet(PageBuilder& page, const SheetInfo& sheet, Random& random);

} // namespace planset::dense
