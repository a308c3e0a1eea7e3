// Contour labels ("104") and spot elevations ("104.25") on the mapped sheets, on the frame.
#include <cstdlib>

#include "common/text.hpp"
#include "site/model/site_steps.hpp"

namespace tessary {

std::vector<ElevationPoint> elevationLabels(const std::vector<PageModel>& pages,
                                            const std::vector<Sheet>& sheets,
                                            const SiteFrame& frame) {
    static const Regex contour(R"(^\d{2,3}$)");
    static const Regex spot(R"(^\d{2,3}\.\d{1,2}$)");
    std::vector<ElevationPoint> out;
    for (int page : frame.mappedPages()) {
        if (page >= static_cast<int>(pages.size())) continue;
        for (const TextLine& line : pages[page].lines) {
            std::string text = trim(line.text);
            bool isContour = contour.test(text);
            if (!isContour && !spot.test(text)) continue;
            SheetInches at = lineInches(pages[page], line);
            std::optional<FramePoint> p = frame.toFrame(page, at.inX, at.inY);
            out.push_back({p->x, p->y, std::strtod(text.c_str(), nullptr),
                           isContour ? "contour" : "spot", sheets[page].label});
        }
    }
    return out;
}

} // namespace tessary
