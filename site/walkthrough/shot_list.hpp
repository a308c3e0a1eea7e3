// The sheet walkthrough's script: which cards and which views of the overlay's pages it shows,
// for how long, with what captions. Pure: a Takeoff result and page sizes in, shots out.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "result/takeoff.hpp"

namespace tessary::site {

// The page view fills the top 1280 × 624 pixels of a 1280 × 720 frame.
inline constexpr int kFrameWidth = 1280;
inline constexpr int kFrameHeight = 720;
inline constexpr int kPictureHeight = 624;

// A rectangle on a displayed page in points, origin at its top-left corner, y downward.
struct ViewRect {
    double x = 0, y = 0, w = 0, h = 0;
    bool operator==(const ViewRect&) const = default;
};

struct PageSize {
    double width = 0, height = 0;
};

enum class ShotKind { Card, Page };

struct Shot {
    ShotKind kind = ShotKind::Card;
    double dur = 0;  // seconds
    // Card
    std::string title;
    std::vector<std::string> lines;
    std::string foot;
    // Page: overlay page (from 0), the view at the start and at the end of the move
    int page = 0;
    ViewRect from, to;
    std::string caption;
    std::string sub;
    std::string accent;  // "#rrggbb"
    bool conflict = false;  // a zoom onto a conflict's value: never dropped to shorten the list
};

// A view around a location's point (inX, inY in points) at least `leastSize` points wide and
// 2.2 times its text box, 0.56 times as high as wide, the point 28% from its top.
ViewRect focusRect(const Location& loc, double leastSize);
// The rectangle grown to the picture's aspect, shrunk to fit the page, moved onto it.
ViewRect fitFrame(const ViewRect& rect, double pageWidth, double pageHeight);
// The region a zooming shot's sharp raster covers around its end view; none for a card or a
// shot that barely zooms.
std::optional<ViewRect> tightRect(const Shot& shot);

// Title card, sheet index, conflict zooms, the busiest sheets with two items each, closing
// card; trimmed to 90 s (conflict shots stay) and stretched to at least 60 s. `pages` holds
// the displayed size of every overlay page; `indexPages` is the number of index pages in front
// of the sheets. Locations on pages the overlay lacks get no shot.
std::vector<Shot> planShots(const TakeoffResult& result, int indexPages,
                            const std::vector<PageSize>& pages);

// Frames of a shot at 30 frames per second.
int shotFrameCount(const Shot& shot);

} // namespace tessary::site
