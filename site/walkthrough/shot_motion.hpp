// How a page shot moves: an eased pan and zoom during the first 55% of the shot, then still.
#pragma once

#include "site/walkthrough/shot_list.hpp"

namespace tessary::site {

// Share of a shot during which the view moves.
inline constexpr double kMovingShare = 0.55;

// 2e² below one half, 1 − (2 − 2e)² / 2 from there.
double ease(double e);
// The view at shot progress r (0 … 1).
ViewRect viewAt(const Shot& shot, double r);
// Opacity of the sharp raster over the wide one when the view shows `scale` pixels per point
// and the wide raster holds `widePixelsPerPoint`: it fades in once the zoom passes the wide
// raster's resolution.
double tightOpacity(double scale, double widePixelsPerPoint);

} // namespace tessary::site
