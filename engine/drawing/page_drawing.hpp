// What a page draws, as the detectors read it: the straight pieces of its drawn lines, in page
// space. Read only for the pages whose tables or tag shapes their text alone leaves unread.
#pragma once

#include <cstddef>
#include <map>
#include <vector>

#include "drawing/drawn_polyline.hpp"

namespace tessary {

struct DrawnSegment {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

struct PageDrawing {
    int page = 0;
    std::vector<DrawnSegment> segments;
};

// Drawings by page index.
using PageDrawings = std::map<int, PageDrawing>;

// More than a site model reads: a table or a tag may be drawn after tens of thousands of
// hatch and detail strokes.
inline constexpr std::size_t kDrawingPolylineLimit = 250000;
inline constexpr std::size_t kDrawingSegmentLimit = 1000000;

// Every side of every polyline (a closed one's closing side too) as a segment, up to `limit`
// segments; segments of no length are left out.
PageDrawing pageDrawing(int page, const std::vector<DrawnPolyline>& polylines,
                        std::size_t limit = kDrawingSegmentLimit);

} // namespace tessary
