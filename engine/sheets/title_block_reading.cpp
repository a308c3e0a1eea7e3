// The second reading of a title block: its labelled fields (sheet number, title, scale,
// project) in the languages plan sets use, found by their captions along the right or bottom
// edge, and a sheet number or scale that stands alone in large type there. Every line is
// measured in its own reading direction, so vertical title blocks and turned pages read the
// same way as upright ones. Lines that the title blocks of most sheets of the set repeat (the
// project, the owner, the address) are no sheet's title.
#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <set>

#include "common/regex.hpp"
#include "common/text.hpp"
#include "sheets/sheet_index.hpp"
#include "sheets/title_block_words.hpp"

namespace tessary {

namespace {

struct ReadLine {
    std::size_t index = 0;
    std::string text;  // trimmed, white space collapsed
    double angle = 0, size = 0;
    double u = 0, v = 0, uEnd = 0;  // along the line's direction, and down from it
    double corner = 0;              // nearness to the displayed sheet's bottom-right corner, 0…2
    std::optional<FieldCaption> caption;
};

// The lines of the page's edge (the right 28 % and the bottom 25 % of the displayed sheet),
// where title blocks stand, measured for the reading; captions are looked for only when asked.
std::vector<ReadLine> edgeLines(const PageModel& page, bool withCaptions) {
    std::vector<ReadLine> lines;
    for (std::size_t i = 0; i < page.lines.size(); ++i) {
        const TextLine& t = page.lines[i];
        const ViewPoint c = toView(page, (t.x0 + t.x1) / 2, (t.y0 + t.y1) / 2);
        if (!(c.vx > 0.72 * c.vw || c.vy > 0.75 * c.vh)) continue;
        ReadLine r;
        r.index = i;
        r.text = squish(t.text);
        if (r.text.empty()) continue;
        r.angle = t.angle;
        r.size = t.size;
        const double a = t.angle * std::numbers::pi / 180;
        r.u = t.x * std::cos(a) + t.y * std::sin(a);
        r.v = t.x * std::sin(a) - t.y * std::cos(a);
        r.uEnd = r.u + t.w;
        r.corner = c.vx / c.vw + c.vy / c.vh;
        if (withCaptions) r.caption = fieldCaption(r.text);
        lines.push_back(std::move(r));
    }
    return lines;
}

bool sameDirection(const ReadLine& a, const ReadLine& b) {
    const double d = std::fmod(std::fabs(a.angle - b.angle), 360.0);
    return std::min(d, 360 - d) <= 2;
}

// Whether `b` stands in the column of the field whose caption or first line is `a`.
bool inColumn(const ReadLine& a, const ReadLine& b) {
    return b.u < a.uEnd + 20 * a.size && b.uEnd > a.u - 4 * a.size && std::fabs(b.u - a.u) <= 20 * a.size;
}

// Captions of fields the reading does not look for, and anything that ends like a caption.
bool isOtherCaption(const std::string& text) {
    static const Regex caption(
        R"(^(DATE|DATUM|FECHA|DRAWN|DRAWN BY|CHECKED|CHECKED BY|APPROVED|DESIGNED|DESIGNED BY|REV|REVISION|REVISIONS|)"
        R"(ISSUE|ISSUED|ISSUED FOR|JOB|JOB NO|NO|DESCRIPTION|BY|SEAL|STAMP|CLIENT|OWNER|ARCHITECT|ENGINEER|)"
        R"(GEZEICHNET|GEPRÜFT|BAUHERR|INDEX|DIBUJ[ÓO]|REVIS[ÓO]|PROPIETARIO)\.?$|:$)",
        "i");
    return caption.test(text);
}

std::optional<std::string> valueFor(TitleBlockFieldKind kind, const std::string& text) {
    switch (kind) {
    case TitleBlockFieldKind::Number:
        return captionedSheetNumberOf(text);
    case TitleBlockFieldKind::Scale:
        return scaleIn(text);
    case TitleBlockFieldKind::Title:
    case TitleBlockFieldKind::Project:
        if (!isWordy(text) || isOtherCaption(text) || sheetNumberOf(text) || scaleIn(text)) return std::nullopt;
        return text;
    }
    return std::nullopt;
}

class Reader {
public:
    Reader(const PageModel& page, const std::set<std::string>& repeated)
        : page_(page), lines_(edgeLines(page, true)), repeated_(repeated) {}

    TitleBlockReading read() {
        TitleBlockReading reading;
        // "SHEET 3 OF 10" counts the sheets; it is the number only where nothing else is.
        reading.number = captioned(TitleBlockFieldKind::Number, false);
        if (!reading.number) reading.number = standaloneNumber();
        if (!reading.number) reading.number = captioned(TitleBlockFieldKind::Number, true);
        reading.title = captioned(TitleBlockFieldKind::Title);
        if (!reading.title && numberLine_) reading.title = titleNearNumber();
        reading.scale = captioned(TitleBlockFieldKind::Scale);
        if (!reading.scale) reading.scale = standaloneScale();
        if (!reading.scale) reading.scale = viewScale();
        reading.project = captioned(TitleBlockFieldKind::Project);
        return reading;
    }

private:
    TitleBlockField fieldOf(std::string value, std::string label, const std::vector<const ReadLine*>& where) const {
        TitleBlockField f{std::move(value), std::move(label), 0, 0, 0, 0};
        bool first = true;
        for (const ReadLine* r : where) {
            const TextLine& t = page_.lines[r->index];
            f.x0 = first ? t.x0 : std::min(f.x0, t.x0);
            f.y0 = first ? t.y0 : std::min(f.y0, t.y0);
            f.x1 = first ? t.x1 : std::max(f.x1, t.x1);
            f.y1 = first ? t.y1 : std::max(f.y1, t.y1);
            first = false;
        }
        return f;
    }

    // Whether another caption stands between the caption `c` and the line `l` below it, so
    // that `l` belongs to that caption's field.
    bool captionBetween(const ReadLine& c, const ReadLine& l) const {
        for (const ReadLine& k : lines_)
            if (&k != &c && k.caption && sameDirection(k, c) && inColumn(c, k) && k.v > c.v + 0.3 * c.size &&
                k.v < l.v - 0.3 * l.size && std::fabs(k.u - l.u) < std::fabs(c.u - l.u) + 2 * c.size)
                return true;
        return false;
    }

    // The line holding the caption's value: on its row to the right, under it, or (for a
    // number or a scale in large type) just above it; the nearest that reads as the field.
    const ReadLine* valueLine(const ReadLine& c, TitleBlockFieldKind kind) const {
        const ReadLine* best = nullptr;
        double bestDistance = 0;
        const bool mayBeAbove = kind == TitleBlockFieldKind::Number || kind == TitleBlockFieldKind::Scale;
        for (const ReadLine& l : lines_) {
            if (&l == &c || l.caption || !sameDirection(l, c)) continue;
            const double dv = l.v - c.v;
            const double big = std::max(c.size, l.size);
            double distance = -1;
            if (std::fabs(dv) <= 0.6 * big && l.u >= c.uEnd - 0.5 * c.size && l.u - c.uEnd <= 25 * c.size)
                distance = l.u - c.uEnd;
            else if (dv >= 0.5 * c.size && dv <= 1.2 * c.size + 2.2 * l.size && inColumn(c, l) &&
                     !captionBetween(c, l))
                distance = dv + 0.25 * std::fabs(l.u - c.u);
            else if (mayBeAbove && -dv >= 0.5 * c.size && -dv <= 1.5 * c.size + 1.2 * l.size && inColumn(c, l))
                distance = -dv + 0.25 * std::fabs(l.u - c.u) + c.size;
            if (distance >= 0 && (!best || distance < bestDistance) && valueFor(kind, l.text)) {
                best = &l;
                bestDistance = distance;
            }
        }
        return best;
    }

    // A title or project name printed over several lines: the lines under the first that keep
    // its size and its left edge or its centre, up to four in all (a line such as "AREA 1" may
    // read like a number on its own); a title takes no line most sheets repeat.
    std::vector<const ReadLine*> titleLines(const ReadLine& first, TitleBlockFieldKind kind) const {
        std::vector<const ReadLine*> chosen{&first};
        const double centre = (first.u + first.uEnd) / 2;
        while (chosen.size() < 4) {
            const ReadLine& last = *chosen.back();
            const ReadLine* next = nullptr;
            for (const ReadLine& l : lines_) {
                const double dv = l.v - last.v;
                if (!sameDirection(l, first) || dv < 0.4 * last.size || dv > 1.9 * last.size ||
                    l.size < 0.7 * first.size || l.size > 1.4 * first.size ||
                    (std::fabs(l.u - first.u) > 3 * first.size &&
                     std::fabs((l.u + l.uEnd) / 2 - centre) > 3 * first.size) ||
                    l.caption || !isWordy(l.text) || isOtherCaption(l.text) || scaleIn(l.text) ||
                    (kind == TitleBlockFieldKind::Title && repeated_.count(toUpper(l.text))))
                    continue;
                if (!next || l.v < next->v) next = &l;
            }
            if (!next) break;
            chosen.push_back(next);
        }
        return chosen;
    }

    // The field under its caption nearest the bottom-right corner that has a value; numbers
    // from "SHEET 3 OF 10" captions only when `sheetOfSheets` is set.
    std::optional<TitleBlockField> captioned(TitleBlockFieldKind kind, bool sheetOfSheets = false) {
        std::optional<TitleBlockField> found;
        double bestCorner = -1;
        for (const ReadLine& c : lines_) {
            if (!c.caption || c.caption->kind != kind || c.caption->sheetOfSheets != sheetOfSheets ||
                c.corner <= bestCorner)
                continue;
            if (auto inline_ = valueFor(kind, c.caption->rest)) {
                found = fieldOf(*inline_, c.caption->label, {&c});
                if (kind == TitleBlockFieldKind::Number) numberLine_ = &c;
                bestCorner = c.corner;
                continue;
            }
            const ReadLine* v = valueLine(c, kind);
            if (!v) continue;
            std::vector<const ReadLine*> where{v};
            if (kind == TitleBlockFieldKind::Title || kind == TitleBlockFieldKind::Project) where = titleLines(*v, kind);
            std::string value;
            for (const ReadLine* w : where) value += (value.empty() ? "" : " ") + w->text;
            if (kind != TitleBlockFieldKind::Title && kind != TitleBlockFieldKind::Project) value = *valueFor(kind, value);
            found = fieldOf(value, c.caption->label, where);
            if (kind == TitleBlockFieldKind::Number) numberLine_ = v;
            bestCorner = c.corner;
        }
        return found;
    }

    // A sheet number with no caption: the largest number-like text of the edge, when it stands
    // well above the small type around it.
    std::optional<TitleBlockField> standaloneNumber() {
        std::vector<double> sizes;
        for (const ReadLine& l : lines_) sizes.push_back(l.size);
        if (sizes.empty()) return std::nullopt;
        std::nth_element(sizes.begin(), sizes.begin() + sizes.size() / 2, sizes.end());
        const double median = sizes[sizes.size() / 2];
        const ReadLine* best = nullptr;
        for (const ReadLine& l : lines_) {
            if (l.caption || l.size < 1.8 * median) continue;
            const auto number = sheetNumberOf(l.text);
            // A bare year or count is no sheet number without a caption.
            if (!number || number->find_first_not_of("0123456789") == std::string::npos) continue;
            if (!best || l.size * (1 + 0.3 * l.corner) > best->size * (1 + 0.3 * best->corner)) best = &l;
        }
        if (!best) return std::nullopt;
        numberLine_ = best;
        return fieldOf(*sheetNumberOf(best->text), "", {best});
    }

    // A title with no caption, near the sheet number: above it in its column or left of it on
    // its row (unless the line is one of a row of view titles). Of those lines the largest
    // type wins, a line most sheets repeat (the project, the owner, the
    // address) only when nothing else is as large, then the nearest; a title printed over
    // several lines is read upwards from there while its lines keep the size, the alignment
    // and whether they repeat.
    std::optional<TitleBlockField> titleNearNumber() const {
        const ReadLine& n = *numberLine_;
        const double reach = std::min(16 * n.size, 420.0);
        std::vector<std::pair<const ReadLine*, double>> near;  // line, distance from the number
        for (const ReadLine& l : lines_) {
            if (&l == &n || l.caption || !sameDirection(l, n)) continue;
            const double above = n.v - l.v;
            const bool inColumn = above >= 0.5 * n.size && above <= reach &&
                                  std::fabs((l.u + l.uEnd) / 2 - (n.u + n.uEnd) / 2) <= std::max(n.uEnd - n.u, l.uEnd - l.u);
            const bool onRow = !inColumn && above >= -0.5 * n.size && above <= 2.5 * n.size &&
                               l.uEnd <= n.u + n.size && n.u - l.uEnd <= 8 * n.size;
            if ((!inColumn && !onRow) || !valueFor(TitleBlockFieldKind::Title, l.text) || (onRow && inRowOfLikeLines(l)))
                continue;
            near.emplace_back(&l, inColumn ? above : std::hypot(above, n.u - l.uEnd));
        }
        double largest = 0;
        for (const auto& [l, distance] : near) largest = std::max(largest, l->size);
        const ReadLine* chosen = nullptr;
        double chosenDistance = 0;
        bool chosenRepeated = true;
        for (const auto& [l, distance] : near) {
            if (l->size < 0.9 * largest) continue;
            const bool repeated = repeated_.count(toUpper(l->text)) > 0;
            if (!chosen || (chosenRepeated && !repeated) || (repeated == chosenRepeated && distance < chosenDistance)) {
                chosen = l;
                chosenDistance = distance;
                chosenRepeated = repeated;
            }
        }
        if (!chosen) return std::nullopt;
        std::vector<const ReadLine*> lines{chosen};
        const double centre = (chosen->u + chosen->uEnd) / 2;
        while (lines.size() < 4) {
            const ReadLine& top = *lines.back();
            const ReadLine* next = nullptr;
            for (const ReadLine& l : lines_) {
                const double dv = top.v - l.v;
                if (l.caption || !sameDirection(l, n) || dv < 0.4 * top.size || dv > 1.6 * top.size ||
                    l.size < 0.85 * chosen->size || l.size > 1.2 * chosen->size ||
                    (std::fabs(l.u - chosen->u) > 2 * chosen->size && std::fabs(l.uEnd - chosen->uEnd) > 2 * chosen->size &&
                     std::fabs((l.u + l.uEnd) / 2 - centre) > 2 * chosen->size) ||
                    !valueFor(TitleBlockFieldKind::Title, l.text) ||
                    (repeated_.count(toUpper(l.text)) > 0) != chosenRepeated)
                    continue;
                if (!next || l.v > next->v) next = &l;
            }
            if (!next) break;
            lines.push_back(next);
        }
        std::reverse(lines.begin(), lines.end());
        std::string value;
        for (const ReadLine* l : lines) value += (value.empty() ? "" : " ") + l->text;
        return fieldOf(value, "", lines);
    }

    // A scale with no caption: a scale of the edge that is not a profile's, nearest the number.
    std::optional<TitleBlockField> standaloneScale() const {
        static const Regex profile("HORZ|VERT|HORIZ", "i");
        const ReadLine* best = nullptr;
        double bestDistance = 0;
        for (const ReadLine& l : lines_) {
            if (l.caption || !scaleIn(l.text) || profile.test(l.text)) continue;
            const TextLine& t = page_.lines[l.index];
            const double distance =
                numberLine_ ? std::hypot(t.x - page_.lines[numberLine_->index].x, t.y - page_.lines[numberLine_->index].y)
                            : 2 - l.corner;
            if (!best || distance < bestDistance) {
                best = &l;
                bestDistance = distance;
            }
        }
        if (!best) return std::nullopt;
        return fieldOf(*scaleIn(best->text), "", {best});
    }

    // Whether other lines of the line's size stand on its baseline, as view titles in a row do.
    bool inRowOfLikeLines(const ReadLine& line) const {
        for (const ReadLine& l : lines_)
            if (&l != &line && sameDirection(l, line) && std::fabs(l.v - line.v) < 0.3 * line.size &&
                std::fabs(l.size - line.size) < 0.1 * line.size && valueFor(TitleBlockFieldKind::Title, l.text))
                return true;
        return false;
    }

    // A scale the title block does not state: the one every view title of the sheet states.
    // Any line of the page may be a view title; only those with an equals sign or a colon can
    // state a scale this way.
    std::optional<TitleBlockField> viewScale() const {
        static const Regex profile("HORZ|VERT|HORIZ", "i");
        static const Regex asNoted(R"(^(?:AS\s|N\.?T\.?S|NOT\s)|INDICAD)", "i");
        std::optional<std::size_t> first;
        std::string scale;
        for (std::size_t i = 0; i < page_.lines.size(); ++i) {
            const std::string& text = page_.lines[i].text;
            if (text.find_first_of("=:") == std::string::npos) continue;
            const auto found = scaleIn(text);
            if (!found || profile.test(text) || asNoted.test(*found)) continue;
            if (first && comparableValue(*found) != comparableValue(scale)) return std::nullopt;
            if (!first) {
                first = i;
                scale = *found;
            }
        }
        if (!first) return std::nullopt;
        const TextLine& t = page_.lines[*first];
        return TitleBlockField{scale, "", t.x0, t.y0, t.x1, t.y1, true};
    }

    const PageModel& page_;
    std::vector<ReadLine> lines_;
    const std::set<std::string>& repeated_;
    const ReadLine* numberLine_ = nullptr;
};

} // namespace

TitleBlockReading readTitleBlockFields(const PageModel& page, const std::set<std::string>& repeated) {
    return Reader(page, repeated).read();
}

std::set<std::string> repeatedTitleBlockLines(const std::vector<PageModel>& pages) {
    std::map<std::string, int> sheetsWith;
    for (const PageModel& page : pages) {
        std::set<std::string> seen;
        for (const ReadLine& l : edgeLines(page, false))
            seen.insert(toUpper(l.text));
        for (const std::string& text : seen) ++sheetsWith[text];
    }
    std::set<std::string> repeated;
    if (pages.size() < 2) return repeated;
    for (const auto& [text, sheets] : sheetsWith)
        if (2 * sheets > static_cast<int>(pages.size())) repeated.insert(text);
    return repeated;
}

} // namespace tessary
