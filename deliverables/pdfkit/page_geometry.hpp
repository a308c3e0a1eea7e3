// A page's boxes and rotation as viewers apply them, read tolerantly and written back.
#pragma once

#include <qpdf/QPDFPageObjectHelper.hh>

#include "deliverables/pdfkit/sheet_painter.hpp"

namespace tessary::pdfkit {

struct PageGeometry {
    Box media;
    Box crop;
    int rotation = 0; // 0, 90, 180 or 270
};

// As the plan-set reader sees the page: corners in either order are accepted; the crop box is
// cut to the media box, and one that is missing, malformed or outside it falls back to the
// media box; an unusable media box falls back to US Letter, so every page has an area.
PageGeometry readPageGeometry(QPDFPageObjectHelper page);

// Sets both boxes on the page itself.
void writePageBoxes(QPDFPageObjectHelper page, const Box& media, const Box& crop);

// The smallest box holding both.
Box unionOf(const Box& a, const Box& b);

} // namespace tessary::pdfkit
