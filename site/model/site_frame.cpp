// The site frame: which sheets it is drawn on, the plate the walk opens on, and how a
// position on a mapped sheet lands on it.
#include <algorithm>

#include "site/model/site_steps.hpp"

namespace tessary {

bool isGradingSheet(const Sheet& sheet) {
    static const Regex grading("GRADING", "i");
    return grading.test(sheet.title);
}

SheetInches sheetInches(const PageModel& page, double x, double y) {
    ViewPoint view = toView(page, x, y);
    return {view.vx / 72, view.vy / 72};
}

SheetInches lineInches(const PageModel& page, const TextLine& line) {
    return sheetInches(page, (line.x0 + line.x1) / 2, (line.y0 + line.y1) / 2);
}

SiteFrame::SiteFrame(double feetPerInch, std::vector<int> framePages)
    : f_(feetPerInch), framePages_(std::move(framePages)) {
    for (int page : framePages_) placements_[page] = {f_, 0, 0};
}

void SiteFrame::tie(int page, double sheetFeetPerInch, double dx, double dy) {
    placements_[page] = {sheetFeetPerInch, dx, dy};
}

bool SiteFrame::isFrame(int page) const {
    return std::find(framePages_.begin(), framePages_.end(), page) != framePages_.end();
}

std::vector<int> SiteFrame::mappedPages() const {
    std::vector<int> pages;
    for (const auto& [page, placement] : placements_) pages.push_back(page);
    return pages;
}

std::optional<FramePoint> SiteFrame::toFrame(int page, double inX, double inY) const {
    auto found = placements_.find(page);
    if (found == placements_.end()) return std::nullopt;
    const Placement& p = found->second;
    return FramePoint{inX * p.scale + p.dx, inY * p.scale + p.dy};
}

FrameChoice chooseFrame(const std::vector<Sheet>& sheets) {
    // Groups in the order their value is first met, so the first largest wins ties.
    std::vector<FrameChoice> groups;
    for (int page = 0; page < static_cast<int>(sheets.size()); ++page) {
        const Sheet& sheet = sheets[page];
        if (!sheet.scale) continue;
        std::optional<double> value = feetPerInch(*sheet.scale);
        if (!value || *value == 0) continue;
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const FrameChoice& g) { return g.feetPerInch == *value; });
        if (group == groups.end()) groups.push_back({*value, {page}});
        else group->pages.push_back(page);
    }
    FrameChoice best;
    for (const FrameChoice& group : groups)
        if (group.pages.size() > best.pages.size()) best = group;
    return best;
}

Plate choosePlate(const std::vector<Sheet>& sheets, const FrameChoice& frame,
                  int indexPageCount) {
    static const Regex sitePlan("SITE PLAN", "i");
    static const Regex siteOrPaving("SITE|PAVING", "i");
    auto firstTitled = [&](const Regex& title) -> const Sheet* {
        for (int page : frame.pages)
            if (title.test(sheets[page].title)) return &sheets[page];
        return nullptr;
    };
    const Sheet* plate = firstTitled(sitePlan);
    if (!plate) plate = firstTitled(siteOrPaving);
    if (!plate) plate = &sheets[frame.pages.front()];
    int page = static_cast<int>(plate - sheets.data());
    return Plate{plate->label, page, page + indexPageCount,
                 plate->widthIn * frame.feetPerInch, plate->heightIn * frame.feetPerInch};
}

} // namespace tessary
