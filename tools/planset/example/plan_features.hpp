// Drawing helpers for the features of the site, one kind each, through a sheet's viewport.
#pragma once

#include "canvas.hpp"
#include "plan_view.hpp"

namespace planset::example {

// How a feature is drawn: as the subject of the sheet, or faintly behind other work.
enum class Tone { Primary, Background };

void clipToDrawingArea(Canvas& canvas);

void drawRoads(Canvas& canvas, const Viewport& view, Tone tone);
void drawStreetNames(Canvas& canvas, const Viewport& view);
void drawLot(Canvas& canvas, const Viewport& view);
void drawBuilding(Canvas& canvas, const Viewport& view, Tone tone);
void drawParking(Canvas& canvas, const Viewport& view, Tone tone, bool stripes);
void drawSidewalks(Canvas& canvas, const Viewport& view, Tone tone);
void drawPondOutline(Canvas& canvas, const Viewport& view, Tone tone, bool water);
void drawWetland(Canvas& canvas, const Viewport& view, bool label);
void drawWetlandSetback(Canvas& canvas, const Viewport& view);
// The finished site drawn faintly (roads, parking, sidewalks, building, pond, unlabelled
// wetland) as the base that utility, erosion and tree sheets draw their own work over.
void drawSiteBase(Canvas& canvas, const Viewport& view);
void drawStormPipes(Canvas& canvas, const Viewport& view, Tone tone, bool onlyPondSheet);
void drawStormStructures(Canvas& canvas, const Viewport& view, Tone tone, bool onlyPondSheet);
void drawWaterAndSewer(Canvas& canvas, const Viewport& view, Tone tone);
void drawExistingUtilities(Canvas& canvas, const Viewport& view);
void drawTrees(Canvas& canvas, const Viewport& view, bool showFate);

void drawNorthArrow(Canvas& canvas, Vec centre);
// A graphic scale bar for `feetPerInch` with the marks 0, F/2, F and 2F; the caption
// GRAPHIC SCALE is centred over the bar and `left` is the 0 mark.
void drawScaleBar(Canvas& canvas, Vec left, double feetPerInch);
// A drawing title, underlined, with an optional line of small type under it.
void drawingTitle(Canvas& canvas, Vec left, const std::string& title,
                  const std::string& subtitle = {});

} // namespace planset::example
