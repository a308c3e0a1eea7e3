// The quick-start guide: four Letter pages that take a new estimator from dropping the plan set
// to forwarding Discrepancies.md, told with the example's figures and the interface's own
// screenshots, in the brand fonts with the product mark.
#pragma once

#include <string>
#include <vector>

#include "deliverables/brand_assets.hpp"
#include "example_figures.hpp"

namespace tessary::quickstart {

// PNG bytes of the interface's screenshots (1440 × 900 windows).
struct Screenshots {
    std::string run;       // the run view while the example is read
    std::string overlay;   // the workspace with the example's overlay
    std::string conflicts; // the conflicts view
    std::string schedule;  // the schedule view
};

// Throws std::runtime_error with one plain sentence when a screenshot cannot be read or the
// document cannot be written.
std::vector<unsigned char> writeQuickStartPdf(const ExampleFigures& figures,
                                              const Screenshots& screenshots,
                                              const BrandAssets& assets);

} // namespace tessary::quickstart
