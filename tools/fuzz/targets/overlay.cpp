// Overlay.pdf written from a Takeoff result over a small plan set whose sheets stand in every
// rotation, so locations, labels and counts from the input are drawn on each kind of sheet.
#include <stdexcept>
#include <vector>

#include "deliverables/brand_assets.hpp"
#include "deliverables/overlay/overlay_pdf.hpp"
#include "pdf_builder.hpp"
#include "takeoff_input.hpp"

namespace {

const std::vector<unsigned char>& planSet() {
    static const std::vector<unsigned char> bytes = [] {
        planset::PdfBuilder builder;
        for (int rotate : {0, 90, 180, 270}) {
            planset::PageSetup setup;
            setup.rotate = rotate;
            builder.addPage(setup).text(2200, 100, 40, "C-" + std::to_string(rotate));
        }
        return builder.build();
    }();
    return bytes;
}

} // namespace

// Our own errors (one plain sentence) are an answer, not a finding.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto result = tessary::fuzz::takeoffFromBytes(data, size);
    if (!result) return 0;
    try {
        tessary::writeOverlayPdf(planSet(), *result, tessary::loadBrandAssets(), {},
                                 std::chrono::system_clock::time_point{});
    } catch (const std::runtime_error&) {
    }
    return 0;
}
