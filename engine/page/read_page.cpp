// One PDF page read into a Page model: geometry, lines, blocks and the scan judgement.
#include "common/text.hpp"
#include "page/page_model.hpp"

namespace tessary {

namespace {

// Only sparse pages can be scans; dense pages skip the operator walk entirely.
constexpr std::size_t kMaxLinesForScan = 60;

double coverageOf(pdf::PageReader& source, double width, double height) {
    ImageCoverageWalk walk(width, height);
    try {
        source.operators([&walk](const pdf::Operation& operation) { walk.visit(operation); });
    } catch (...) {
        // An unreadable operator list is judged on the images counted before it failed.
    }
    return walk.coverage();
}

} // namespace

PageModel readPage(pdf::PageReader& source, int pageIndex) {
    PageModel model;
    model.page = pageIndex;
    pdf::PageGeometry geometry = source.geometry();
    model.width = geometry.x1 - geometry.x0;
    model.height = geometry.y1 - geometry.y0;
    model.ox = geometry.x0;
    model.oy = geometry.y0;
    model.rotate = geometry.rotate;
    model.lines = buildLines(makeRuns(source.textContent()), pageIndex);
    model.blocks = buildBlocks(model.lines, pageIndex, model.blockOfLine);
    std::size_t characters = 0;
    if (model.lines.size() < kMaxLinesForScan) {
        model.imageCoverage = coverageOf(source, model.width, model.height);
        // The characters only matter on a page that may be a scan.
        for (const TextLine& line : model.lines)
            characters += codePointLength(line.text);
    }
    model.kind = judgeKind(model.imageCoverage, characters);
    return model;
}

} // namespace tessary
