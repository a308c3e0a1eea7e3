// Small Page models and Sheet records for detector tests: text placed at (x, y) with a size,
// each line its own block unless grouped.
#pragma once

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "common/text.hpp"
#include "detect/detect_items.hpp"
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
    PageBuilder& add(const std::string& number, const std::string& title) {
        int page = static_cast<int>(builders_.size());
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
    DetectedItems detect() const { return detectItems(pages(), sheets_); }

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
