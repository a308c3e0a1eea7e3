// The analysis worker's site step: the site model of an analysed plan set, or none.
#pragma once

#include <optional>

#include "analysis/progress.hpp"
#include "pdf/document.hpp"
#include "site/model/site_model.hpp"

namespace tessary {

// Sheets with a stated scale that is not "not to scale" are the only ones whose drawing is read.
bool hasStatedScale(const Sheet& sheet);

// A site worth walking: at least one contour line or at least 12 labelled elevations.
bool siteIsUsable(const SiteModel& model);

// Reports "site", reads the drawing of every sheet with a stated scale one operator at a time,
// builds the model and keeps it when it is usable. Never throws: any failure (an unreadable
// page, memory) gives no site, and the run goes on without one.
std::optional<SiteModel> buildSite(pdf::Document& document, const std::vector<PageModel>& pages,
                                   const TakeoffResult& result,
                                   const ProgressCallback& progress = {});

} // namespace tessary
