// Landmarks: street names, the wetland and a setback line read off the frame sheets, then
// a flag for every conflict that can be placed on the frame.
#include <algorithm>

#include "common/text.hpp"
#include "site/model/site_steps.hpp"

namespace tessary {

namespace {

constexpr std::size_t kMaxLandmarkText = 46;

std::optional<Landmark> textLandmark(const std::string& upper) {
    static const Regex street(
        R"(^[A-Z0-9 .'-]+ (WAY|ROAD|RD|STREET|ST|AVENUE|AVE|DRIVE|DR|BOULEVARD|BLVD|LANE|LN|HIGHWAY|HWY)$)");
    static const Regex wetland("^WETLAND$|WETLAND CONSERVATION|^EXISTING WETLAND$");
    static const Regex setback(R"(^\d{1,3}' WETLAND$|SETBACK LINE)");
    if (street.test(upper)) return Landmark{"street", "", nameCase(upper), "", 0, 0, ""};
    if (wetland.test(upper)) return Landmark{"wetland", "", "Wetland", "", 0, 0, ""};
    if (setback.test(upper)) return Landmark{"setback", "", "Wetland setback", "", 0, 0, ""};
    return std::nullopt;
}

std::optional<Landmark> conflictLandmark(const Conflict& conflict, const SiteFrame& frame) {
    for (const ConflictValue& value : conflict.values) {
        for (const Location& loc : value.locs) {
            std::optional<FramePoint> at = frame.toFrame(loc.page, loc.inX, loc.inY);
            if (!at) continue;
            std::string values;
            for (const ConflictValue& v : conflict.values)
                values += (values.empty() ? "" : " vs ") + v.value;
            return Landmark{"conflict", conflict.id, conflict.attribute, conflict.headline,
                            at->x, at->y, values};
        }
    }
    return std::nullopt;
}

} // namespace

std::vector<Landmark> siteLandmarks(const SiteInput& input, const SiteFrame& frame) {
    std::vector<Landmark> out;
    const double f = frame.feetPerInch();
    for (int page : frame.framePages()) {
        if (page >= static_cast<int>(input.pages.size())) continue;
        const PageModel& pageModel = input.pages[page];
        for (const TextLine& line : pageModel.lines) {
            std::string upper = toUpper(trim(line.text));
            if (codePointLength(upper) > kMaxLandmarkText) continue;
            std::optional<Landmark> landmark = textLandmark(upper);
            if (!landmark) continue;
            bool seen = std::any_of(out.begin(), out.end(), [&](const Landmark& l) {
                return l.kind == landmark->kind && l.label == landmark->label;
            });
            if (seen) continue;
            SheetInches at = lineInches(pageModel, line);
            landmark->x = at.inX * f;
            landmark->y = at.inY * f;
            out.push_back(*landmark);
        }
    }
    for (const Conflict& conflict : input.result.conflicts)
        if (std::optional<Landmark> flag = conflictLandmark(conflict, frame)) out.push_back(*flag);
    return out;
}

} // namespace tessary
