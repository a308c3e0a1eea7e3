// The engine's one entry point: a plan set's bytes in, Page models and the Takeoff result out.
#pragma once

#include <memory>
#include <vector>

#include "analysis/assemble_result.hpp"
#include "analysis/progress.hpp"
#include "page/page_model.hpp"
#include "pdf/pdf_source.hpp"
#include "result/takeoff.hpp"

namespace tessary {

struct Analysis {
    std::vector<PageModel> pages;
    TakeoffResult result;
};

// Runs every stage in order, reporting progress from "Opened {pages} sheets" on (the caller
// says "Opening …" before it reads the file). Pages are read on `threads` threads with
// results and progress in page order. Throws pdf::PdfError (one plain sentence) when the
// document or a page cannot be read. `clock` gives the start and end times. The file is let go
// once the pages and the few drawings detection needs are read: a caller that hands its only
// reference over frees it then (an open file is closed then).
Analysis analyzePlanSet(pdf::PdfSource bytes,
                        const PlanSetInfo& info, const ProgressCallback& progress = {},
                        int threads = 2, const ClockMs& clock = systemClockMs);

} // namespace tessary
