// The sheet walkthrough as a sequence of frames painted on one surface, ready for the encoder.
#pragma once

#include <memory>
#include <vector>

#include "result/takeoff.hpp"
#include "site/video/encode_video.hpp"
#include "site/walkthrough/render_sheet_walkthrough.hpp"
#include "site/walkthrough/shot_list.hpp"

namespace tessary::site {

class SheetFilm {
public:
    // Opens the overlay, reads its page sizes and plans the shots. Throws VideoError when the
    // overlay cannot be read.
    SheetFilm(pdf::PdfSource overlay, const TakeoffResult& result,
              int indexPages, const WalkthroughProgress& progress);
    ~SheetFilm();
    SheetFilm(const SheetFilm&) = delete;
    SheetFilm& operator=(const SheetFilm&) = delete;

    const std::vector<Shot>& shots() const;
    int frameCount() const;
    // The 1280 × 720 surface every frame is painted on.
    SurfacePixels surface() const;
    // Paints frame `frame`; frames go in order from 0.
    void draw(int frame);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace tessary::site
