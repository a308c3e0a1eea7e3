// Drawing in a page's own coordinates (points, y upward): shapes, text in the embedded fonts and
// images, with opacity through graphics-state dictionaries. The drawing is added to the page as
// one new content stream after the page's own content, which is wrapped in q … Q so that its
// graphics state cannot leak into the drawing; the page's resources are copied before they
// are changed, since pages may share them.
#pragma once

#include <qpdf/QPDFPageObjectHelper.hh>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "deliverables/pdfkit/content_stream.hpp"
#include "deliverables/pdfkit/embedded_font.hpp"
#include "deliverables/pdfkit/embedded_image.hpp"
#include "deliverables/pdfkit/palette.hpp"

namespace tessary::pdfkit {

struct Stroke {
    Rgb colour;
    double width = 1;
    double opacity = 1;
    std::vector<double> dash; // on, off lengths; empty for a solid line
};

struct ShapeStyle {
    std::optional<Rgb> fill;
    double fillOpacity = 1;
    std::optional<Stroke> stroke;
};

struct TextStyle {
    EmbeddedFont* font = nullptr;
    double size = 10;
    Rgb colour;
    double opacity = 1;
};

class PageCanvas {
public:
    explicit PageCanvas(QPDFPageObjectHelper page);

    void rect(double x, double y, double w, double h, const ShapeStyle& style);
    void circle(double cx, double cy, double radius, const ShapeStyle& style);
    void line(double x0, double y0, double x1, double y1, const Stroke& stroke);
    // Baseline origin at (x, y), the text turned `angle` degrees counter-clockwise.
    void text(const TextStyle& style, double x, double y, std::string_view text, double angle = 0);
    // The image's lower-left corner at (x, y), w × h, turned `angle` degrees counter-clockwise
    // about that corner.
    void image(const EmbeddedImage& image, double x, double y, double w, double h,
               double angle = 0);

    // Adds the drawing to the page; nothing is added when nothing was drawn.
    void finish();

private:
    // A new name in the page's resources for the object, in the given category.
    std::string addResource(const char* category, const char* prefix, QPDFObjectHandle object);
    // The name of an indirect object, added on first use.
    std::string resourceName(const char* category, const char* prefix, QPDFObjectHandle object);
    std::string opacityState(double fillOpacity, double strokeOpacity);
    void beginShape(const ShapeStyle& style);
    void paintShape(const ShapeStyle& style);

    QPDFPageObjectHelper page_;
    QPDFObjectHandle resources_;
    std::map<std::string, QPDFObjectHandle> categories_;
    ContentStream content_;
    std::map<std::pair<std::string, QPDFObjGen>, std::string> names_;
    std::map<std::pair<double, double>, std::string> opacityNames_;
};

// A rotation matrix for a multiple of 90 degrees stays exact; other angles use sine and cosine.
Matrix rotationAt(double angle, double x, double y);

} // namespace tessary::pdfkit
