// Page coordinates to the sheet as displayed, and the Location records built on that.
#include <fmt/format.h>

#include "common/numbers.hpp"
#include "page/page_model.hpp"

namespace tessary {

ViewPoint toView(const PageModel& page, double x, double y) {
    double rx = x - page.ox, ry = y - page.oy;
    double w = page.width, h = page.height;
    switch (((page.rotate % 360) + 360) % 360) {
    case 90:
        return {ry, rx, h, w};
    case 180:
        return {w - rx, ry, w, h};
    case 270:
        return {h - ry, w - rx, h, w};
    default:
        return {rx, h - ry, w, h};
    }
}

Location makeLocation(const PageModel& page, const Sheet* sheet, double x0, double y0, double x1,
                      double y1, const std::string& text) {
    double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    ViewPoint view = toView(page, cx, cy);
    Location loc;
    loc.page = page.page;
    loc.sheet = sheet ? sheet->label : fmt::format("Page {}", page.page + 1);
    loc.x = cx;
    loc.y = cy;
    loc.x0 = x0;
    loc.y0 = y0;
    loc.x1 = x1;
    loc.y1 = y1;
    loc.inX = round1(view.vx / 72);
    loc.inY = round1(view.vy / 72);
    loc.text = text;
    return loc;
}

Location lineLocation(const PageModel& page, const Sheet& sheet, const TextLine& line,
                      const std::optional<std::string>& text) {
    return makeLocation(page, &sheet, line.x0, line.y0, line.x1, line.y1, text ? *text : line.text);
}

} // namespace tessary
