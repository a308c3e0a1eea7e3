// Discrepancies.md written from a Takeoff result.
#include "deliverables/discrepancies.hpp"
#include "takeoff_input.hpp"

#include <stdexcept>

// Our own errors (one plain sentence) are an answer, not a finding.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto result = tessary::fuzz::takeoffFromBytes(data, size);
    if (!result) return 0;
    try {
        tessary::writeDiscrepancies(*result, std::chrono::system_clock::time_point{});
    } catch (const std::runtime_error&) {
    }
    return 0;
}
