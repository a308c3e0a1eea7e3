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

// What a dense sheet is drawn on: a page of our own PDF builder, or of another PDF writer. The
// calls mirror PageBuilder's.
class Canvas {
public:
    virtual ~Canvas() = default;
    // Text with its baseline origin at (x, y), rotated `angleDeg` counter-clockwise: one call is
    // one run of text.
    void text(double x, double y, double size, std::string_view s, double angleDeg = 0,
              Font font = Font::Helvetica) {
        drawText(x, y, size, s, angleDeg, font);
    }
    // Generated greyscale pixels covering the rectangle.
    void image(double x, double y, double w, double h, int pixelsWide, int pixelsHigh) {
        drawImage(x, y, w, h, pixelsWide, pixelsHigh);
    }
    void polyline(const std::vector<Point>& pts, bool closed = false) { drawPolyline(pts, closed); }
    void rect(double x, double y, double w, double h, bool fill = false, bool stroke = true) {
        drawRect(x, y, w, h, fill, stroke);
    }
    void circle(Point c, double r, bool fill = false) { drawCircle(c, r, fill); }
    virtual void line(Point a, Point b) = 0;
    virtual void strokeColor(Rgb c) = 0;
    virtual void fillColor(Rgb c) = 0;
    virtual void lineWidth(double w) = 0;
    virtual void dash(const std::vector<double>& pattern) = 0;
    // Brackets drawing that is the same on every sheet of the set (`key` names it), so a
    // writer that can may store it once and place it on each page.
    virtual void beginShared(std::string_view key) { static_cast<void>(key); }
    virtual void endShared() {}

private:
    virtual void drawText(double x, double y, double size, std::string_view s, double angleDeg,
                          Font font) = 0;
    virtual void drawImage(double x, double y, double w, double h, int pixelsWide,
                           int pixelsHigh) = 0;
    virtual void drawPolyline(const std::vector<Point>& pts, bool closed) = 0;
    virtual void drawRect(double x, double y, double w, double h, bool fill, bool stroke) = 0;
    virtual void drawCircle(Point c, double r, bool fill) = 0;
};

// The drawing of one dense sheet (a scan, a mixed sheet, or a site or floor plan with notes),
// in sheet coordinates.
void drawDenseSheet(Canvas& page, const SheetInfo& sheet);
// Whether page n (from 1) of a dense set is stored portrait with the sheet turned on it.
constexpr bool isTurnedSheet(int n) {
    return n % 25 == 0;
}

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
void centeredText(Canvas& page, double x, double y, double size, std::string_view s,
                  Font font = Font::Helvetica);
void circleTag(Canvas& page, double x, double y, double size, std::string_view s);
void hexagonTag(Canvas& page, double x, double y, double size, std::string_view s);
// A dimension between a and b (horizontal or vertical) with extension ticks and its text.
void dimension(Canvas& page, Point a, Point b, std::string_view s, double size);
// The drawing's title, underlined, with its scale, at the lower left of the plan area.
void planTitle(Canvas& page, const SheetInfo& sheet);
// Words of `text` filled into lines no wider than `width` (a longer word gets its own line).
std::vector<std::string> wrapWords(std::string_view text, Font font, double size, double width);
// Feet and inches, e.g. 24'-6".
std::string feetInches(double feet);

void drawBorderAndTitleBlock(Canvas& page, const SheetInfo& sheet);
void drawSitePlan(Canvas& page, const SheetInfo& sheet, Random& random);
void drawFloorPlan(Canvas& page, const SheetInfo& sheet, Random& random);
void drawNotesAndSchedule(Canvas& page, const SheetInfo& sheet, Random& random);
// Numbered general notes in the notes column, one text run per line and at most `maxLines`
// lines; returns the baseline below the last line.
double drawGeneralNotes(Canvas& page, double top, int maxLines, Random& random);
void drawScannedSheet(Canvas& page, const SheetInfo& sheet, Random& random);
void drawMixedSheet(Canvas& page, const SheetInfo& sheet, Random& random);

} // namespace planset::dense
