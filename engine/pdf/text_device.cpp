// A MuPDF device that turns shown glyphs into text items: a run of glyphs in one span, each
// starting where the previous glyph's advance (the width the PDF states for it) ended, is one
// item; a jump starts a new one.
#include <cmath>
#include <new>
#include <string>

#include "pdf/mupdf_context.hpp"
#include "pdf/mupdf_devices.hpp"

namespace tessary::pdf {

namespace {

struct TextDevice {
    fz_device super;
    std::vector<TextItem>* items;
    std::size_t* count;
    fz_text* last;  // held so a text shown twice (fill then stroke or clip) is read once
    bool outOfMemory;  // our own allocation failed while building items
};

// Text leaves the reader as valid UTF-8: a code that is not a Unicode scalar value (a lone
// surrogate from a broken ToUnicode map, or beyond U+10FFFF) becomes U+FFFD, as a browser's
// text decoder does; control characters become spaces.
void appendUtf8(std::string& s, int ucs) {
    if (ucs >= 0x20 && ucs < 0x7F) {
        s.push_back(static_cast<char>(ucs));
        return;
    }
    if (ucs < 0) return;
    if (ucs < 0x20 || ucs == 0x7F) ucs = ' ';
    if ((ucs >= 0xD800 && ucs <= 0xDFFF) || ucs > 0x10FFFF) ucs = 0xFFFD;
    char buf[8];
    int n = fz_runetochar(buf, ucs);
    s.append(buf, static_cast<std::size_t>(n));
}

// The glyph's advance in text space as the PDF states it (/Widths or /W, which MuPDF keeps per
// glyph in 1/1000 em): a font that is not embedded is drawn with substitute outlines whose own
// advances differ. Fonts without such a table, and vertical text, use the outline's advance
// (0 when the font cannot say; the error stays inside).
float advanceOf(fz_context* ctx, fz_font* font, int gid, int wmode) {
    if (!wmode && font->width_table) {
        int w = gid >= 0 && gid < font->width_count ? font->width_table[gid] : font->width_default;
        return static_cast<float>(w < 0 ? font->width_default : w) / 1000.0f;
    }
    float adv = 0;
    fz_var(adv);
    fz_try(ctx) { adv = fz_advance_glyph(ctx, font, gid, wmode); }
    fz_catch(ctx) { adv = 0; }
    return adv;
}

struct Builder {
    std::vector<TextItem>& out;
    bool open = false;
    TextItem item;
    double startX = 0, startY = 0;
    double nextX = 0, nextY = 0;
    double size = 0;

    void close() {
        if (!open) return;
        item.width = std::hypot(nextX - startX, nextY - startY);
        out.push_back(std::move(item));
        item.str.clear();  // every other field is set again when the next item opens
        open = false;
    }
};

void readText(fz_context* ctx, TextDevice* dev, const fz_text* text, fz_matrix ctm) {
    if (text == dev->last) return;
    fz_drop_text(ctx, dev->last);
    dev->last = fz_keep_text(ctx, text);
    if (!dev->items) {
        for (const fz_text_span* span = text->head; span; span = span->next)
            *dev->count += static_cast<std::size_t>(span->len);
        return;
    }
    Builder b{*dev->items};
    for (const fz_text_span* span = text->head; span; span = span->next) {
        fz_matrix m = fz_concat(span->trm, ctm);
        double size = std::hypot(m.c, m.d);
        if (size == 0) size = std::hypot(m.a, m.b);
        double tolerance = 0.1 * (size > 0 ? size : 1);
        for (int i = 0; i < span->len; ++i) {
            const fz_text_item& g = span->items[i];
            if (g.gid < 0) {
                // Further characters of one glyph (a ligature): text only.
                if (b.open) appendUtf8(b.item.str, g.ucs);
                continue;
            }
            fz_point p = fz_transform_point_xy(g.x, g.y, ctm);
            float adv = advanceOf(ctx, span->font, g.gid, span->wmode);
            double ax = span->wmode ? -adv * m.c : adv * m.a;
            double ay = span->wmode ? -adv * m.d : adv * m.b;
            bool continues = b.open && std::hypot(p.x - b.nextX, p.y - b.nextY) <= tolerance;
            if (!continues) {
                b.close();
                b.open = true;
                b.item.matrix = {m.a, m.b, m.c, m.d, p.x, p.y};
                b.item.height = size;
                b.startX = p.x;
                b.startY = p.y;
            }
            appendUtf8(b.item.str, g.ucs);
            b.nextX = p.x + ax;
            b.nextY = p.y + ay;
        }
        b.close();
    }
}

void guarded(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm) {
    auto* self = reinterpret_cast<TextDevice*>(dev);
    try {
        readText(ctx, self, text, ctm);
    } catch (const std::bad_alloc&) {
        self->outOfMemory = true;
    }
}

void fillText(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm, fz_colorspace*,
              const float*, float, fz_color_params) {
    guarded(ctx, dev, text, ctm);
}
void strokeText(fz_context* ctx, fz_device* dev, const fz_text* text, const fz_stroke_state*,
                fz_matrix ctm, fz_colorspace*, const float*, float, fz_color_params) {
    guarded(ctx, dev, text, ctm);
}
void clipText(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm, fz_rect) {
    guarded(ctx, dev, text, ctm);
}
void clipStrokeText(fz_context* ctx, fz_device* dev, const fz_text* text, const fz_stroke_state*,
                    fz_matrix ctm, fz_rect) {
    guarded(ctx, dev, text, ctm);
}
void ignoreText(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm) {
    guarded(ctx, dev, text, ctm);
}
void dropDevice(fz_context* ctx, fz_device* dev) {
    auto* self = reinterpret_cast<TextDevice*>(dev);
    fz_drop_text(ctx, self->last);
    self->last = nullptr;
}

} // namespace

bool runTextDevice(fz_context* ctx, pdf_page* page, std::vector<TextItem>* items,
                   std::size_t* count) {
    TextDevice* dev = nullptr;
    bool ok = true;
    bool outOfMemory = false;
    fz_var(dev);
    fz_var(ok);
    fz_var(outOfMemory);
    fz_try(ctx) {
        dev = fz_new_derived_device(ctx, TextDevice);
        dev->items = items;
        dev->count = count;
        dev->last = nullptr;
        dev->outOfMemory = false;
        dev->super.fill_text = fillText;
        dev->super.stroke_text = strokeText;
        dev->super.clip_text = clipText;
        dev->super.clip_stroke_text = clipStrokeText;
        dev->super.ignore_text = ignoreText;
        dev->super.drop_device = dropDevice;
        fz_rect box;
        fz_matrix pageCtm;
        pdf_page_transform(ctx, page, &box, &pageCtm);
        // Undo the page transform so glyphs arrive in the page's own unrotated space, y upward.
        if (items)
            runPageText(ctx, page, &dev->super, fz_invert_matrix(pageCtm));
        else
            pdf_run_page_contents(ctx, page, &dev->super, fz_invert_matrix(pageCtm), nullptr);
        fz_close_device(ctx, &dev->super);
        outOfMemory = dev->outOfMemory;
    }
    fz_always(ctx) { fz_drop_device(ctx, reinterpret_cast<fz_device*>(dev)); }
    fz_catch(ctx) {
        ok = false;
        outOfMemory = caughtOutOfMemory(ctx);
    }
    if (outOfMemory) throw std::bad_alloc();
    return ok;
}

} // namespace tessary::pdf
