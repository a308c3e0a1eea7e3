// The value that stands beside or below a label that has none on its own line.
#include <cmath>
#include <limits>

#include "common/numbers.hpp"
#include "common/text.hpp"
#include "conflicts/facts.hpp"

namespace tessary {

namespace {

// A line that is itself an attribute label cannot be the value of another.
bool isAttributeLabel(const std::string& text) {
    auto split = splitLabel(text);
    return findAttributeInLabel(split ? split->label : text).has_value();
}

} // namespace

YIndex linesByY(const PageModel& page) {
    std::vector<double> ys;
    ys.reserve(page.lines.size());
    for (const TextLine& line : page.lines)
        ys.push_back(line.y);
    return YIndex(ys);
}

std::optional<NearbyValue> findNearbyValue(const PageModel& page, const YIndex& byY, int lineIndex,
                                           AttributeKind kind) {
    if (lineIndex < 0 || static_cast<std::size_t>(lineIndex) >= page.lines.size())
        return std::nullopt;
    const TextLine& label = page.lines[static_cast<std::size_t>(lineIndex)];
    const double angle = roundHalfUp(label.angle);
    if (angle != 0) return std::nullopt;
    const double s = label.size;

    // Right of the label on its baseline: scored by the gap; on the next line down: 1000 plus
    // the drop, so any value to the right beats any below.
    auto scoreOf = [&](int i) -> std::optional<double> {
        const TextLine& line = page.lines[static_cast<std::size_t>(i)];
        if (i == lineIndex || roundHalfUp(line.angle) != angle) return std::nullopt;
        const double gap = line.x0 - label.x1;
        const double drop = label.y - line.y;
        if (std::fabs(line.y - label.y) <= 0.45 * s && gap > -2 && gap < 32 * s) return gap;
        if (drop >= 0.5 * s && drop <= 2.4 * s && std::fabs(line.x0 - label.x0) <= 3 * s)
            return 1000 + drop;
        return std::nullopt;
    };

    std::optional<NearbyValue> best;
    double bestScore = std::numeric_limits<double>::infinity();
    for (int i : byY.between(label.y - 2.4 * s, label.y + 0.45 * s,
                             [&](int j) { return scoreOf(j).has_value(); })) {
        const double score = *scoreOf(i);
        const TextLine& line = page.lines[static_cast<std::size_t>(i)];
        if (best && !(score < bestScore)) continue;

        const std::string text = trim(line.text);
        if (isAttributeLabel(text)) continue;
        auto value = parseValue(kind, text);
        if (!value) continue;
        if (kind != AttributeKind::Text &&
            codePointLength(text) > codePointLength(value->display) + 14)
            continue;
        best = NearbyValue{i, *value};
        bestScore = score;
    }
    return best;
}

} // namespace tessary
