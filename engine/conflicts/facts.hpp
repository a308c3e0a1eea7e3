// Attribute facts: every labelled value of a plan set, with the feature it belongs to.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "conflicts/attributes.hpp"
#include "detect/y_index.hpp"
#include "page/page_model.hpp"
#include "result/takeoff.hpp"

namespace tessary {

struct AttributeFact {
    AttributeDescriptor attribute;
    std::string subject; // as read; empty when the reading names no feature
    ParsedValue value;
    Location loc;
};

struct LabelSplit {
    std::string label; // before the first colon or equals sign
    std::string rest;  // after it
};

// The text cut at its first colon or equals sign; none when there is none or it comes first.
std::optional<LabelSplit> splitLabel(std::string_view text);

struct LabelAttribute {
    AttributeDescriptor attribute;
    std::string subject; // the leading words that are not part of the attribute's label
};

// The attribute named by the label or by its tail (PND 2 TOP OF BANK: subject PND 2).
std::optional<LabelAttribute> findAttributeInLabel(std::string_view label);

// The feature named by the first line of the block holding line `lineIndex` (a heading such
// as POND 3, or POND: 3); empty when that line cannot name one.
std::string blockSubject(const PageModel& page, int lineIndex);

// A page's lines by origin y, for the look-ups "among the page's lines" near a given line.
YIndex linesByY(const PageModel& page);

struct NearbyValue {
    int line = 0; // index of the line the value was read from
    ParsedValue value;
};

// The value for a standalone label line: on its baseline to the right, or on the next line
// down (any value to the right beats any below). Only for horizontal label lines.
std::optional<NearbyValue> findNearbyValue(const PageModel& page, const YIndex& byY, int lineIndex,
                                           AttributeKind kind);

// Setback sentences of the page's blocks (25' REAR SETBACK, 20' SETBACK FROM THE ROAD).
std::vector<AttributeFact> setbackFacts(const PageModel& page, const Sheet* sheet);

// Every labelled value of the set, page by page in reading order.
std::vector<AttributeFact> collectFacts(const std::vector<PageModel>& pages,
                                        const std::vector<Sheet>& sheets);

} // namespace tessary
