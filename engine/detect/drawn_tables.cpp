// Ruled tables read from a page's drawn segments and its text: a header cell that names a key
// finds the header band between two rules, the column rules across that band give the
// columns, and the rules under it the rows, as long as the outer column rules run beside them.
#include "detect/drawn_tables.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <utility>

#include "common/text.hpp"
#include "detect/reading_frame.hpp"
#include "detect/schedule_tables.hpp"

namespace tessary {

namespace {

constexpr double kAxisSlack = 0.5;       // a segment this far off level or plumb still rules
constexpr double kMinRule = 1;           // shorter pieces are ticks and dots, not rules
constexpr double kSameRule = 0.75;       // pieces this close across their run lie on one rule
constexpr double kRuleGap = 1.5;         // pieces of one rule may leave this much between them
constexpr double kReach = 1;             // a rule reaches a point this close beyond its end
constexpr double kCoverage = 0.6;        // a column rule runs along this share of a band
constexpr double kMaxHeaderLines = 8;    // a header band is at most this many text sizes high
constexpr double kTitleReach = 3;        // a title stands within this many bands over the header
constexpr double kMaxRowBand = 6;        // a row band at most this many times a usual one
constexpr int kMaxEmptyUnruledBands = 2; // gaps without column rules a table may step over
constexpr std::size_t kMinColumns = 3;
constexpr std::size_t kMinDescribingColumns = 2;

// A rule: a drawn line along x (horizontal: `at` is its y) or along y (vertical: its x).
struct Rule {
    double at, lo, hi;
};

// Rules along one axis, sorted by `at`.
class Rules {
public:
    explicit Rules(std::vector<Rule> pieces) {
        std::sort(pieces.begin(), pieces.end(),
                  [](const Rule& a, const Rule& b) { return a.at < b.at; });
        for (std::size_t i = 0; i < pieces.size();) {
            std::size_t end = i;
            while (end < pieces.size() && pieces[end].at - pieces[i].at <= kSameRule)
                ++end;
            std::sort(pieces.begin() + static_cast<long>(i),
                      pieces.begin() + static_cast<long>(end),
                      [](const Rule& a, const Rule& b) { return a.lo < b.lo; });
            Rule run = pieces[i];
            for (std::size_t k = i + 1; k < end; ++k) {
                if (pieces[k].lo <= run.hi + kRuleGap) {
                    run.hi = std::max(run.hi, pieces[k].hi);
                } else {
                    rules_.push_back(run);
                    run = pieces[k];
                }
            }
            rules_.push_back(run);
            i = end;
        }
        std::stable_sort(rules_.begin(), rules_.end(),
                         [](const Rule& a, const Rule& b) { return a.at < b.at; });
    }

    const std::vector<Rule>& all() const { return rules_; }

    // The nearest rule beyond `at` (above it when `up`) that reaches across `along`.
    const Rule* next(double at, double along, bool up) const {
        auto reaches = [&](const Rule& r) {
            return r.lo - kReach <= along && along <= r.hi + kReach;
        };
        if (up) {
            auto it = std::upper_bound(rules_.begin(), rules_.end(), at + kSameRule,
                                       [](double v, const Rule& r) { return v < r.at; });
            for (; it != rules_.end(); ++it)
                if (reaches(*it)) return &*it;
        } else {
            auto it = std::lower_bound(rules_.begin(), rules_.end(), at - kSameRule,
                                       [](const Rule& r, double v) { return r.at < v; });
            while (it != rules_.begin()) {
                --it;
                if (reaches(*it)) return &*it;
            }
        }
        return nullptr;
    }

    // The share of [lo, hi] that rules at `at` run along.
    double coverage(double at, double lo, double hi) const {
        if (hi <= lo) return 0;
        double covered = 0;
        auto it = std::lower_bound(rules_.begin(), rules_.end(), at - kSameRule,
                                   [](const Rule& r, double v) { return r.at < v; });
        for (; it != rules_.end() && it->at <= at + kSameRule; ++it)
            covered += std::max(0.0, std::min(hi, it->hi) - std::max(lo, it->lo));
        return covered / (hi - lo);
    }

    // Where rules cross the band [lo, hi] along most of it, within [from, to], left to right,
    // one position for rules closer than kSameRule.
    std::vector<double> crossing(double lo, double hi, double from, double to) const {
        std::vector<double> out;
        for (const Rule& r : rules_) {
            if (r.at < from - kReach || r.at > to + kReach) continue;
            if (!out.empty() && r.at - out.back() <= kSameRule) continue;
            if (coverage(r.at, lo, hi) >= kCoverage) out.push_back(r.at);
        }
        return out;
    }

private:
    std::vector<Rule> rules_;
};

// A text line that reads across the sheet, placed in the frame.
struct Cell {
    const TextLine* line;
    Box box; // frame
    double cx, cy;
};

struct Frame {
    ReadingFrame frame;
    std::vector<Cell> cells;
    Rules across, down; // horizontal and vertical rules
};

Frame frameOf(const PageModel& page, const PageDrawing& drawing) {
    ReadingFrame frame(page.rotate);
    std::vector<Rule> across, down;
    for (const DrawnSegment& s : drawing.segments) {
        double ax, ay, bx, by;
        frame.map(s.x0, s.y0, ax, ay);
        frame.map(s.x1, s.y1, bx, by);
        double dx = std::fabs(bx - ax), dy = std::fabs(by - ay);
        if (dy <= kAxisSlack && dx >= kMinRule)
            across.push_back({(ay + by) / 2, std::min(ax, bx), std::max(ax, bx)});
        else if (dx <= kAxisSlack && dy >= kMinRule)
            down.push_back({(ax + bx) / 2, std::min(ay, by), std::max(ay, by)});
    }
    std::vector<Cell> cells;
    for (const TextLine& line : page.lines) {
        if (!frame.reads(line) || trim(line.text).empty()) continue;
        Box box = frame.map(Box{line.x0, line.y0, line.x1, line.y1});
        cells.push_back({&line, box, (box.x0 + box.x1) / 2, (box.y0 + box.y1) / 2});
    }
    return {frame, std::move(cells), Rules(std::move(across)), Rules(std::move(down))};
}

// The cells whose centres lie strictly inside a frame box, top to bottom, then left to right.
std::vector<const Cell*> cellsIn(const Frame& f, double x0, double y0, double x1, double y1) {
    std::vector<const Cell*> out;
    for (const Cell& c : f.cells)
        if (c.cx > x0 && c.cx < x1 && c.cy > y0 && c.cy < y1) out.push_back(&c);
    std::stable_sort(out.begin(), out.end(), [](const Cell* a, const Cell* b) {
        return std::fabs(a->cy - b->cy) > 0.5 * a->line->size ? a->cy > b->cy : a->cx < b->cx;
    });
    return out;
}

std::string joined(const std::vector<const Cell*>& cells) {
    std::string text;
    for (const Cell* c : cells) {
        std::string t = trim(c->line->text);
        if (t.empty()) continue;
        if (!text.empty()) text += ' ';
        text += t;
    }
    return text;
}

// Each column's cells within [y0, y1], joined.
std::vector<std::string> columnTexts(const Frame& f, const std::vector<double>& edges, double y0,
                                     double y1) {
    std::vector<std::string> texts;
    for (std::size_t c = 0; c + 1 < edges.size(); ++c)
        texts.push_back(joined(cellsIn(f, edges[c], y0, edges[c + 1], y1)));
    return texts;
}

Box pageBoxOf(const std::vector<const Cell*>& cells) {
    Box box{cells.front()->line->x0, cells.front()->line->y0, cells.front()->line->x1,
            cells.front()->line->y1};
    for (const Cell* c : cells) {
        box.x0 = std::min(box.x0, c->line->x0);
        box.y0 = std::min(box.y0, c->line->y0);
        box.x1 = std::max(box.x1, c->line->x1);
        box.y1 = std::max(box.y1, c->line->y1);
    }
    return box;
}

bool describes(const std::string& column) {
    static const std::set<std::string> names{"size", "width",   "height",   "qty",
                                             "type", "glazing", "material", "mfr"};
    return names.count(column) > 0;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct TableReader {
    const Frame& f;
    std::set<std::pair<long, long>> seen; // header bands already read, by their corner

    std::optional<DrawnTable> readAt(const Cell& anchor) {
        const Rule* top = f.across.next(anchor.cy, anchor.cx, true);
        const Rule* bottom = f.across.next(anchor.cy, anchor.cx, false);
        if (!top || !bottom) return std::nullopt;
        const double headerHeight = top->at - bottom->at;
        if (headerHeight > kMaxHeaderLines * anchor.line->size) return std::nullopt;
        const double xLo = std::max(top->lo, bottom->lo), xHi = std::min(top->hi, bottom->hi);
        if (!seen.insert({std::lround(top->at), std::lround(xLo)}).second) return std::nullopt;

        std::vector<double> edges = f.down.crossing(bottom->at, top->at, xLo, xHi);
        if (edges.size() < kMinColumns + 1) return std::nullopt;
        std::vector<std::string> headers = columnTexts(f, edges, bottom->at, top->at);
        std::vector<TableColumn> columns;
        for (const std::string& h : headers)
            columns.push_back(tableColumn(h));

        std::optional<std::size_t> key, room;
        std::size_t describing = 0;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (headers[c].empty()) continue;
            if (columns[c].markRank > 0 && (!key || columns[c].markRank > columns[*key].markRank))
                key = c;
            if (columns[c].name == "room" && !room) room = c;
            if (describes(columns[c].name)) ++describing;
        }
        DrawnTable table;
        table.keyedByRoom = !key && room;
        if (table.keyedByRoom) key = room;
        if (!key) return std::nullopt;
        table.keyHeader = headers[*key];

        double titleTop = top->at;
        table.title =
            titleOver(*top, edges.front(), edges.back(), headerHeight, anchor.line->size, titleTop);
        if (table.title.empty() ? table.keyedByRoom || describing < kMinDescribingColumns
                                : !isScheduleTitle(table.title))
            return std::nullopt;
        for (const TableColumn& c : columns) {
            table.countColumn = table.countColumn || c.name == "qty";
            table.roomColumn = table.roomColumn || c.name == "room";
        }

        double lowest = readBody(*bottom, edges, headers, columns, *key, headerHeight, table);
        table.area = f.frame.unmap(Box{edges.front(), lowest, edges.back(), titleTop});
        return table;
    }

    // The text in the band over the header, or standing just over the table when no band is
    // there; the frame y of its top goes into `top`.
    std::string titleOver(const Rule& header, double x0, double x1, double headerHeight,
                          double size, double& top) const {
        const Rule* over = f.across.next(header.at, (x0 + x1) / 2, true);
        const bool band = over && over->at - header.at <= kTitleReach * headerHeight;
        const double reach = band ? over->at - header.at : kTitleReach * size;
        std::vector<const Cell*> cells = cellsIn(f, x0, header.at, x1, header.at + reach);
        if (cells.empty()) return {};
        top = header.at;
        for (const Cell* c : cells)
            top = std::max(top, c->box.y1);
        if (band) top = over->at;
        return joined(cells);
    }

    // Rows under the header, band by band; returns the frame y where the table ends.
    double readBody(const Rule& header, const std::vector<double>& edges,
                    const std::vector<std::string>& headers,
                    const std::vector<TableColumn>& columns, std::size_t key, double headerHeight,
                    DrawnTable& table) {
        const double x0 = edges.front(), x1 = edges.back();
        std::vector<const Rule*> under;
        for (const Rule& r : f.across.all())
            if (r.at < header.at - kSameRule &&
                std::min(r.hi, x1) - std::max(r.lo, x0) >= 0.5 * (x1 - x0))
                under.push_back(&r);
        std::sort(under.begin(), under.end(),
                  [](const Rule* a, const Rule* b) { return a->at > b->at; });

        std::vector<double> heights;
        double above = header.at, end = header.at;
        int emptyUnruled = 0;
        for (const Rule* r : under) {
            const double height = above - r->at;
            if (height > kMaxRowBand * (heights.empty() ? headerHeight : median(heights))) break;
            const bool ruled = f.down.coverage(x0, r->at, above) >= kCoverage &&
                               f.down.coverage(x1, r->at, above) >= kCoverage;
            std::vector<const Cell*> cells = cellsIn(f, x0, r->at, x1, above);
            if (!ruled) {
                if (!cells.empty() || ++emptyUnruled > kMaxEmptyUnruledBands) break;
                above = r->at;
                continue;
            }
            emptyUnruled = 0;
            heights.push_back(height);
            std::vector<std::string> texts = columnTexts(f, edges, r->at, above);
            above = end = r->at;
            if (cells.empty()) continue;
            DrawnTableRow row;
            row.key = tableRowKey(texts[key]);
            if (row.key.empty()) continue;
            for (std::size_t c = 0; c < texts.size(); ++c) {
                if (headers[c].empty() || texts[c].empty()) continue;
                std::string& cell = row.cells[columns[c].name];
                cell += (cell.empty() ? "" : " ") + texts[c];
                row.text += (row.text.empty() ? "" : "  ") + texts[c];
            }
            row.box = pageBoxOf(cells);
            table.rows.push_back(std::move(row));
        }
        return end;
    }
};

} // namespace

std::vector<DrawnTable> readDrawnTables(const PageModel& page, const PageDrawing& drawing) {
    const Frame f = frameOf(page, drawing);
    TableReader reader{f, {}};
    std::vector<DrawnTable> tables;
    for (const Cell& cell : f.cells) {
        TableColumn named = tableColumn(cell.line->text);
        if (named.markRank == 0 && named.name != "room") continue;
        if (auto table = reader.readAt(cell)) tables.push_back(std::move(*table));
    }
    return tables;
}

} // namespace tessary
