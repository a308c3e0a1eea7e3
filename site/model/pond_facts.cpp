// What the plan set says about the pond: bottom, design high water, retention area and where
// a frame sheet calls it out.
#include <algorithm>

#include "site/model/site_steps.hpp"

namespace tessary {

PondFacts pondFacts(const SiteInput& input, const SiteFrame& frame) {
    static const Regex bottom(R"(\bBOT(?:TOM)?\.?\s*[:=]?\s*(\d{2,3}(?:\.\d{1,2})?))");
    static const Regex dhw(R"(\bDHW\s*(?:100|\d+)?\s*[:=]?\s*(\d{2,3}(?:\.\d{1,2})?))");
    static const Regex retention("RETENTION", "i");
    static const Regex pondMark("POND", "i");
    static const Regex pondDescription("stormwater pond", "i");

    PondFacts facts;
    facts.bottom = findPageNumber(input.pages, bottom);
    facts.dhw = findPageNumber(input.pages, dhw);
    for (const SiteDataRow& row : input.result.areas) {
        if (retention.test(row.label) && row.unit == "SF") {
            facts.retentionArea = row.value;
            break;
        }
    }
    auto callout = std::find_if(input.result.items.begin(), input.result.items.end(),
                                [](const Item& item) {
                                    return pondMark.test(item.mark) ||
                                           pondDescription.test(item.description);
                                });
    if (callout != input.result.items.end()) {
        auto loc = std::find_if(callout->locs.begin(), callout->locs.end(),
                                [&](const Location& l) { return frame.isFrame(l.page); });
        if (loc != callout->locs.end()) facts.callout = *loc;
    }
    return facts;
}

} // namespace tessary
