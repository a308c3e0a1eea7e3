// Stacked lines grouped into blocks that read as one note or paragraph.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "page/page_model.hpp"
#include "page/text_axes.hpp"
#include "page/text_cleanup.hpp"

namespace tessary {

namespace {

struct PlacedLine {
    double u0, u1, v, size;
    int index;
};

struct OpenBlock {
    int block;       // index into the page's blocks
    PlacedLine last; // a block is judged by its last line alone, kept here for a quick scan
};

// Whether the block ending in `last` takes `next`; when it does, `drop` is how far below it is.
bool accepts(const PlacedLine& last, const PlacedLine& next, double& drop) {
    double d = last.v - next.v;
    if (!(d > 0.3 * next.size && d <= 1.42 * std::max(last.size, next.size))) return false;
    if (!(std::abs(last.size - next.size) <= 0.3 * last.size)) return false;
    double reach = 2.2 * next.size;
    bool aligned = std::abs(last.u0 - next.u0) <= reach || std::abs(last.u1 - next.u1) <= reach ||
                   std::abs((last.u0 + last.u1) / 2 - (next.u0 + next.u1) / 2) <= reach;
    if (!aligned) return false;
    double overlap = std::min(last.u1, next.u1) - std::max(last.u0, next.u0);
    double shorter = std::min(last.u1 - last.u0, next.u1 - next.u0);
    if (!(overlap >= 0.3 * shorter)) return false;
    drop = d;
    return true;
}

// Lines come in descending v, so a block's drop to every later line only grows. A block can
// accept a line at most 1.3 × its last size (size rule), so at a drop over 1.42 × 1.3 = 1.846
// times that size (1.9 leaves room for rounding) it never accepts again.
bool closedFor(const PlacedLine& last, const PlacedLine& next) {
    return !(last.size > 0) || last.v - next.v > 1.9 * last.size;
}

} // namespace

std::vector<TextBlock> buildBlocks(const std::vector<TextLine>& lines, int page,
                                   std::vector<int>& blockOfLine) {
    // Built in buffers each reading thread keeps from page to page; the page keeps an
    // exact-size copy.
    thread_local std::vector<TextBlock> blocks;
    thread_local std::vector<PlacedLine> placed;
    thread_local std::vector<OpenBlock> open;
    blocks.clear();
    blockOfLine.assign(lines.size(), -1);
    for (const AngleGroup& group :
         groupByWholeDegree(lines, [](const TextLine& l) { return l.angle; })) {
        TextAxes axes(group.angle);
        placed.clear();
        for (int i : group.members) {
            const TextLine& line = lines[static_cast<std::size_t>(i)];
            double u0 = axes.u(line.x, line.y);
            placed.push_back({u0, u0 + line.w, axes.v(line.x, line.y), line.size, i});
        }
        std::stable_sort(placed.begin(), placed.end(),
                         [](const PlacedLine& a, const PlacedLine& b) {
                             return a.v > b.v || (a.v == b.v && a.u0 < b.u0);
                         });
        // Open blocks are kept in the order their last lines were placed, so their last v only
        // falls along the list; the blocks at its end, level with the next line, cannot take it
        // and are not looked at. Without a NaN that order is certain.
        const bool ordered = std::none_of(placed.begin(), placed.end(),
                                          [](const PlacedLine& p) { return std::isnan(p.v); });
        open.clear();
        for (std::size_t n = 0; n < placed.size(); ++n) {
            const PlacedLine& next = placed[n];
            constexpr std::size_t none = static_cast<std::size_t>(-1);
            std::size_t best = none;
            double bestDrop = 0;
            std::size_t kept = 0, k = 0;
            for (; k < open.size(); ++k) {
                const PlacedLine& last = open[k].last;
                if (closedFor(last, next)) continue;
                if (ordered && last.v - next.v <= 0.3 * next.size) break;
                if (kept != k) open[kept] = open[k];
                // Equal drops go to the earlier block, as a scan in block order would.
                double drop;
                if (accepts(last, next, drop) &&
                    (best == none || drop < bestDrop ||
                     (drop == bestDrop && open[kept].block < open[best].block))) {
                    best = kept;
                    bestDrop = drop;
                }
                ++kept;
            }
            open.erase(open.begin() + static_cast<std::ptrdiff_t>(kept),
                       open.begin() + static_cast<std::ptrdiff_t>(k));
            const TextLine& line = lines[static_cast<std::size_t>(next.index)];
            if (best != none) {
                // The block's last line is now the newest: it moves to the end of the list.
                OpenBlock taken{open[best].block, next};
                open.erase(open.begin() + static_cast<std::ptrdiff_t>(best));
                open.push_back(taken);
                TextBlock& block = blocks[static_cast<std::size_t>(taken.block)];
                block.lines.push_back(next.index);
                block.text += ' ';
                block.text += line.text;
                block.x0 = std::min(block.x0, line.x0);
                block.y0 = std::min(block.y0, line.y0);
                block.x1 = std::max(block.x1, line.x1);
                block.y1 = std::max(block.y1, line.y1);
                blockOfLine[static_cast<std::size_t>(next.index)] = taken.block;
            } else {
                int index = static_cast<int>(blocks.size());
                blocks.push_back(
                    {{next.index}, line.text, page, line.x0, line.y0, line.x1, line.y1});
                blockOfLine[static_cast<std::size_t>(next.index)] = index;
                open.push_back({index, next});
            }
        }
    }
    for (TextBlock& block : blocks)
        collapseInPlace(block.text);
    std::vector<TextBlock> kept(std::make_move_iterator(blocks.begin()),
                                std::make_move_iterator(blocks.end()));
    blocks.clear();
    return kept;
}

} // namespace tessary
