// MuPDF adapter: documents, pages, text items and operator lists. Every MuPDF call runs inside
// fz_try; no C++ object with a destructor lives between fz_try and the MuPDF call it guards.
#include "pdf/document.hpp"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "pdf/mupdf_context.hpp"
#include "pdf/mupdf_devices.hpp"
#include "pdf/source_stream.hpp"

namespace tessary::pdf {

namespace {

constexpr int kMaxPageTreeDepth = 64;
// What a reading document keeps of the resources it has loaded (fonts, forms, images) for the
// pages that come after: plenty for the fonts and forms sheets share, while a scanned sheet's
// image, never used again, does not stay in memory page after page.
constexpr std::size_t kReadingStoreBytes = std::size_t{32} << 20;

// A kid that MuPDF's page lookup walks into rather than counting as a page.
bool isPageTreeNode(fz_context* ctx, pdf_obj* kid) {
    pdf_obj* type = pdf_dict_get(ctx, kid, PDF_NAME(Type));
    if (type) return pdf_name_eq(ctx, type, PDF_NAME(Pages));
    return pdf_dict_get(ctx, kid, PDF_NAME(Kids)) && !pdf_dict_get(ctx, kid, PDF_NAME(MediaBox));
}

// The pages under `node` that the file really holds, counted up to `limit`, whatever any /Count
// claims. A node met again on its own path (a cycle) or nested too deep holds none. Locals are
// plain values only: a MuPDF error may jump out of any call here.
int heldPages(fz_context* ctx, pdf_obj* node, int depth, int limit) {
    if (depth > kMaxPageTreeDepth || pdf_mark_obj(ctx, node)) return 0;
    int found = 0;
    pdf_obj* kids = pdf_dict_get(ctx, node, PDF_NAME(Kids));
    const int n = pdf_array_len(ctx, kids);
    for (int i = 0; i < n && found < limit; ++i) {
        pdf_obj* kid = pdf_array_get(ctx, kids, i);
        if (isPageTreeNode(ctx, kid)) found += heldPages(ctx, kid, depth + 1, limit - found);
        else ++found;
    }
    pdf_unmark_obj(ctx, node);
    return found;
}

// The first and last kilobyte of the file.
std::vector<unsigned char> headOf(const PdfSource& source) {
    std::vector<unsigned char> head(std::min<std::uint64_t>(source.size(), 1024));
    head.resize(source.read(0, head.data(), head.size()));
    return head;
}

std::vector<unsigned char> tailOf(const PdfSource& source) {
    const std::uint64_t size = source.size();
    std::vector<unsigned char> tail(std::min<std::uint64_t>(size, 1024));
    tail.resize(source.read(size - tail.size(), tail.data(), tail.size()));
    return tail;
}

bool looksLikePdf(const PdfSource& source) {
    // The header may follow a little leading junk, as readers tolerate.
    const std::vector<unsigned char> head = headOf(source);
    static const std::string_view magic = "%PDF-";
    return std::search(head.begin(), head.end(), magic.begin(), magic.end()) != head.end();
}

// A file cut short loses its closing %%EOF marker; readers would otherwise repair it silently
// and hand back a partial plan set.
bool hasEndMarker(const PdfSource& source) {
    const std::vector<unsigned char> tail = tailOf(source);
    static const std::string_view marker = "%%EOF";
    return std::search(tail.begin(), tail.end(), marker.begin(), marker.end()) != tail.end();
}

} // namespace

struct Document::Impl {
    std::unique_ptr<MemoryBudget> budget = std::make_unique<MemoryBudget>();
    fz_context* ctx = nullptr;
    pdf_document* doc = nullptr;
    PdfSource source;
    int pages = 0;
    int claimedPages = 0;

    ~Impl() {
        if (ctx) {
            pdf_drop_document(ctx, doc);
            fz_drop_context(ctx);
        }
    }
};

struct Page::Impl {
    fz_context* ctx = nullptr;
    pdf_document* doc = nullptr;
    pdf_page* page = nullptr;
    int index = 0;

    ~Impl() {
        if (ctx) fz_drop_page(ctx, &page->super);
    }
};

Document::Document(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Document::~Document() = default;

std::unique_ptr<Document> Document::open(PdfSource source) {
    if (!source || !looksLikePdf(source)) throw PdfError("This file is not a PDF.");
    if (!hasEndMarker(source))
        throw PdfError("This PDF is incomplete (the file was cut short); save or download it again.");
    auto impl = std::make_unique<Impl>();
    impl->source = std::move(source);
    impl->ctx = newContext(*impl->budget, nullptr, kReadingStoreBytes);
    fz_context* ctx = impl->ctx;
    pdf_document* doc = nullptr;
    fz_stream* stream = nullptr;
    int claimed = 0;
    int held = 0;
    int needsPassword = 0;
    int unlocked = 0;
    bool failed = false;
    bool outOfMemory = false;
    fz_var(doc);
    fz_var(stream);
    fz_var(claimed);
    fz_var(held);
    fz_var(needsPassword);
    fz_var(unlocked);
    fz_var(failed);
    fz_var(outOfMemory);
    fz_try(ctx) {
        stream = openSourceStream(ctx, impl->source);
        doc = pdf_open_document_with_stream(ctx, stream);
        needsPassword = pdf_needs_password(ctx, doc);
        // An owner password alone restricts editing, not reading: the empty user password opens it.
        unlocked = !needsPassword || pdf_authenticate_password(ctx, doc, "");
        if (unlocked) {
            claimed = pdf_count_pages(ctx, doc);
            // Nothing is sized by the claim: only the pages the tree really holds are read.
            if (claimed > 0)
                held = heldPages(ctx, pdf_dict_getp(ctx, pdf_trailer(ctx, doc), "Root/Pages"), 0,
                                 claimed);
        }
    }
    fz_always(ctx) { fz_drop_stream(ctx, stream); }
    fz_catch(ctx) {
        failed = true;
        outOfMemory = caughtOutOfMemory(ctx);
    }
    impl->doc = doc;
    if (outOfMemory) throw std::bad_alloc();
    if (failed) throw PdfError("This PDF is damaged and could not be read.");
    if (!unlocked) throw PdfError("This PDF is protected by a password; remove the password and try again.");
    if (held <= 0) throw PdfError("This PDF has no pages.");
    impl->pages = held;
    impl->claimedPages = claimed;
    return std::unique_ptr<Document>(new Document(std::move(impl)));
}

int Document::pageCount() const { return impl_->pages; }

int Document::claimedPageCount() const { return impl_->claimedPages; }

std::unique_ptr<Page> Document::page(int index) {
    if (index < 0 || index >= impl_->pages) throw PdfError("Page number out of range.");
    fz_context* ctx = impl_->ctx;
    pdf_page* page = nullptr;
    bool failed = false;
    bool outOfMemory = false;
    fz_var(page);
    fz_var(failed);
    fz_var(outOfMemory);
    fz_try(ctx) { page = pdf_load_page(ctx, impl_->doc, index); }
    fz_catch(ctx) {
        failed = true;
        outOfMemory = caughtOutOfMemory(ctx);
    }
    if (outOfMemory) throw std::bad_alloc();
    if (failed || !page)
        throw PdfError("Page " + std::to_string(index + 1) + " of this PDF is damaged and could not be read.");
    auto impl = std::make_unique<Page::Impl>();
    impl->ctx = ctx;
    impl->doc = impl_->doc;
    impl->page = page;
    impl->index = index;
    return std::make_unique<Page>(std::move(impl));
}

Page::Page(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Page::~Page() = default;

namespace {

std::string pageError(int index) {
    return "Page " + std::to_string(index + 1) + " of this PDF is damaged and could not be read.";
}

} // namespace

PageGeometry Page::geometry() {
    fz_context* ctx = impl_->ctx;
    fz_rect box{};
    fz_matrix ctm{};
    int rotate = 0;
    bool failed = false;
    bool outOfMemory = false;
    fz_var(box);
    fz_var(ctm);
    fz_var(rotate);
    fz_var(failed);
    fz_var(outOfMemory);
    fz_try(ctx) {
        pdf_page_transform(ctx, impl_->page, &box, &ctm);
        rotate = pdf_to_int(ctx, pdf_dict_get_inheritable(ctx, impl_->page->obj, PDF_NAME(Rotate)));
    }
    fz_catch(ctx) {
        failed = true;
        outOfMemory = caughtOutOfMemory(ctx);
    }
    if (outOfMemory) throw std::bad_alloc();
    if (failed) throw PdfError(pageError(impl_->index));
    return PageGeometry{box.x0, box.y0, box.x1, box.y1, rotate};
}

std::vector<TextItem> Page::textContent() {
    // Room for as many items as this thread's previous page held, so a dense page's list is
    // not grown (and copied) step by step.
    thread_local std::size_t lastCount = 0;
    std::vector<TextItem> items;
    items.reserve(lastCount);
    if (!runTextDevice(impl_->ctx, impl_->page, &items, nullptr))
        throw PdfError(pageError(impl_->index));
    lastCount = items.size();
    return items;
}

std::size_t Page::countGlyphs() {
    std::size_t count = 0;
    if (!runTextDevice(impl_->ctx, impl_->page, nullptr, &count))
        throw PdfError(pageError(impl_->index));
    return count;
}

void Page::operators(const std::function<void(const Operation&)>& visit) {
    if (!streamOperators(impl_->ctx, impl_->doc, impl_->page, visit))
        throw PdfError(pageError(impl_->index));
}

} // namespace tessary::pdf
