#include "site/walkthrough/render_sheet_walkthrough.hpp"

#include "site/video/encode_video.hpp"
#include "site/walkthrough/sheet_film.hpp"

namespace tessary::site {

std::vector<std::uint8_t> renderSheetWalkthrough(pdf::PdfSource overlay,
                                                 const TakeoffResult& result, int indexPages,
                                                 const WalkthroughProgress& progress) {
    SheetFilm film(std::move(overlay), result, indexPages, progress);
    VideoSettings settings = walkthroughVideoSettings();
    settings.frameCount = film.frameCount();
    return encodeVideo(film.surface(), settings, [&](int frame) { film.draw(frame); }, progress);
}

VideoSettings walkthroughVideoSettings() {
    VideoSettings settings;
    settings.width = kFrameWidth;
    settings.height = kFrameHeight;
    settings.bitRate = 1'600'000;
    settings.progressInterval = 30;
    settings.progressLabel = "Recording the walkthrough";
    settings.unsupportedMessage = kWalkthroughUnsupported;
    return settings;
}

} // namespace tessary::site
