// Every MuPDF call runs inside fz_try; no C++ object with a destructor lives between fz_try and
// the MuPDF call it guards.
#include "pdf/clean_copy.hpp"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <new>

#include "pdf/document.hpp"
#include "pdf/mupdf_context.hpp"
#include "pdf/source_stream.hpp"

namespace tessary::pdf {

namespace {

struct Context {
    MemoryBudget budget;
    fz_context* ctx = newContext(budget);
    ~Context() { fz_drop_context(ctx); }
};

// What a page takes from the nodes above it, copied onto the page itself before the page
// leaves them.
void keepInherited(fz_context* ctx, pdf_obj* page) {
    pdf_obj* const keys[] = {PDF_NAME(Resources), PDF_NAME(MediaBox), PDF_NAME(CropBox),
                             PDF_NAME(Rotate)};
    for (pdf_obj* key : keys) {
        if (pdf_dict_get(ctx, page, key)) continue;
        pdf_obj* value = pdf_dict_get_inheritable(ctx, page, key);
        if (value) pdf_dict_put(ctx, page, key, value);
    }
}

// The `pages` pages the reader finds, in its order, as the kids of the page tree's root. A
// page listed twice becomes two pages; a kid that is no dictionary (read as an empty page)
// becomes an empty page. Pages made here stay direct objects, which the PDF writer numbers
// itself: a number taken here could be one a dangling reference elsewhere in a damaged file
// still names.
void flattenPageTree(fz_context* ctx, pdf_document* doc, int pages) {
    pdf_obj* root = pdf_dict_getp(ctx, pdf_trailer(ctx, doc), "Root/Pages");
    pdf_obj* kids = pdf_new_array(ctx, doc, pages);
    pdf_obj* page = nullptr; // a page this function holds a reference to
    fz_var(page);
    fz_try(ctx) {
        for (int i = 0; i < pages; ++i) {
            pdf_obj* found = pdf_lookup_page_obj(ctx, doc, i);
            if (pdf_is_dict(ctx, found)) keepInherited(ctx, found);
            pdf_array_push(ctx, kids, found);
        }
        // Marked pages are taken: a page met again, or the root itself, is copied.
        pdf_mark_obj(ctx, root);
        for (int i = 0; i < pages; ++i) {
            pdf_obj* listed = pdf_array_get(ctx, kids, i);
            if (!pdf_is_dict(ctx, listed))
                page = pdf_new_dict(ctx, doc, 3);
            else if (pdf_mark_obj(ctx, listed))
                page = pdf_copy_dict(ctx, listed);
            else
                page = pdf_keep_obj(ctx, listed);
            pdf_dict_put(ctx, page, PDF_NAME(Type), PDF_NAME(Page));
            pdf_dict_put(ctx, page, PDF_NAME(Parent), root);
            pdf_dict_del(ctx, page, PDF_NAME(Kids));
            pdf_dict_del(ctx, page, PDF_NAME(Count));
            pdf_array_put(ctx, kids, i, page);
            pdf_drop_obj(ctx, page);
            page = nullptr;
        }
        for (int i = 0; i < pages; ++i)
            pdf_unmark_obj(ctx, pdf_array_get(ctx, kids, i));
        pdf_unmark_obj(ctx, root);
        pdf_dict_put(ctx, root, PDF_NAME(Type), PDF_NAME(Pages));
        pdf_dict_del(ctx, root, PDF_NAME(Parent));
        pdf_dict_put(ctx, root, PDF_NAME(Kids), kids);
        pdf_dict_put_int(ctx, root, PDF_NAME(Count), pages);
    }
    fz_always(ctx) {
        pdf_drop_obj(ctx, page);
        pdf_drop_obj(ctx, kids);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
}

} // namespace

std::vector<unsigned char> cleanCopy(const PdfSource& source) {
    // The reader's own rules decide what is readable and how many pages it holds.
    const int pages = Document::open(source)->pageCount();
    Context context;
    fz_context* ctx = context.ctx;
    pdf_document* doc = nullptr;
    fz_stream* stream = nullptr;
    fz_buffer* buffer = nullptr;
    fz_output* out = nullptr;
    bool failed = false;
    bool outOfMemory = false;
    fz_var(doc);
    fz_var(stream);
    fz_var(buffer);
    fz_var(out);
    fz_var(failed);
    fz_var(outOfMemory);
    fz_try(ctx) {
        stream = openSourceStream(ctx, source);
        doc = pdf_open_document_with_stream(ctx, stream);
        if (pdf_needs_password(ctx, doc)) pdf_authenticate_password(ctx, doc, "");
        flattenPageTree(ctx, doc, pages);
        pdf_write_options options = pdf_default_write_options;
        options.do_garbage = 2; // drop what nothing refers to any more, number the rest from 1
        options.do_encrypt = PDF_ENCRYPT_NONE;
        buffer = fz_new_buffer(ctx, source.size() + 4096);
        out = fz_new_output_with_buffer(ctx, buffer);
        pdf_write_document(ctx, doc, out, &options);
        fz_close_output(ctx, out);
    }
    fz_always(ctx) {
        fz_drop_output(ctx, out);
        pdf_drop_document(ctx, doc);
        fz_drop_stream(ctx, stream);
    }
    fz_catch(ctx) {
        failed = true;
        outOfMemory = caughtOutOfMemory(ctx);
    }
    struct BufferHolder {
        fz_context* ctx;
        fz_buffer* buffer;
        ~BufferHolder() { fz_drop_buffer(ctx, buffer); }
    } holder{ctx, buffer};
    if (outOfMemory) throw std::bad_alloc();
    if (failed) throw PdfError("This PDF is damaged and could not be read.");
    unsigned char* data = nullptr;
    const std::size_t size = fz_buffer_storage(ctx, buffer, &data);
    return {data, data + size};
}

} // namespace tessary::pdf
