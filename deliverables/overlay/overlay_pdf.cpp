#include "deliverables/overlay/overlay_pdf.hpp"

#include <qpdf/QPDFPageDocumentHelper.hh>

#include <functional>
#include <new>
#include <optional>
#include <stdexcept>

#include "deliverables/overlay/page_marks.hpp"
#include "deliverables/overlay/sheet_marks.hpp"
#include "deliverables/pdfkit/brand_fonts.hpp"
#include "deliverables/pdfkit/kit_error.hpp"
#include "deliverables/pdfkit/pdf_document.hpp"
#include "pdf/clean_copy.hpp"
#include "pdf/document.hpp"
#include "result/index_page_count.hpp"

namespace tessary {

using namespace pdfkit;
using namespace overlay;

namespace {

constexpr const char* kDamaged = "The plan set could not be marked up: part of the PDF is damaged.";

// The PDF library finds other pages in the file than the engine reads from it, or pages it
// cannot read as pages at all (a lost object, a number where a page should be).
struct PagesNotAsRead : std::exception {};

struct MarkUp {
    const TakeoffResult& result;
    const BrandAssets& assets;
    const OverlayPageCallback& onPage;
    std::chrono::system_clock::time_point now;
    std::optional<int> readerPages; // what the engine reads from the plan set, when it reads it
};

// Writes the marked-up document where the caller wants it.
using SaveOverlay = std::function<void(QPDF&)>;

void markUp(QPDF& pdf, const MarkUp& job, const SaveOverlay& save) {
    const TakeoffResult& result = job.result;
    QPDFPageDocumentHelper document(pdf);
    document.pushInheritedAttributesToPage();
    const std::unique_ptr<BrandFontSet> fonts = embedBrandFonts(pdf, job.assets);
    const int indexPages = indexPageCount(result);

    const std::vector<QPDFPageObjectHelper> pages = document.getAllPages();
    const int pageCount = static_cast<int>(pages.size());
    if (job.readerPages && *job.readerPages != pageCount) throw PagesNotAsRead();
    for (QPDFPageObjectHelper page : pages)
        if (!page.getObjectHandle().isDictionary()) throw PagesNotAsRead();

    const std::vector<PageMarks> marks = groupMarksByPage(result, pageCount);
    for (int p = 0; p < pageCount; ++p) {
        if (job.onPage) job.onPage(p + 1, pageCount);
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

    labelIndexPages(pdf, indexPages, pageCount);
    insertIndexPages(pdf, *fonts, result, indexPages, job.now);
    setOverlayInformation(pdf, result, job.now);
    fonts->writeSubsets();
    save(pdf);
}

void markUpSource(const pdf::PdfSource& planSet, const MarkUp& job, const SaveOverlay& save) {
    std::unique_ptr<QPDF> pdf = openPdfTolerantly(planSet);
    markUp(*pdf, job, save);
}

// The plan-set bytes as the engine's reader takes them, shared without a copy for the call.
std::shared_ptr<const std::vector<unsigned char>> lent(const std::vector<unsigned char>& bytes) {
    return {std::shared_ptr<const void>(), &bytes};
}

std::optional<int> readerPageCount(const pdf::PdfSource& planSet) {
    try {
        return pdf::Document::open(planSet)->pageCount();
    } catch (const pdf::PdfError&) {
        return std::nullopt;
    }
}

// A failed mark-up as one plain sentence: our own sentences and running out of memory pass as
// they are; whatever the PDF library threw about the file becomes kDamaged.
[[noreturn]] void rethrowPlain(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const KitError&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        throw std::runtime_error(kDamaged);
    }
}

// The mark-up of the plan set as it is or, when the library cannot take the file as it is or
// finds other pages in it than the engine read, of the engine's own clean copy, which holds
// exactly the pages it read.
void writeOverlay(const pdf::PdfSource& planSet, const MarkUp& job, const SaveOverlay& save) {
    std::exception_ptr failure;
    try {
        markUpSource(planSet, job, save);
        return;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!job.readerPages) rethrowPlain(failure);
    try {
        const auto copy = std::make_shared<const std::vector<unsigned char>>(pdf::cleanCopy(planSet));
        markUpSource(copy, job, save);
    } catch (...) {
        rethrowPlain(std::current_exception());
    }
}

} // namespace

std::vector<unsigned char> writeOverlayPdf(const std::vector<unsigned char>& planSet,
                                           const TakeoffResult& result, const BrandAssets& assets,
                                           const OverlayPageCallback& onPage,
                                           std::chrono::system_clock::time_point now) {
    const pdf::PdfSource source = lent(planSet);
    // The overlay is the plan set plus its marks, a few per cent more.
    const std::size_t sizeHint = planSet.size() + planSet.size() / 8 + (1 << 20);
    std::vector<unsigned char> overlay;
    writeOverlay(source, {result, assets, onPage, now, readerPageCount(source)},
                 [&](QPDF& pdf) { overlay = savePdf(pdf, "Overlay.pdf", sizeHint); });
    return overlay;
}

void writeOverlayPdfFile(const pdf::PdfSource& planSet, const TakeoffResult& result,
                         const BrandAssets& assets, const std::filesystem::path& target,
                         const OverlayPageCallback& onPage,
                         std::chrono::system_clock::time_point now) {
    writeOverlay(planSet, {result, assets, onPage, now, readerPageCount(planSet)},
                 [&](QPDF& pdf) { savePdfToFile(pdf, "Overlay.pdf", target); });
}

} // namespace tessary
