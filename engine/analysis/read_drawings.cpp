#include "analysis/read_drawings.hpp"

#include <new>

#include "detect/drawn_readings.hpp"
#include "pdf/document.hpp"

namespace tessary {

namespace {

PageDrawing drawingOf(pdf::Document& doc, int index) {
    PolylineReader reader(kDrawingPolylineLimit);
    try {
        doc.page(index)->operators([&reader](const pdf::Operation& op) { reader.add(op); });
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        // What was drawn before the damage is kept, as the scan judgement keeps it.
    }
    return pageDrawing(index, reader.finish());
}

} // namespace

PageDrawings
readDrawingsDetectionNeeds(const pdf::PdfSource& bytes,
                           const std::vector<PageModel>& pages) {
    PageDrawings drawings;
    std::unique_ptr<pdf::Document> doc;
    for (std::vector<int> wanted = pagesToDraw(pages, drawings); !wanted.empty();
         wanted = pagesToDraw(pages, drawings)) {
        if (!doc) doc = pdf::Document::open(bytes);
        for (int index : wanted)
            drawings[index] = drawingOf(*doc, index);
    }
    return drawings;
}

} // namespace tessary
