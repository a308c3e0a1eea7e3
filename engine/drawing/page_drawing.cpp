/*
 * Walks each polyline's flat x, y array two numbers at a time, so segments keep the input order,
 * while one helper applies the limit and the length test.
 */
#include "drawing/page_drawing.hpp"

namespace tessary {

PageDrawing pageDrawing(int page, const std::vector<DrawnPolyline>& polylines, std::size_t limit) {
    PageDrawing drawing;
    drawing.page = page;
    auto add = [&](double x0, double y0, double x1, double y1) {
        if (drawing.segments.size() < limit && (x0 != x1 || y0 != y1))
            drawing.segments.push_back({x0, y0, x1, y1});
    };
    for (const DrawnPolyline& line : polylines) {
        const std::vector<double>& p = line.pts;
        for (std::size_t i = 2; i + 1 < p.size(); i += 2)
            add(p[i - 2], p[i - 1], p[i], p[i + 1]);
        // Six numbers make three points; with two, the closing side would only retrace the single
        // segment.
        if ((line.closed || line.closedPath) && p.size() >= 6) add(p[p.size() - 2], p.back(), p[0], p[1]);
    }
    return drawing;
}

} // namespace tessary
