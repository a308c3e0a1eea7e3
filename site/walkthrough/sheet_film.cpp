#include "site/walkthrough/sheet_film.hpp"

#include <cairo.h>

#include <algorithm>
#include <map>

#include "pdf/render_page.hpp"
#include "site/video/encode_video.hpp"
#include "site/walkthrough/frame_painter.hpp"
#include "site/walkthrough/page_raster_image.hpp"
#include "site/walkthrough/shot_motion.hpp"
#include "site/walkthrough/walkthrough_fonts.hpp"

namespace tessary::site {

namespace {

constexpr double kWideMostScale = 1.4;
constexpr double kWideMostPixels = 3400;
constexpr double kTightMostScale = 3;
constexpr double kTightMargin = 1.15;

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};

std::vector<PageSize> overlayPageSizes(pdf::PageRenderer& renderer) {
    std::vector<PageSize> sizes;
    for (int p = 0; p < renderer.pageCount(); ++p) {
        const pdf::DisplayedSize s = renderer.pageSize(p);
        sizes.push_back({s.width, s.height});
    }
    return sizes;
}

// Plays the shot list frame by frame onto one surface. Each page's wide raster is made when
// its first shot comes up and released after its last; a zooming shot's tight raster lives
// for that shot only. Frames that would repeat the previous one (a card, a view at rest) are
// not painted again.
class Reel {
public:
    Reel(const std::vector<Shot>& shots, const std::vector<PageSize>& pages, pdf::PageRenderer& renderer,
         FramePainter& painter, const WalkthroughProgress& progress)
        : shots_(shots), pages_(pages), renderer_(renderer), painter_(painter), progress_(progress) {
        for (std::size_t e = 0; e < shots.size(); ++e) {
            starts_.push_back(frames_);
            frames_ += shotFrameCount(shots[e]);
            if (shots[e].kind == ShotKind::Page) {
                lastUse_[shots[e].page] = e;
                ++pageShots_;
            }
        }
    }

    int frameCount() const { return frames_; }

    void draw(int frame) {
        bool entered = false;
        while (current_ + 1 < shots_.size() && frame >= starts_[current_ + 1]) {
            leave(current_);
            ++current_;
            entered = true;
        }
        if (frame == 0 || entered) enter(current_, frame);
        const Shot& shot = shots_[current_];
        const int count = std::max(1, shotFrameCount(shot));
        const double r = double(frame - starts_[current_]) / count;
        if (shot.kind == ShotKind::Card) {
            if (!painted_) painter_.card(shot);
        } else if (!painted_ || r < kMovingShare || lastProgress_ < kMovingShare) {
            painter_.page(shot, r, *wide_.at(shot.page), tight_.get());
        }
        painted_ = true;
        lastProgress_ = r;
    }

private:
    void enter(std::size_t e, int frame) {
        painted_ = false;
        const Shot& shot = shots_[e];
        if (shot.kind != ShotKind::Page) return;
        ++pageShotsSeen_;
        if (progress_)
            progress_(frame, frames_,
                      "Framing shot " + std::to_string(pageShotsSeen_) + " of " +
                          std::to_string(pageShots_));
        if (!wide_.count(shot.page)) {
            const PageSize size = pages_[shot.page];
            const double scale = std::min(kWideMostScale, kWideMostPixels / size.width);
            // No view is wider than the page.
            const double least = size.width > 0 ? kFrameWidth / size.width : 0;
            wide_[shot.page] = std::make_unique<PageRasterImage>(
                renderer_, shot.page, ViewRect{0, 0, size.width, size.height}, scale, least);
        }
        if (const auto region = tightRect(shot)) {
            const double scale = std::min(kTightMostScale, kFrameWidth / shot.to.w * kTightMargin);
            // The sharp raster shows only once the zoom passes the wide raster's resolution.
            tight_ = std::make_unique<PageRasterImage>(renderer_, shot.page, *region, scale,
                                                       wide_.at(shot.page)->scale());
        }
    }

    void leave(std::size_t e) {
        tight_.reset();
        const Shot& shot = shots_[e];
        if (shot.kind == ShotKind::Page && lastUse_[shot.page] == e) wide_.erase(shot.page);
    }

    const std::vector<Shot>& shots_;
    const std::vector<PageSize>& pages_;
    pdf::PageRenderer& renderer_;
    FramePainter& painter_;
    WalkthroughProgress progress_;
    std::vector<int> starts_;
    int frames_ = 0;
    int pageShots_ = 0;
    int pageShotsSeen_ = 0;
    std::map<int, std::size_t> lastUse_;
    std::map<int, std::unique_ptr<PageRasterImage>> wide_;
    std::unique_ptr<PageRasterImage> tight_;
    std::size_t current_ = 0;
    bool painted_ = false;
    double lastProgress_ = 0;
};

void setTextOptions(cairo_t* cr) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

} // namespace

struct SheetFilm::Impl {
    std::unique_ptr<pdf::PageRenderer> renderer;
    std::vector<PageSize> pages;
    std::vector<Shot> shots;
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface;
    std::unique_ptr<cairo_t, ContextDeleter> cr;
    std::unique_ptr<FramePainter> painter;
    std::unique_ptr<Reel> reel;
};

SheetFilm::SheetFilm(pdf::PdfSource overlay, const TakeoffResult& result,
                     int indexPages, const WalkthroughProgress& progress)
    : impl_(std::make_unique<Impl>()) {
    const WalkthroughFonts& fonts = walkthroughFonts();
    try {
        impl_->renderer = pdf::PageRenderer::open(std::move(overlay));
    } catch (const pdf::PdfError&) {
        throw VideoError("The overlay PDF could not be read, so the walkthrough could not be made.");
    }
    impl_->pages = overlayPageSizes(*impl_->renderer);
    impl_->shots = planShots(result, indexPages, impl_->pages);
    impl_->surface.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kFrameWidth, kFrameHeight));
    impl_->cr.reset(cairo_create(impl_->surface.get()));
    if (cairo_status(impl_->cr.get()) != CAIRO_STATUS_SUCCESS)
        throw VideoError("There was not enough memory to make the video.");
    setTextOptions(impl_->cr.get());
    impl_->painter = std::make_unique<FramePainter>(impl_->cr.get(), fonts);
    impl_->reel = std::make_unique<Reel>(impl_->shots, impl_->pages, *impl_->renderer, *impl_->painter, progress);
}

SheetFilm::~SheetFilm() = default;

int SheetFilm::frameCount() const { return impl_->reel->frameCount(); }

const std::vector<Shot>& SheetFilm::shots() const { return impl_->shots; }

SurfacePixels SheetFilm::surface() const {
    return {cairo_image_surface_get_data(impl_->surface.get()), kFrameWidth, kFrameHeight,
            cairo_image_surface_get_stride(impl_->surface.get())};
}

void SheetFilm::draw(int frame) {
    impl_->reel->draw(frame);
    cairo_surface_flush(impl_->surface.get());
}

} // namespace tessary::site
