// Drawing on one sheet in sheet space: points from the lower-left corner of the sheet as
// displayed, x right and y up, 2448 x 1584 for a 34 x 22 in sheet. A sheet delivered on a
// portrait page turned by /Rotate 90 is drawn through the same calls; the canvas maps every
// point and angle onto the page so that the sheet displays upright.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "geometry.hpp"
#include "pdf_builder.hpp"

namespace planset::example {

class Raster;

constexpr double kSheetWidth = 2448;
constexpr double kSheetHeight = 1584;

enum class PageTurn { None, Quarter };

struct Pen {
    Rgb color{0, 0, 0};
    double width = 0.5;
    std::vector<double> dash{};
};

namespace ink {
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kDark{0.2, 0.2, 0.2};
constexpr Rgb kGrey{0.45, 0.45, 0.45};
constexpr Rgb kLight{0.68, 0.68, 0.68};
constexpr Rgb kPale{0.86, 0.86, 0.86};
constexpr Rgb kWhite{1, 1, 1};
constexpr Rgb kWater{0.55, 0.7, 0.85};
constexpr Rgb kWetland{0.45, 0.62, 0.45};
} // namespace ink

class Canvas {
public:
    Canvas(PageBuilder& page, PageTurn turn) : page_(page), turn_(turn) {}

    // One text run with its baseline origin at `origin`, turned `angleDeg` counter-clockwise.
    void text(Vec origin, double size, std::string_view s, double angleDeg = 0,
              Font font = Font::Helvetica);
    // One text run placed so that the middle of its box (baseline 0.22 size below to 0.85 size
    // above, origin to advance) lies on `centre`.
    void textCentred(Vec centre, double size, std::string_view s, double angleDeg = 0,
                     Font font = Font::Helvetica);

    void pen(const Pen& p);
    void fillColor(Rgb c);
    void line(Vec a, Vec b);
    void polyline(const Polyline& pts, bool closed = false);
    // Every segment of the polyline as its own path, in dashes of `on` with gaps of `off`, the
    // way some CAD exports write line types.
    void explodedDashes(const Polyline& pts, double on, double off);
    void fillPolygon(const Polyline& pts);
    void rect(double x, double y, double w, double h, bool fill = false, bool stroke = true);
    void circle(Vec c, double r, bool fill = false);
    // Drawing after this call is clipped to the rectangle until `endClip`.
    void beginClip(double x, double y, double w, double h);
    void endClip();
    // A raster image covering the rectangle (sheets without a page turn only).
    void image(const Raster& raster, double x, double y, double w, double h);

private:
    Point toPage(Vec p) const;
    double toPageAngle(double angleDeg) const;
    std::string pathOps(const Polyline& pts, bool close) const;

    PageBuilder& page_;
    PageTurn turn_;
};

double textWidthOf(std::string_view s, double size, Font font = Font::Helvetica);

} // namespace planset::example
