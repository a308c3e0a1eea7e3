// A page's content run for its text alone. MuPDF's interpreter passes over an operator that has
// no handler, and for images and shadings without one it does not even load them: paths are
// neither built nor measured, pictures neither decoded nor placed. A tiling pattern or a soft
// mask runs content of its own (which may hold text) when something is painted with it, so once
// a page sets either, the left-out handlers come back for the rest of the page.
#include "pdf/mupdf_devices.hpp"

namespace tessary::pdf {

namespace {

template <auto... Fields> struct HandlerSet {
    static void clear(pdf_processor& proc) { ((proc.*Fields = nullptr), ...); }
    static void copy(pdf_processor& to, const pdf_processor& from) {
        ((to.*Fields = from.*Fields), ...);
    }
};

using PaintingHandlers = HandlerSet<
    &pdf_processor::op_m, &pdf_processor::op_l, &pdf_processor::op_c, &pdf_processor::op_v,
    &pdf_processor::op_y, &pdf_processor::op_h, &pdf_processor::op_re, &pdf_processor::op_S,
    &pdf_processor::op_s, &pdf_processor::op_F, &pdf_processor::op_f, &pdf_processor::op_fstar,
    &pdf_processor::op_B, &pdf_processor::op_Bstar, &pdf_processor::op_b, &pdf_processor::op_bstar,
    &pdf_processor::op_n, &pdf_processor::op_W, &pdf_processor::op_Wstar, &pdf_processor::op_BI,
    &pdf_processor::op_sh, &pdf_processor::op_Do_image>;
using ContentSourceHandlers =
    HandlerSet<&pdf_processor::op_sc_pattern, &pdf_processor::op_SC_pattern,
               &pdf_processor::op_gs_SMask>;

// The run processor's own handlers, to put back. Each thread runs one page at a time.
thread_local pdf_processor fullHandlers;

void restoreFullRun(pdf_processor* proc) {
    PaintingHandlers::copy(*proc, fullHandlers);
    ContentSourceHandlers::copy(*proc, fullHandlers);
}

void setFillPattern(fz_context* ctx, pdf_processor* proc, const char* name, pdf_pattern* pattern,
                    int n, float* color) {
    restoreFullRun(proc);
    fullHandlers.op_sc_pattern(ctx, proc, name, pattern, n, color);
}

void setStrokePattern(fz_context* ctx, pdf_processor* proc, const char* name, pdf_pattern* pattern,
                      int n, float* color) {
    restoreFullRun(proc);
    fullHandlers.op_SC_pattern(ctx, proc, name, pattern, n, color);
}

void setSoftMask(fz_context* ctx, pdf_processor* proc, pdf_obj* mask, pdf_obj* resources,
                 float* backdrop, int luminosity) {
    if (mask) restoreFullRun(proc);
    fullHandlers.op_gs_SMask(ctx, proc, mask, resources, backdrop, luminosity);
}

} // namespace

void runPageText(fz_context* ctx, pdf_page* page, fz_device* dev, fz_matrix ctm) {
    pdf_processor* proc = nullptr;
    fz_default_colorspaces* defaultColorspaces = nullptr;
    fz_var(proc);
    fz_var(defaultColorspaces);
    fz_try(ctx) {
        defaultColorspaces = pdf_load_default_colorspaces(ctx, page->doc, page);
        if (defaultColorspaces) fz_set_default_colorspaces(ctx, dev, defaultColorspaces);
        fz_rect mediabox;
        fz_matrix pageCtm;
        pdf_page_transform(ctx, page, &mediabox, &pageCtm);
        proc = pdf_new_run_processor(ctx, dev, fz_concat(pageCtm, ctm), "View", nullptr,
                                     defaultColorspaces, nullptr);
        fullHandlers = *proc;
        PaintingHandlers::clear(*proc);
        proc->op_sc_pattern = setFillPattern;
        proc->op_SC_pattern = setStrokePattern;
        proc->op_gs_SMask = setSoftMask;
        pdf_process_contents(ctx, proc, page->doc, pdf_page_resources(ctx, page),
                             pdf_page_contents(ctx, page), nullptr);
        pdf_close_processor(ctx, proc);
    }
    fz_always(ctx) {
        pdf_drop_processor(ctx, proc);
        fz_drop_default_colorspaces(ctx, defaultColorspaces);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
}

} // namespace tessary::pdf
