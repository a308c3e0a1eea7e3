// MuPDF adapter: documents, pages, text items and operator lists. Every MuPDF call runs inside
// fz_try; no C++ object with a destructor lives between fz_try and the MuPDF call it guards.
#include "pdf/document.hpp"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <cstring>
#include <string>

#include "pdf/mupdf_devices.hpp"

namespace tessary::pdf {

namespace {

void silent(void*, const char*) {}

fz_context* newContext() {
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    if (!ctx) throw PdfError("The PDF reader could not start (out of memory).");
    fz_set_warning_callback(ctx, silent, nullptr);
    fz_set_error_callback(ctx, silent, nullptr);
    return ctx;
}

bool looksLikePdf(const std::vector<unsigned char>& bytes) {
    // The header may follow a little leading junk, as readers tolerate.
    std::size_t n = std::min<std::size_t>(bytes.size(), 1024);
    static const char magic[] = "%PDF-";
    for (std::size_t i = 0; i + 5 <= n; ++i)
        if (std::memcmp(bytes.data() + i, magic, 5) == 0) return true;
    return false;
}

// A file cut short loses its closing %%EOF marker; readers would otherwise repair it silently
// and hand back a partial plan set.
bool hasEndMarker(const std::vector<unsigned char>& bytes) {
    static const std::string_view marker = "%%EOF";
    auto from = bytes.size() > 1024 ? bytes.end() - 1024 : bytes.begin();
    return std::search(from, bytes.end(), marker.begin(), marker.end()) != bytes.end();
}

} // namespace

struct Document::Impl {
    fz_context* ctx = nullptr;
    pdf_document* doc = nullptr;
    std::shared_ptr<const std::vector<unsigned char>> bytes;
    int pages = 0;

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

std::unique_ptr<Document> Document::open(std::shared_ptr<const std::vector<unsigned char>> bytes) {
    if (!bytes || !looksLikePdf(*bytes)) throw PdfError("This file is not a PDF.");
    if (!hasEndMarker(*bytes))
        throw PdfError("This PDF is incomplete (the file was cut short); save or download it again.");
    auto impl = std::make_unique<Impl>();
    impl->bytes = std::move(bytes);
    impl->ctx = newContext();
    fz_context* ctx = impl->ctx;
    pdf_document* doc = nullptr;
    fz_stream* stream = nullptr;
    int pages = 0;
    int needsPassword = 0;
    int unlocked = 0;
    bool failed = false;
    fz_var(doc);
    fz_var(stream);
    fz_var(pages);
    fz_var(needsPassword);
    fz_var(unlocked);
    fz_var(failed);
    fz_try(ctx) {
        stream = fz_open_memory(ctx, impl->bytes->data(), impl->bytes->size());
        doc = pdf_open_document_with_stream(ctx, stream);
        needsPassword = pdf_needs_password(ctx, doc);
        // An owner password alone restricts editing, not reading: the empty user password opens it.
        unlocked = !needsPassword || pdf_authenticate_password(ctx, doc, "");
        if (unlocked) pages = pdf_count_pages(ctx, doc);
    }
    fz_always(ctx) { fz_drop_stream(ctx, stream); }
    fz_catch(ctx) { failed = true; }
    impl->doc = doc;
    if (failed) throw PdfError("This PDF is damaged and could not be read.");
    if (!unlocked) throw PdfError("This PDF is protected by a password; remove the password and try again.");
    if (pages <= 0) throw PdfError("This PDF has no pages.");
    impl->pages = pages;
    return std::unique_ptr<Document>(new Document(std::move(impl)));
}

int Document::pageCount() const { return impl_->pages; }

std::unique_ptr<Page> Document::page(int index) {
    if (index < 0 || index >= impl_->pages) throw PdfError("Page number out of range.");
    fz_context* ctx = impl_->ctx;
    pdf_page* page = nullptr;
    bool failed = false;
    fz_var(page);
    fz_var(failed);
    fz_try(ctx) { page = pdf_load_page(ctx, impl_->doc, index); }
    fz_catch(ctx) { failed = true; }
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
    fz_var(box);
    fz_var(ctm);
    fz_var(rotate);
    fz_var(failed);
    fz_try(ctx) {
        pdf_page_transform(ctx, impl_->page, &box, &ctm);
        rotate = pdf_to_int(ctx, pdf_dict_get_inheritable(ctx, impl_->page->obj, PDF_NAME(Rotate)));
    }
    fz_catch(ctx) { failed = true; }
    if (failed) throw PdfError(pageError(impl_->index));
    return PageGeometry{box.x0, box.y0, box.x1, box.y1, rotate};
}

std::vector<TextItem> Page::textContent() {
    std::vector<TextItem> items;
    if (!runTextDevice(impl_->ctx, impl_->page, &items, nullptr))
        throw PdfError(pageError(impl_->index));
    return items;
}

std::size_t Page::countGlyphs() {
    std::size_t count = 0;
    if (!runTextDevice(impl_->ctx, impl_->page, nullptr, &count))
        throw PdfError(pageError(impl_->index));
    return count;
}

void Page::operators(const std::function<void(const Operation&)>& visit) {
    std::vector<Operation> ops;
    bool complete = collectOperators(impl_->ctx, impl_->doc, impl_->page, ops);
    for (const Operation& op : ops) visit(op);
    if (!complete) throw PdfError(pageError(impl_->index));
}

} // namespace tessary::pdf
