// Summary.pdf: a one-page cover with the run's headline figures, quantities and conflicts.
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "deliverables/brand_assets.hpp"
#include "result/takeoff.hpp"

namespace tessary {

// `elapsedMs` is the run's whole elapsed time; `now` is the time of writing (the document's
// dates) and stands in for the result's finishedAt when that is not a stored time. Throws
// std::runtime_error with one plain sentence when the page cannot be written.
std::vector<unsigned char>
writeSummaryPdf(const TakeoffResult& result, const BrandAssets& assets, int64_t elapsedMs,
                std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

} // namespace tessary
