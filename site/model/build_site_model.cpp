// buildSiteModel: the site model from the analysis' page models, sheets and takeoff result and
// the scaled sheets' drawings, step by step.
#include <algorithm>

#include "result/index_page_count.hpp"
#include "site/model/site_steps.hpp"

namespace tessary {

namespace {

// Carries nothing but the no-frame note; everything else stays as default-constructed.
SiteModel emptyModel() {
    SiteModel model;
    model.notes.push_back(noFrameNote());
    return model;
}

// Every scaled sheet off the frame, at a scale of its own, offered a tie.
std::vector<SheetTie> tieSheets(const SiteInput& input, SiteFrame& frame) {
    // Besides returning the ties, this registers each one in frame, so later steps that are given
    // the frame work with the tied sheets too.
    std::vector<SheetTie> ties;
    for (int page = 0; page < static_cast<int>(input.sheets.size()); ++page) {
        const Sheet& sheet = input.sheets[page];
        if (frame.isFrame(page) || !sheet.scale) continue;
        std::optional<double> c = feetPerInch(*sheet.scale);
        // Skips sheets with no usable scale and those already at the frame's. With a frame at 20
        // feet per inch, a sheet at 20 is passed over and one at 50 is tried.
        if (!c || *c == 0 || *c == frame.feetPerInch()) continue;
        std::optional<SheetTie> tie = tieSheet(input.result.items, page, sheet.label, *c,
                                               frame.feetPerInch(), frame.framePages());
        if (!tie) continue;
        // Must come before the push_back below, which moves the tie away.
        frame.tie(page, *c, tie->dx, tie->dy);
        ties.push_back(std::move(*tie));
    }
    return ties;
}

ElevationBand bandOf(const std::vector<ElevationPoint>& labels) {
    // Any kind other than "contour" is counted as a spot.
    std::vector<double> contours, spots;
    for (const ElevationPoint& e : labels) (e.kind == "contour" ? contours : spots).push_back(e.z);
    return elevationBand(std::move(contours), spots);
}

std::optional<Pond> pondOf(const std::optional<PondPlan>& plan, const PondFacts& facts,
                           double zmin) {
    if (!plan) return std::nullopt;
    // The first value falls back to the terrain's lowest point, while the third keeps the plan's
    // own bottom, possibly empty. With no bottom and a zmin of 612.5, the pond gets 612.5 and an
    // empty bottom.
    return Pond{plan->bottom ? *plan->bottom : zmin, plan->ring, plan->bottom, facts.dhw};
}

} // namespace

SiteModel buildSiteModel(const SiteInput& input) {
    FrameChoice choice = chooseFrame(input.sheets);
    // A frame takes at least two pages; with none or one the model is only a note.
    if (choice.pages.size() < 2) return emptyModel();

    SiteModel model;
    SiteFrame frame(choice.feetPerInch, choice.pages);
    for (int page : choice.pages) model.source.sheets.push_back(input.sheets[page].label);
    model.source.feetPerInch = choice.feetPerInch;
    model.plate = choosePlate(input.sheets, choice, indexPageCount(input.result));
    // Reads the plate set just above, and places the origin at 0, 0 with extents in feet.
    model.bounds = {0, 0, model.plate->widthFt, model.plate->heightFt};
    model.notes.push_back(frameNote(model.source, model.plate->label));

    // Has to precede the label, contour, pond and landmark steps, which all receive the frame this
    // call extends.
    model.ties = tieSheets(input, frame);
    if (!model.ties.empty()) model.notes.push_back(tiesNote(model.ties));

    std::vector<ElevationPoint> labels = elevationLabels(input.pages, input.sheets, frame);
    ElevationBand band = bandOf(labels);
    // The band is worked out from all labels, then used to drop those outside it. Contour lines
    // and terrain samples see only the remaining elevations, while the pond outline gets the band
    // itself.
    std::copy_if(labels.begin(), labels.end(), std::back_inserter(model.elevations),
                 [&](const ElevationPoint& e) { return inBand(band, e.z); });
    model.contours = contourLines(input, frame, model.elevations);

    PondFacts facts = pondFacts(input, frame);
    model.pondPlan = pondOutline(input, frame, band, facts);
    // Reading facts.callout relies on pondOutline giving a plan only when there is a callout.
    model.notes.push_back(model.pondPlan ? pondNote(*model.pondPlan, facts.callout->sheet)
                                         : noPondNote());

    // A requested grid of 0 or 1 is raised to 2.
    model.grid = terrainGrid(terrainSamples(model.elevations, model.contours), model.bounds,
                             std::max(input.grid, 2), model.pondPlan, frame.feetPerInch());
    // The iterators are dereferenced right away, so grid.z must hold at least one value.
    auto [low, high] = std::minmax_element(model.grid.z.begin(), model.grid.z.end());
    model.zmin = *low;
    model.zmax = *high;
    model.pond = pondOf(model.pondPlan, facts, model.zmin);

    model.landmarks = siteLandmarks(input, frame);
    SiteItems items = placeItems(input.result.items, frame);
    model.placed = std::move(items.placed);
    model.unplaced = std::move(items.unplaced);
    // Counts from model.placed, so it must follow the move that fills it.
    model.counts = categoryCounts(input.result.totals, model.placed);
    return model;
}

} // namespace tessary
