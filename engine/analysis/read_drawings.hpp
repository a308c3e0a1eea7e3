// The drawings of the pages detection asks for, read from the plan set's file.
#pragma once

#include <memory>
#include <vector>

#include "drawing/page_drawing.hpp"
#include "page/page_model.hpp"
#include "pdf/pdf_source.hpp"

namespace tessary {

// Reads the drawing of every page pagesToDraw names, round after round (the drawn schedules
// of one round may name the plan pages of the next), until it names none. The file is opened
// only when some page is named, once; a page whose drawing cannot be read is left without
// one, so a damaged drawing costs its reading and never the analysis.
PageDrawings
readDrawingsDetectionNeeds(const pdf::PdfSource& bytes,
                           const std::vector<PageModel>& pages);

} // namespace tessary
