// Scheduled marks that no tag rule knows, counted where the plans draw them inside a closed
// shape: rays from the mark's centre in eight directions must each meet a short drawn side
// close around it, whatever the shape and however its sides were drawn (one path, loose
// segments, curves).
#include <cmath>
#include <cstdint>
#include <numbers>
#include <set>
#include <unordered_map>

#include "common/text.hpp"
#include "detect/drawn_readings.hpp"
#include "detect/patterns.hpp"
#include "detect/tag_rules.hpp"
#include "detect/tag_words.hpp"

namespace tessary {

namespace {

constexpr double kShapeMargin = 2;    // a shape reaches this many text sizes beyond its mark
constexpr double kNearest = 0.5;      // nor does it come nearer the mark's centre than this
constexpr double kLongestSide = 1.25; // a side is at most this share of the shape's span
constexpr double kGridCell = 32;      // page units
constexpr double kGridSide = 150;     // longer segments are walls and rules, never tag sides
constexpr double kRowSlack = 2;
constexpr int kRays = 8;

// The short segments of a page in a coarse grid.
class ShapeSides {
public:
    explicit ShapeSides(const PageDrawing& drawing) {
        for (const DrawnSegment& s : drawing.segments) {
            const double length = std::hypot(s.x1 - s.x0, s.y1 - s.y0);
            if (!(length <= kGridSide)) continue;
            const auto index = static_cast<std::uint32_t>(sides_.size());
            sides_.push_back(s);
            for (long gx = cell(std::fmin(s.x0, s.x1)); gx <= cell(std::fmax(s.x0, s.x1)); ++gx)
                for (long gy = cell(std::fmin(s.y0, s.y1)); gy <= cell(std::fmax(s.y0, s.y1)); ++gy)
                    grid_[key(gx, gy)].push_back(index);
        }
    }

    // True when each ray from the box's centre meets a side within the ellipse through the
    // box widened by `margin`, no nearer than `nearest`.
    bool encloses(const Box& box, double margin, double nearest) const {
        const double cx = (box.x0 + box.x1) / 2, cy = (box.y0 + box.y1) / 2;
        const double rx = (box.x1 - box.x0) / 2 + margin, ry = (box.y1 - box.y0) / 2 + margin;
        const double longest = kLongestSide * 2 * std::fmax(rx, ry);
        std::vector<const DrawnSegment*> near;
        for (long gx = cell(cx - rx); gx <= cell(cx + rx); ++gx)
            for (long gy = cell(cy - ry); gy <= cell(cy + ry); ++gy) {
                auto found = grid_.find(key(gx, gy));
                if (found == grid_.end()) continue;
                for (std::uint32_t i : found->second) {
                    const DrawnSegment& s = sides_[i];
                    if (std::hypot(s.x1 - s.x0, s.y1 - s.y0) <= longest) near.push_back(&s);
                }
            }
        for (int k = 0; k < kRays; ++k) {
            const double angle = 2 * std::numbers::pi * k / kRays;
            const double dx = std::cos(angle), dy = std::sin(angle);
            const double reach = 1 / std::hypot(dx / rx, dy / ry);
            bool met = false;
            for (const DrawnSegment* s : near) {
                const double ex = s->x1 - s->x0, ey = s->y1 - s->y0;
                const double denom = dx * ey - dy * ex;
                if (std::fabs(denom) < 1e-12) continue;
                const double ax = s->x0 - cx, ay = s->y0 - cy;
                const double t = (ax * ey - ay * ex) / denom;
                const double u = (ax * dy - ay * dx) / denom;
                if (u >= 0 && u <= 1 && t >= nearest && t <= reach) {
                    met = true;
                    break;
                }
            }
            if (!met) return false;
        }
        return true;
    }

private:
    static long cell(double v) {
        // Far-off or broken coordinates land in the outermost cells rather than overflow.
        return std::isfinite(v)
                   ? static_cast<long>(std::floor(std::fmax(-1e9, std::fmin(1e9, v)) / kGridCell))
                   : 0;
    }
    static std::int64_t key(long gx, long gy) {
        return (static_cast<std::int64_t>(gx) << 32) ^ static_cast<std::uint32_t>(gy);
    }
    std::vector<DrawnSegment> sides_;
    std::unordered_map<std::int64_t, std::vector<std::uint32_t>> grid_;
};

// The box of the characters [start, start + length) of a line of `chars` characters, taking
// every character as wide as the line's average.
Box wordBox(const TextLine& line, std::size_t chars, std::size_t start, std::size_t length) {
    const double radians = line.angle * std::numbers::pi / 180;
    const double per = chars ? line.w / static_cast<double>(chars) : 0;
    const double along = per * static_cast<double>(start);
    return runBox(line.x + along * std::cos(radians), line.y + along * std::sin(radians),
                  per * static_cast<double>(length), line.size, line.angle);
}

bool inRowOrTable(const ScheduleReading& schedules, int page, const Box& box) {
    const double cx = (box.x0 + box.x1) / 2, cy = (box.y0 + box.y1) / 2;
    for (const ScheduleRow& row : schedules.rows)
        if (row.loc.page == page && cx >= row.loc.x0 - kRowSlack && cx <= row.loc.x1 + kRowSlack &&
            cy >= row.loc.y0 - kRowSlack && cy <= row.loc.y1 + kRowSlack)
            return true;
    for (const DrawnSchedule& s : schedules.drawn)
        if (s.page == page && cx >= s.area.x0 && cx <= s.area.x1 && cy >= s.area.y0 &&
            cy <= s.area.y1)
            return true;
    return false;
}

} // namespace

std::vector<TagHit> shapedTagHits(const DetectionContext& context, const ScheduleReading& schedules,
                                  const PageDrawings& drawings) {
    std::unordered_map<std::string, const TagRule*> kindOfMark;
    for (const ScheduleRow& row : schedules.rows) {
        if (row.keyedByRoom || !isLetteredMark(row.mark) || matchTagRule(row.mark)) continue;
        const TagRule* kind = row.tableKind ? row.tableKind : &scheduleKindRule(row.schedule);
        if (isBuildingCategory(kind->category)) kindOfMark.try_emplace(row.mark, kind);
    }
    std::vector<TagHit> hits;
    if (kindOfMark.empty()) return hits;
    std::set<std::string> sheetNumbers;
    for (const Sheet& sheet : context.sheets())
        if (!sheet.number.empty()) sheetNumbers.insert(sheet.number);

    for (std::size_t p = 0; p < context.pages().size(); ++p) {
        const PageModel& page = context.pages()[p];
        auto drawing = drawings.find(page.page);
        if (drawing == drawings.end()) continue;
        const ShapeSides sides(drawing->second);
        for (std::size_t i = 0; i < page.lines.size(); ++i) {
            const TextLine& line = page.lines[i];
            if (line.text.find_first_of("0123456789") == std::string::npos ||
                codePointLength(line.text) > kMaxTagLineLength ||
                context.filters().inTitleBand(page, line) || context.filters().boiler(line))
                continue;
            const std::string upper = toUpper(line.text);
            std::vector<std::string> words = splitWords(upper);
            if (words.size() > kMaxTagLineWords) continue;
            std::size_t from = 0;
            for (const std::string& raw : words) {
                const std::size_t start = upper.find(raw, from);
                from = start + raw.size();
                if (words.size() > 1 && raw.back() == ':') continue;
                std::string word = stripPunctuation(raw);
                auto kind = kindOfMark.find(word);
                if (kind == kindOfMark.end() || sheetNumbers.count(word)) continue;
                // Two tags may share a line; each is judged by its own stretch of it.
                const Box box = wordBox(line, upper.size(), start, raw.size());
                const std::string blockText = toUpper(context.blockTextOf(p, i));
                if (inRowOrTable(schedules, line.page, box) || isReferenceText(blockText) ||
                    !sides.encloses(box, kShapeMargin * line.size, kNearest * line.size))
                    continue;
                hits.push_back(
                    {word, kind->second,
                     makeLocation(page, &context.sheetAt(p), box.x0, box.y0, box.x1, box.y1, word),
                     isExistingWork(blockText), std::string(), page.page});
            }
        }
    }
    return hits;
}

} // namespace tessary
