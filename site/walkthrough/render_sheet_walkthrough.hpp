// Walkthrough.mp4: a filmed tour of the overlay's pages — title card, sheet index, a zoom onto
// each conflict, the busiest sheets and their items, closing card.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pdf/pdf_source.hpp"
#include "result/takeoff.hpp"
#include "site/video/encode_video.hpp"

namespace tessary::site {

inline constexpr const char* kWalkthroughUnsupported =
    "This computer's web view cannot record video. Update the operating system, then run the "
    "plan set again.";

using WalkthroughProgress = std::function<void(int done, int total, const std::string& text)>;

// Films the overlay PDF (its `indexPages` index pages in front of the sheets) for `result`.
// Progress: "Framing shot {k} of {n}" as each page shot's rasters are made, and
// "Recording the walkthrough — {percent}%" every 30 frames (an empty `progress` hears nothing).
// The overlay bytes are only read.
// Throws site::VideoError with one plain sentence when the overlay cannot be read or the video
// cannot be encoded.
std::vector<std::uint8_t> renderSheetWalkthrough(pdf::PdfSource overlay,
                                                 const TakeoffResult& result, int indexPages,
                                                 const WalkthroughProgress& progress);

// 1280 × 720 at 1.6 Mb/s, progress every 30 frames; the frame count is the film's.
VideoSettings walkthroughVideoSettings();

} // namespace tessary::site
