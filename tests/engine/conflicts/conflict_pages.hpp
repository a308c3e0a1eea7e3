// Page models and sheets built straight from lines, for conflict tests: no PDF needed.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/text.hpp"
#include "page/page_model.hpp"
#include "result/takeoff.hpp"

namespace tessary::testing {

// Lines with the box a reader would give them (0.55 x size per character); every line is its
// own block unless `block` stacks several.
class PageBuilder {
public:
    // The index is copied to the page, its lines and its blocks, so it has to equal the page
    // number given to sheetFor() for the sheet meant for this page.
    explicit PageBuilder(int index = 0, int rotate = 0) {
        page_.page = index;
        page_.width = 2592; // 36 x 24 in
        page_.height = 1728;
        page_.rotate = rotate;
    }

    int line(const std::string& text, double x, double y, double size = 10, double angle = 0) {
        TextLine l;
        l.text = text;
        l.page = page_.page;
        l.x = x;
        l.y = y;
        l.size = size;
        l.angle = angle;
        // Counts code points, not bytes, so a sign such as ± adds one character's width; 18
        // characters at size 10 come to 99 units.
        l.w = 0.55 * size * static_cast<double>(codePointLength(text));
        Box box = runBox(x, y, l.w, size, angle);
        l.x0 = box.x0;
        l.y0 = box.y0;
        l.x1 = box.x1;
        l.y1 = box.y1;
        page_.lines.push_back(l);
        return static_cast<int>(page_.lines.size()) - 1;
    }

    // Lines stacked one size and a half apart, left-aligned, as one block.
    std::vector<int> stack(const std::vector<std::string>& texts, double x, double y,
                           double size = 10) {
        std::vector<int> indices;
        // Each next line has a smaller y and so lies lower: from y 500 at size 10 the baselines
        // are 500, 485 and 470.
        for (std::size_t i = 0; i < texts.size(); ++i)
            indices.push_back(line(texts[i], x, y - 1.5 * size * static_cast<double>(i), size));
        blocks_.push_back(indices);
        return indices;
    }

    // Works on a copy, so a builder can take more lines and be built again.
    PageModel build() const {
        PageModel page = page_;
        page.blockOfLine.assign(page.lines.size(), -1);
        // The list must hold at least one line, because the front line seeds the box that the loop
        // then widens.
        auto addBlock = [&page](const std::vector<int>& lines) {
            TextBlock block;
            block.page = page.page;
            block.lines = LineList(lines.begin(), lines.end());
            const TextLine& first = page.lines[static_cast<std::size_t>(lines.front())];
            block.x0 = first.x0;
            block.y0 = first.y0;
            block.x1 = first.x1;
            block.y1 = first.y1;
            for (int i : lines) {
                const TextLine& l = page.lines[static_cast<std::size_t>(i)];
                block.text += (block.text.empty() ? "" : " ") + l.text;
                block.x0 = std::min(block.x0, l.x0);
                block.y0 = std::min(block.y0, l.y0);
                block.x1 = std::max(block.x1, l.x1);
                block.y1 = std::max(block.y1, l.y1);
                // Has to run before the push_back below: until then the block count is the index
                // this block will get.
                page.blockOfLine[static_cast<std::size_t>(i)] =
                    static_cast<int>(page.blocks.size());
            }
            page.blocks.push_back(block);
        };
        // Stacks are added first, so their lines are already marked when the next loop looks for
        // -1. Block order therefore need not follow line order.
        for (const std::vector<int>& lines : blocks_)
            addBlock(lines);
        for (std::size_t i = 0; i < page.lines.size(); ++i)
            if (page.blockOfLine[i] < 0) addBlock({static_cast<int>(i)});
        return page;
    }

private:
    PageModel page_;
    std::vector<std::vector<int>> blocks_;
};

inline Sheet sheetFor(int page, const std::string& label,
                      std::optional<std::string> scale = std::nullopt) {
    Sheet sheet;
    sheet.page = page;
    sheet.number = label;
    sheet.label = label;
    sheet.scale = std::move(scale);
    sheet.kind = "vector";
    // 36 x 24 in matches PageBuilder's 2592 x 1728 page at 72 units to the inch.
    sheet.widthIn = 36;
    sheet.heightIn = 24;
    return sheet;
}

} // namespace tessary::testing
