// Summary.pdf written from a Takeoff result.
#include <stdexcept>

#include "deliverables/brand_assets.hpp"
#include "deliverables/summary/summary_pdf.hpp"
#include "takeoff_input.hpp"

// Our own errors (one plain sentence) are an answer, not a finding.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto result = tessary::fuzz::takeoffFromBytes(data, size);
    if (!result) return 0;
    try {
        tessary::writeSummaryPdf(*result, tessary::loadBrandAssets(), result->elapsedMs,
                                 std::chrono::system_clock::time_point{});
    } catch (const std::runtime_error&) {
    }
    return 0;
}
