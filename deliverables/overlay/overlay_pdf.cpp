#include "deliverables/overlay/overlay_pdf.hpp"

#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <stdexcept>

#include "deliverables/overlay/page_marks.hpp"
#include "deliverables/overlay/sheet_marks.hpp"
#include "deliverables/pdfkit/brand_fonts.hpp"
#include "deliverables/pdfkit/pdf_document.hpp"
#include "result/index_page_count.hpp"

namespace tessary {

using namespace pdfkit;
using namespace overlay;

namespace {

std::vector<unsigned char> markUp(QPDF& pdf, const TakeoffResult& result, const BrandAssets& assets,
                                  const OverlayPageCallback& onPage, std::chrono::system_clock::time_point now,
                                  std::size_t sizeHint) {
    QPDFPageDocumentHelper document(pdf);
    document.pushInheritedAttributesToPage();
    const std::unique_ptr<BrandFontSet> fonts = embedBrandFonts(pdf, assets);
    const int indexPages = indexPageCount(result);

    const std::vector<QPDFPageObjectHelper> pages = document.getAllPages();
    const int pageCount = static_cast<int>(pages.size());
    const std::vector<PageMarks> marks = groupMarksByPage(result, pageCount);
    for (int p = 0; p < pageCount; ++p) {
        if (onPage) onPage(p + 1, pageCount);
        const std::size_t at = std::size_t(p);
        QPDFPageObjectHelper page = pages[at];
        const PageGeometry geometry = readPageGeometry(page);
        const double u = sheetUnit(geometry);
        PageCanvas canvas(page);
        markItems(canvas, *fonts, marks[at].items, geometry.rotation, u);
        markConflicts(canvas, *fonts, marks[at].conflicts, geometry.rotation, u);
        const Sheet* sheet = at < result.sheets.size() ? &result.sheets[at] : nullptr;
        addSheetBand(page, geometry, canvas, *fonts, marks[at],
                     {sheet, p, pageCount, indexPages, result.planSet.name});
        canvas.finish();
    }

    insertIndexPages(pdf, *fonts, result, indexPages, now);
    setOverlayInformation(pdf, result, now);
    fonts->writeSubsets();
    return savePdf(pdf, "Overlay.pdf", sizeHint);
}

} // namespace

std::vector<unsigned char> writeOverlayPdf(const std::vector<unsigned char>& planSet,
                                           const TakeoffResult& result, const BrandAssets& assets,
                                           const OverlayPageCallback& onPage,
                                           std::chrono::system_clock::time_point now) {
    std::unique_ptr<QPDF> pdf = openPdfTolerantly(planSet);
    // The library reports damage it meets while the pages are changed with its own exception types.
    try {
        // The overlay is the plan set plus its marks, a few per cent more.
        return markUp(*pdf, result, assets, onPage, now, planSet.size() + planSet.size() / 8 + (1 << 20));
    } catch (const QPDFExc&) {
        throw std::runtime_error(
            "The plan set could not be marked up: part of the PDF is damaged.");
    } catch (const std::logic_error&) {
        throw std::runtime_error(
            "The plan set could not be marked up: part of the PDF is damaged.");
    }
}

} // namespace tessary
