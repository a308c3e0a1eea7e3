/*
 * Builds its lookups once, in the constructor, then answers by one of two keys: a position p in
 * the page list, or the page's own index, which may differ from it. The per-page vectors run
 * parallel to the page list, so one p addresses them all. Pages are held by reference, while their
 * sheet records are copied.
 */
#include "detect/detection_context.hpp"

#include <fmt/format.h>

#include "sheets/sheet_index.hpp"

namespace tessary {

namespace {

// The sheet record of a page the index has none for: no number, no title, "Page {n}".
Sheet standInSheet(int pageIndex) {
    Sheet sheet;
    sheet.page = pageIndex;
    sheet.label = fmt::format("Page {}", pageIndex + 1);
    return sheet;
}

} // namespace

DetectionContext::DetectionContext(const std::vector<PageModel>& pages,
                                   const std::vector<Sheet>& sheets)
    : pages_(pages), sheets_(sheets), filters_(pages), families_(sheetFamilies(sheets)) {
    std::unordered_map<int, const Sheet*> byPage;
    // The first sheet record of a page wins; later ones are ignored.
    for (const Sheet& sheet : sheets)
        byPage.try_emplace(sheet.page, &sheet);
    sheetOfPage_.reserve(pages.size());
    linesByOrigin_.reserve(pages.size());
    for (const PageModel& page : pages) {
        // The size before the push below is this page's position: pages indexed 4 and 7 get 0 and
        // 1.
        positionOfPage_.try_emplace(page.page, sheetOfPage_.size());
        auto it = byPage.find(page.page);
        sheetOfPage_.push_back(it != byPage.end() ? *it->second : standInSheet(page.page));
        std::vector<double> ys, xs;
        ys.reserve(page.lines.size());
        xs.reserve(page.lines.size());
        for (const TextLine& line : page.lines) {
            ys.push_back(line.y);
            xs.push_back(line.x);
        }
        linesByOrigin_.emplace_back(ys, xs);
    }
}

const Sheet* DetectionContext::sheetOfPage(int pageIndex) const {
    auto it = positionOfPage_.find(pageIndex);
    return it == positionOfPage_.end() ? nullptr : &sheetOfPage_[it->second];
}

const TextBlock* DetectionContext::blockOf(std::size_t p, std::size_t i) const {
    const PageModel& page = pages_[p];
    if (i >= page.blockOfLine.size()) return nullptr;
    int b = page.blockOfLine[i];
    // A negative or out-of-range entry counts as no block.
    if (b < 0 || static_cast<std::size_t>(b) >= page.blocks.size()) return nullptr;
    return &page.blocks[static_cast<std::size_t>(b)];
}

const std::string& DetectionContext::blockTextOf(std::size_t p, std::size_t i) const {
    const TextBlock* block = blockOf(p, i);
    // Without a block, i must be a valid line index, since this access is unchecked.
    return block ? block->text : pages_[p].lines[i].text;
}

} // namespace tessary
