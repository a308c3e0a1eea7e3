/*
 * Collects drawing for one page in content_ and adds it to the page only in finish, while
 * resources are registered on the page as soon as a drawing call needs them. Each shape, text and
 * image sits between its own save and restore, so no colour, dash or opacity leaks into the next.
 * Call finish once, after the last drawing call: a second call would add the same content again.
 */
#include "deliverables/pdfkit/page_canvas.hpp"

#include <fmt/format.h>

#include <cmath>

namespace tessary::pdfkit {
namespace {

// Control-point distance that makes four Bézier curves a close circle.
constexpr double kCircleKappa = 0.5522847498;

// The parent gets a copy because the existing dictionary may be shared with other pages, which
// would otherwise receive this page's new names too.
QPDFObjectHandle privateDictionary(QPDFObjectHandle parent, const char* key) {
    QPDFObjectHandle existing = parent.getKey(key);
    QPDFObjectHandle copy =
        existing.isDictionary() ? existing.shallowCopy() : QPDFObjectHandle::newDictionary();
    parent.replaceKey(key, copy);
    return copy;
}

} // namespace

// Turns counter-clockwise about the origin of the drawn item, with y pointing up, and then moves
// that origin to (x, y).
Matrix rotationAt(double angle, double x, double y) {
    const double turns = angle / 90;
    double c = std::cos(angle * M_PI / 180), s = std::sin(angle * M_PI / 180);
    // Multiples of 90 degrees take exact values, free of the tiny remainders of cos and sin.
    // Adding 4 makes negative turns usable as an index: -90 gives -1, then 3, so the cosine is 0
    // and the sine -1.
    if (turns == std::floor(turns)) {
        const int quarter = ((static_cast<int>(turns) % 4) + 4) % 4;
        constexpr double cosines[] = {1, 0, -1, 0}, sines[] = {0, 1, 0, -1};
        c = cosines[quarter];
        s = sines[quarter];
    }
    return {c, s, -s, c, x, y};
}

PageCanvas::PageCanvas(QPDFPageObjectHelper page) : page_(page) {}

std::string PageCanvas::addResource(const char* category, const char* prefix,
                                    QPDFObjectHandle object) {
    if (!resources_.isInitialized()) {
        // The resources may be inherited from a parent node of the page tree. The copy becomes the
        // page's own entry, which hides the inherited one, so it has to carry over what the
        // existing content uses.
        QPDFObjectHandle inherited = page_.getAttribute("/Resources", false);
        resources_ =
            inherited.isDictionary() ? inherited.shallowCopy() : QPDFObjectHandle::newDictionary();
        page_.getObjectHandle().replaceKey("/Resources", resources_);
    }
    QPDFObjectHandle& dict = categories_[category];
    if (!dict.isInitialized()) dict = privateDictionary(resources_, category);
    std::string name;
    // Takes the first free number, so names already used by the page's content keep their meaning:
    // if /TsF1 is taken, the font becomes /TsF2.
    for (int n = 1;; ++n) {
        name = fmt::format("/{}{}", prefix, n);
        if (!dict.hasKey(name)) break;
    }
    dict.replaceKey(name, object);
    return name;
}

std::string PageCanvas::resourceName(const char* category, const char* prefix,
                                     QPDFObjectHandle object) {
    // The object id identifies the resource, so the object must be indirect; direct objects all
    // report the same id and would share one name. The category is part of the key because names
    // are separate per category.
    const auto key = std::make_pair(std::string(category), object.getObjGen());
    if (const auto found = names_.find(key); found != names_.end()) return found->second;
    const std::string name = addResource(category, prefix, object);
    names_.emplace(key, name);
    return name;
}

std::string PageCanvas::opacityState(double fillOpacity, double strokeOpacity) {
    // The state dictionary is a direct object without an id of its own, so the two opacities serve
    // as the key.
    const auto key = std::make_pair(fillOpacity, strokeOpacity);
    if (const auto found = opacityNames_.find(key); found != opacityNames_.end())
        return found->second;
    QPDFObjectHandle state = QPDFObjectHandle::newDictionary();
    state.replaceKey("/Type", QPDFObjectHandle::newName("/ExtGState"));
    state.replaceKey("/ca", QPDFObjectHandle::newReal(fillOpacity, 3, true));
    state.replaceKey("/CA", QPDFObjectHandle::newReal(strokeOpacity, 3, true));
    const std::string name = addResource("/ExtGState", "TsGS", state);
    opacityNames_.emplace(key, name);
    return name;
}

void PageCanvas::beginShape(const ShapeStyle& style) {
    content_.save();
    // A missing fill or stroke counts as opaque, so its opacity cannot cause a graphics state by
    // itself.
    const double fillOpacity = style.fill ? style.fillOpacity : 1;
    const double strokeOpacity = style.stroke ? style.stroke->opacity : 1;
    if (fillOpacity < 1 || strokeOpacity < 1)
        content_.graphicsState(opacityState(fillOpacity, strokeOpacity));
    if (style.fill) content_.fillColour(*style.fill);
    if (style.stroke) {
        content_.strokeColour(style.stroke->colour);
        content_.lineWidth(style.stroke->width);
        if (!style.stroke->dash.empty()) content_.dash(style.stroke->dash);
    }
}

// Closes what beginShape opened; the path must be built between the two calls. The last branch
// strokes without asking, so callers must make sure that at least a fill or a stroke is set.
void PageCanvas::paintShape(const ShapeStyle& style) {
    if (style.fill && style.stroke)
        content_.fillAndStroke();
    else if (style.fill)
        content_.fill();
    else
        content_.stroke();
    content_.restore();
}

void PageCanvas::rect(double x, double y, double w, double h, const ShapeStyle& style) {
    if (!style.fill && !style.stroke) return;
    beginShape(style);
    content_.rect(x, y, w, h);
    paintShape(style);
}

void PageCanvas::circle(double cx, double cy, double r, const ShapeStyle& style) {
    if (!style.fill && !style.stroke) return;
    beginShape(style);
    // Each quarter curve has its control points k along the tangents: a radius of 10 puts them
    // about 5.52 from the ends. The path starts at the right-hand point and ends there.
    const double k = r * kCircleKappa;
    content_.moveTo(cx + r, cy);
    content_.curveTo(cx + r, cy + k, cx + k, cy + r, cx, cy + r);
    content_.curveTo(cx - k, cy + r, cx - r, cy + k, cx - r, cy);
    content_.curveTo(cx - r, cy - k, cx - k, cy - r, cx, cy - r);
    content_.curveTo(cx + k, cy - r, cx + r, cy - k, cx + r, cy);
    content_.closePath();
    paintShape(style);
}

void PageCanvas::line(double x0, double y0, double x1, double y1, const Stroke& stroke) {
    const ShapeStyle style{std::nullopt, 1, stroke};
    beginShape(style);
    content_.moveTo(x0, y0);
    content_.lineTo(x1, y1);
    paintShape(style);
}

void PageCanvas::text(const TextStyle& style, double x, double y, std::string_view text,
                      double angle) {
    if (text.empty()) return;
    const std::string font = resourceName("/Font", "TsF", style.font->fontObject());
    content_.save();
    if (style.opacity < 1) content_.graphicsState(opacityState(style.opacity, style.opacity));
    content_.fillColour(style.colour);
    // encode also records the glyphs for the subset, so text has to be drawn before the font's
    // writeSubset runs.
    content_.showText(font, style.size, rotationAt(angle, x, y), style.font->encode(text));
    content_.restore();
}

void PageCanvas::image(const EmbeddedImage& image, double x, double y, double w, double h,
                       double angle) {
    const std::string name = resourceName("/XObject", "TsIm", image.xobject);
    const Matrix r = rotationAt(angle, x, y);
    content_.save();
    // An image XObject fills the unit square, so the first axis is scaled by w and the second by
    // h, before the rotation. At 90 degrees the matrix is {0, w, -h, 0, x, y}: the image rises w
    // above (x, y) and reaches h to its left.
    content_.transform({r[0] * w, r[1] * w, r[2] * h, r[3] * h, x, y});
    content_.paintXObject(name);
    content_.restore();
}

void PageCanvas::finish() {
    if (content_.text().empty()) return;
    QPDF& pdf = *page_.getObjectHandle().getOwningQPDF();
    if (page_.getPageContents().empty()) {
        page_.getObjectHandle().replaceKey("/Contents", pdf.newStream(content_.text()));
        return;
    }
    // The page's own content is enclosed in q and Q, so a transform or colour it leaves set does
    // not affect the drawing that follows. The newline before Q keeps it apart from the last token
    // of that content.
    page_.addPageContents(pdf.newStream(std::string("q\n")), true);
    page_.addPageContents(pdf.newStream("\nQ\n" + content_.text()), false);
}

} // namespace tessary::pdfkit
