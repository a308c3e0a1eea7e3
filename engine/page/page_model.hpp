// The Page model: a page's text as lines and blocks, its geometry and its scan judgement.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "page/line_list.hpp"
#include "pdf/content.hpp"
#include "pdf/ctm_stack.hpp"
#include "result/takeoff.hpp"

namespace tessary {

struct TextLine {
    std::string text;
    int page = 0;
    double x = 0, y = 0;  // baseline origin of the first run
    double w = 0;         // advance length along the line's direction
    double size = 0;
    double angle = 0;     // degrees counter-clockwise, one decimal
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

struct TextBlock {
    LineList lines; // indices into the page's lines, top to bottom
    std::string text;
    int page = 0;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

struct PageModel {
    int page = 0;
    double width = 0, height = 0;
    double ox = 0, oy = 0;
    int rotate = 0;
    std::vector<TextLine> lines;
    std::vector<TextBlock> blocks;
    std::vector<int> blockOfLine;  // blockOfLine[i] = index of the block holding lines[i]
    double imageCoverage = 0;
    std::string kind = "vector";
};

// A text run: one text item placed on the page.
struct TextRun {
    std::string text;
    double x = 0, y = 0, w = 0, size = 0, angle = 0;
};

struct Box {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

struct ViewPoint {
    double vx = 0, vy = 0;  // from the left and top edges of the sheet as displayed, page units
    double vw = 0, vh = 0;  // displayed width and height
};

// Text items to runs: white space collapsed, blank items dropped, size/angle/advance derived.
std::vector<TextRun> makeRuns(std::vector<pdf::TextItem> items);
// The axis-aligned box of text with this origin, advance, size and angle.
Box runBox(double x, double y, double w, double size, double angle);
// Runs joined into lines, grouped by whole-degree angle.
std::vector<TextLine> buildLines(const std::vector<TextRun>& runs, int page);
// Lines stacked into blocks; fills blockOfLine (same length as lines).
std::vector<TextBlock> buildBlocks(const std::vector<TextLine>& lines, int page,
                                   std::vector<int>& blockOfLine);
// Share of the page covered by painted images, walking the operator list; capped at 1.
double imageCoverage(const std::vector<pdf::Operation>& ops, double width, double height);
// The same walk one operation at a time, so an operator list need not be held whole and a
// walk that stops part-way keeps what it reached.
class ImageCoverageWalk {
public:
    ImageCoverageWalk(double width, double height);
    void visit(const pdf::Operation& operation);
    double coverage() const;

private:
    double area_;
    double sum_ = 0;
    pdf::CtmStack ctm_;
};
// "raster", "mixed" or "vector" from coverage and the characters of the page's lines.
std::string judgeKind(double coverage, std::size_t characters);
// A page model from its geometry, text items and (for sparse pages) operator list. The
// operator list is fetched only when the page has fewer than 60 lines; a failure while
// fetching keeps the coverage reached so far.
PageModel readPage(pdf::PageReader& source, int pageIndex);

ViewPoint toView(const PageModel& page, double x, double y);
Location makeLocation(const PageModel& page, const Sheet* sheet, double x0, double y0, double x1,
                      double y1, const std::string& text);
Location lineLocation(const PageModel& page, const Sheet& sheet, const TextLine& line,
                      const std::optional<std::string>& text = std::nullopt);

} // namespace tessary
