// The analysis worker's site step: the site model of an analysed plan set, or none.
#pragma once

#include <optional>

#include "analysis/progress.hpp"
#include "pdf/document.hpp"
#include "site/model/site_model.hpp"

namespace tessary {

// A scale is stated when it is there and is not "not to scale".
bool hasStatedScale(const Sheet& sheet);
// The drawing of a sheet is read only when it has a stated scale and the model uses it: the
// builder looks at the drawing of grading sheets only, so skipping the others changes nothing
// in the model and saves reading most of a large set's content streams.
bool drawingIsRead(const Sheet& sheet);

// A site worth walking: at least one contour line or at least 12 labelled elevations.
bool siteIsUsable(const SiteModel& model);

// Reports "site", reads the drawing of the sheets that need it one operator at a time,
// builds the model and keeps it when it is usable. Never throws: any failure (an unreadable
// page, memory) gives no site, and the run goes on without one.
std::optional<SiteModel> buildSite(pdf::Document& document, const std::vector<PageModel>& pages,
                                   const TakeoffResult& result,
                                   const ProgressCallback& progress = {});

} // namespace tessary
