#include "site/model/site_step.hpp"

#include "common/regex.hpp"
#include "site/model/site_steps.hpp"

namespace tessary {

namespace {

constexpr std::size_t kMinElevations = 12;

std::map<int, std::vector<DrawnPolyline>> readDrawings(pdf::Document& document,
                                                       const std::vector<Sheet>& sheets) {
    std::map<int, std::vector<DrawnPolyline>> drawings;
    for (int page = 0; page < static_cast<int>(sheets.size()) && page < document.pageCount();
         ++page) {
        if (!drawingIsRead(sheets[page])) continue;
        PolylineReader reader;
        document.page(page)->operators(
            [&reader](const pdf::Operation& operation) { reader.add(operation); });
        drawings[page] = joinPolylines(reader.finish());
    }
    return drawings;
}

} // namespace

bool hasStatedScale(const Sheet& sheet) {
    static const Regex notToScale(R"(N\.?T\.?S\.?|NOT TO SCALE)", "i");
    return sheet.scale && !sheet.scale->empty() && !notToScale.test(*sheet.scale);
}

bool drawingIsRead(const Sheet& sheet) { return hasStatedScale(sheet) && isGradingSheet(sheet); }

bool siteIsUsable(const SiteModel& model) {
    return !model.contours.empty() || model.elevations.size() >= kMinElevations;
}

std::optional<SiteModel> buildSite(pdf::Document& document, const std::vector<PageModel>& pages,
                                   const TakeoffResult& result, const ProgressCallback& progress) {
    if (progress) progress(siteProgress());
    try {
        std::map<int, std::vector<DrawnPolyline>> drawings = readDrawings(document, result.sheets);
        SiteModel model = buildSiteModel({pages, result.sheets, result, drawings});
        if (!siteIsUsable(model)) return std::nullopt;
        return model;
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace tessary
