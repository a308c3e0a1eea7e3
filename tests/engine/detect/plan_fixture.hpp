// Small Page models and Sheet records for detector tests: text placed at (x, y) with a size,
// each line its own block unless grouped.
#pragma once

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "common/text.hpp"
#include "detect/detect_items.hpp"
#include "drawing/page_drawing.hpp"
#include "page/page_model.hpp"
#include "result/takeoff.hpp"

namespace tessary::fixture {

struct Text {
    std::string text;
    double x = 0, y = 0, size = 10, angle = 0;
};

class PageBuilder {
public:
    // A 36 x 24 in sheet by default.
    explicit PageBuilder(int page, double width = 2592, double height = 1728, int rotate = 0)
        : model_() {
        model_.page = page;
        model_.width = width;
        model_.height = height;
        model_.rotate = rotate;
    }

    // A line that is a block of its own.
    PageBuilder& line(const std::string& text, double x, double y, double size = 10,
                      double angle = 0) {
        return block({{text, x, y, size, angle}});
    }

    // Lines stacked into one block, top to bottom.
    PageBuilder& block(const std::vector<Text>& texts) {
        TextBlock block;
        block.page = model_.page;
        for (const Text& t : texts) {
            TextLine line;
            line.text = t.text;
            line.page = model_.page;
            line.x = t.x;
            line.y = t.y;
            line.size = t.size;
            line.angle = t.angle;
            line.w = static_cast<double>(codePointLength(t.text)) * t.size * 0.55;
            Box box = runBox(t.x, t.y, line.w, t.size, t.angle);
            line.x0 = box.x0;
            line.y0 = box.y0;
            line.x1 = box.x1;
            line.y1 = box.y1;
            if (block.lines.empty()) {
                block.x0 = box.x0, block.y0 = box.y0, block.x1 = box.x1, block.y1 = box.y1;
            } else {
                block.x0 = std::min(block.x0, box.x0), block.y0 = std::min(block.y0, box.y0);
                block.x1 = std::max(block.x1, box.x1), block.y1 = std::max(block.y1, box.y1);
                block.text += ' ';
            }
            block.text += t.text;
            block.lines.push_back(static_cast<int>(model_.lines.size()));
            model_.blockOfLine.push_back(static_cast<int>(model_.blocks.size()));
            model_.lines.push_back(line);
        }
        block.text = squish(block.text);
        model_.blocks.push_back(block);
        return *this;
    }

    PageModel build() const { return model_; }

private:
    PageModel model_;
};

// A schedule under `title` at (x, 1500): `fillers` one-line rows, then a MARK / SIZE / TYPE /
// QTY header and the body rows (cells in that order; empty cells are left out), rows 10 apart.
inline PageBuilder& schedule(PageBuilder& page, const std::string& title,
                             const std::vector<std::vector<std::string>>& body, double x = 100,
                             int fillers = 0) {
    constexpr double kStep = 10, kCell = 8;
    page.line(title, x, 1500, 12);
    for (int i = 0; i < fillers; ++i)
        page.line("GENERAL NOTE " + std::to_string(i), x, 1490 - i * kStep, kCell);
    double y = 1480 - fillers * kStep;
    const char* headers[] = {"MARK", "SIZE", "TYPE", "QTY"};
    for (int c = 0; c < 4; ++c)
        page.line(headers[c], x + 100 * c, y, kCell);
    for (const auto& row : body) {
        y -= kStep;
        for (std::size_t c = 0; c < row.size() && c < 4; ++c)
            if (!row[c].empty()) page.line(row[c], x + 100 * static_cast<double>(c), y, kCell);
    }
    return page;
}

// The drawn segments of one page, for the readings of a page's drawing.
class DrawingBuilder {
public:
    explicit DrawingBuilder(int page) { drawing_.page = page; }
    DrawingBuilder& line(double x0, double y0, double x1, double y1) {
        drawing_.segments.push_back({x0, y0, x1, y1});
        return *this;
    }
    // A closed outline through the points, one segment a side.
    DrawingBuilder& outline(const std::vector<std::pair<double, double>>& pts) {
        for (std::size_t i = 0; i < pts.size(); ++i) {
            const auto& [ax, ay] = pts[i];
            const auto& [bx, by] = pts[(i + 1) % pts.size()];
            line(ax, ay, bx, by);
        }
        return *this;
    }
    DrawingBuilder& box(double x0, double y0, double x1, double y1) {
        return outline({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
    }
    PageDrawing build() const { return drawing_; }

private:
    PageDrawing drawing_;
};

// A table ruled cell by cell, as CAD programs print schedules: the title band (when there is a
// title), the header band, an empty band when `gapUnderHeader`, then one band per row, each
// `band` high from `top` down, between the column rules at `edges`. A cell's lines (split at
// '\n') are written 11 units apart from its top. Coordinates are those of the sheet as
// displayed; on a `turned` page (stored 1728 wide with /Rotate 90) they are turned onto it.
struct RuledTable {
    std::string title;
    std::vector<double> edges;
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
    double top = 1400, band = 26;
    bool gapUnderHeader = false;
    bool turned = false;
};

inline void drawTable(PageBuilder& text, DrawingBuilder& drawing, const RuledTable& t) {
    constexpr double kTurnedWidth = 1728, kSize = 8;
    auto at = [&](double x, double y) {
        return t.turned ? std::pair{kTurnedWidth - y, x} : std::pair{x, y};
    };
    auto rule = [&](double x0, double y0, double x1, double y1) {
        auto [ax, ay] = at(x0, y0);
        auto [bx, by] = at(x1, y1);
        drawing.line(ax, ay, bx, by);
    };
    auto write = [&](double x, double y, const std::string& cell) {
        std::size_t start = 0;
        for (double line = y - 11; start <= cell.size(); line -= 11) {
            std::size_t end = std::min(cell.find('\n', start), cell.size());
            auto [px, py] = at(x + 4, line);
            if (end > start) text.line(cell.substr(start, end - start), px, py, kSize, t.turned ? 90 : 0);
            start = end + 1;
        }
    };
    const double x0 = t.edges.front(), x1 = t.edges.back();
    auto band = [&](double top, double bottom, const std::vector<std::string>& cells) {
        rule(x0, bottom, x1, bottom);
        for (double x : t.edges) rule(x, bottom, x, top);
        for (std::size_t c = 0; c < cells.size() && c + 1 < t.edges.size(); ++c)
            write(t.edges[c], top, cells[c]);
    };
    double top = t.top;
    rule(x0, top, x1, top);
    if (!t.title.empty()) {
        rule(x0, top - t.band, x1, top - t.band);
        rule(x0, top - t.band, x0, top);
        rule(x1, top - t.band, x1, top);
        write(x0 + 40, top, t.title);
        top -= t.band;
    }
    band(top, top - t.band, t.header);
    top -= t.band;
    if (t.gapUnderHeader) {
        rule(x0, top - 10, x1, top - 10);
        top -= 10;
    }
    for (const auto& row : t.rows) {
        band(top, top - t.band, row);
        top -= t.band;
    }
}

inline Sheet sheet(int page, const std::string& number, const std::string& title) {
    Sheet s;
    s.page = page;
    s.number = number;
    s.title = title;
    s.kind = "vector";
    s.widthIn = 36;
    s.heightIn = 24;
    s.label = number.empty() ? "Page " + std::to_string(page + 1) : number;
    return s;
}

// Sheets added one after another, each a page of its own.
class PlanSet {
public:
    // A 36 x 24 in sheet; `turned`, stored portrait with /Rotate 90.
    PageBuilder& add(const std::string& number, const std::string& title, bool turned = false) {
        int page = static_cast<int>(builders_.size());
        if (turned)
            builders_.emplace_back(page, 1728, 2592, 90);
        else
            builders_.emplace_back(page);
        sheets_.push_back(sheet(page, number, title));
        return builders_.back();
    }
    std::vector<PageModel> pages() const {
        std::vector<PageModel> out;
        for (const PageBuilder& b : builders_)
            out.push_back(b.build());
        return out;
    }
    const std::vector<Sheet>& sheets() const { return sheets_; }
    DetectedItems detect(const PageDrawings& drawings = {}) const {
        return detectItems(pages(), sheets_, drawings);
    }

private:
    std::deque<PageBuilder> builders_; // references stay valid as sheets are added
    std::vector<Sheet> sheets_;
};

inline const Item* itemWithKey(const DetectedItems& found, const std::string& key) {
    for (const Item& item : found.items)
        if (item.key == key) return &item;
    return nullptr;
}
inline bool hasItem(const DetectedItems& found, const std::string& key) {
    return itemWithKey(found, key) != nullptr;
}
// The item would not outlive a temporary result.
const Item* itemWithKey(DetectedItems&& found, const std::string& key) = delete;

} // namespace tessary::fixture
