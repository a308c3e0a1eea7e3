// Runs that sit on one baseline joined into text lines, one angle group at a time.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "page/page_model.hpp"
#include "page/text_axes.hpp"
#include "page/text_cleanup.hpp"

namespace tessary {

namespace {

struct PlacedRun {
    double u, v;
    const TextRun* run;
};

struct OpenLine {
    TextLine line;
    double u = 0, v = 0;
};

// Sorting order of one group: runs on one line (v closer than a quarter of the first run's
// size) by ascending u, otherwise the higher run first. Not a strict weak order near the
// threshold, so it is only used with a merge sort, which stays in bounds whatever it is given.
bool readsBefore(const PlacedRun& a, const PlacedRun& b) {
    if (std::abs(a.v - b.v) < 0.25 * a.run->size) return a.u < b.u;
    return a.v > b.v;
}

void setBox(TextLine& line) {
    Box box = runBox(line.x, line.y, line.w, line.size, line.angle);
    line.x0 = box.x0;
    line.y0 = box.y0;
    line.x1 = box.x1;
    line.y1 = box.y1;
}

OpenLine startLine(const PlacedRun& placed, int page) {
    const TextRun& run = *placed.run;
    OpenLine open;
    open.line.text = run.text;
    open.line.page = page;
    open.line.x = run.x;
    open.line.y = run.y;
    open.line.w = run.w;
    open.line.size = run.size;
    open.line.angle = run.angle;
    open.u = placed.u;
    open.v = placed.v;
    return open;
}

// Joins the run onto the line when it continues it; false when it starts a new line.
bool tryJoin(OpenLine& open, const PlacedRun& placed) {
    TextLine& line = open.line;
    const TextRun& run = *placed.run;
    double size = line.size;
    double gap = placed.u - (open.u + line.w);
    bool joins = std::abs(placed.v - open.v) < 0.25 * size &&
                 std::abs(run.size - size) <= 0.18 * size && gap > -0.3 * size && gap < 0.55 * size;
    if (!joins) return false;
    bool lineEndsInSpace = !line.text.empty() && isSpace(line.text.back());
    bool runStartsWithSpace = !run.text.empty() && isSpace(run.text.front());
    if (gap > 0.12 * size && !lineEndsInSpace && !runStartsWithSpace) line.text += ' ';
    line.text += run.text;
    line.w = placed.u + run.w - open.u;
    return true;
}

// White space is collapsed and the box measured once, when the line is complete.
void finish(OpenLine& open, std::vector<TextLine>& lines) {
    squishInPlace(open.line.text);
    if (open.line.text.empty()) return;
    setBox(open.line);
    lines.push_back(std::move(open.line));
}

} // namespace

std::vector<TextLine> buildLines(const std::vector<TextRun>& runs, int page) {
    // Lines are built in buffers each reading thread keeps from page to page, so a dense page
    // neither grows a vector nor touches fresh memory; the page keeps an exact-size copy.
    thread_local std::vector<TextLine> lines;
    thread_local std::vector<PlacedRun> placed;
    lines.clear();
    for (const AngleGroup& group :
         groupByWholeDegree(runs, [](const TextRun& r) { return r.angle; })) {
        TextAxes axes(group.angle);
        placed.clear();
        for (int i : group.members) {
            const TextRun& run = runs[static_cast<std::size_t>(i)];
            placed.push_back({axes.u(run.x, run.y), axes.v(run.x, run.y), &run});
        }
        std::stable_sort(placed.begin(), placed.end(), readsBefore);
        OpenLine open = startLine(placed.front(), page);
        for (std::size_t i = 1; i < placed.size(); ++i) {
            if (tryJoin(open, placed[i])) continue;
            finish(open, lines);
            open = startLine(placed[i], page);
        }
        finish(open, lines);
    }
    std::vector<TextLine> kept(std::make_move_iterator(lines.begin()),
                               std::make_move_iterator(lines.end()));
    lines.clear();
    return kept;
}

} // namespace tessary
