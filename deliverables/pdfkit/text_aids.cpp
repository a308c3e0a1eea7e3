/*
 * Cleans text for one font, then measures it by summing glyph advances in order to wrap or shorten
 * it. The three public functions share the same cleaning, which replaces each code point with
 * exactly one other or itself, and measuring runs on the cleaned text. The width limit is
 * converted to thousandths of the size once, so sums compare with it directly; the size must
 * therefore not be zero.
 */
#include "deliverables/pdfkit/text_aids.hpp"

#include "deliverables/pdfkit/utf8.hpp"

namespace tessary::pdfkit {
namespace {

constexpr char32_t kEllipsis = U'…';

bool isWhiteSpace(char32_t c) {
    return c == ' ' || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

bool isControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

char32_t cleanCharacter(const FontMetrics& font, char32_t c) {
    if (c == U'‘' || c == U'’') return '\'';
    if (c == U'“' || c == U'”') return '"';
    // This comes before the control test, which would turn tabs and line feeds into "?". They
    // become spaces even if the font maps them to a glyph.
    if (isWhiteSpace(c) && (c < 0x20 || font.glyphOf(c) == 0)) return ' ';
    if (isControl(c) || c == kReplacementCharacter || font.glyphOf(c) == 0) return '?';
    return c;
}

std::u32string cleanCodePoints(const FontMetrics& font, std::string_view text) {
    std::u32string out = decodeUtf8(text);
    for (char32_t& c : out)
        c = cleanCharacter(font, c);
    return out;
}

// Widths are summed in thousandths of the size and scaled once, as FontMetrics::width does.
double thousandthsOf(const FontMetrics& font, std::u32string_view text) {
    double w = 0;
    for (char32_t c : text)
        w += font.advanceOf(font.glyphOf(c));
    return w;
}

} // namespace

std::string cleanText(const FontMetrics& font, std::string_view text) {
    return encodeUtf8(cleanCodePoints(font, text));
}

std::vector<std::string> wrapText(const FontMetrics& font, std::string_view text, double size,
                                  double width) {
    const std::u32string clean = cleanCodePoints(font, text);
    const double space = thousandthsOf(font, U" ");
    // A width of 100 at size 10 gives a limit of 10000.
    const double limit = width * 1000 / size;
    std::vector<std::string> lines;
    std::u32string line;
    double lineWidth = 0;
    std::size_t i = 0;
    while (i < clean.size()) {
        while (i < clean.size() && isWhiteSpace(clean[i]))
            ++i;
        const std::size_t start = i;
        while (i < clean.size() && !isWhiteSpace(clean[i]))
            ++i;
        // Only trailing white space was left, so there is no further word.
        if (start == i) break;
        const std::u32string_view word(clean.data() + start, i - start);
        const double wordWidth = thousandthsOf(font, word);
        // An empty line takes its word whatever the width, so no blank line is pushed before an
        // overlong word. With limit 10000, a line of 6000, a space of 250 and a word of 4000 make
        // 10250, so the word moves down.
        if (!line.empty() && lineWidth + space + wordWidth > limit) {
            lines.push_back(encodeUtf8(line));
            line.clear();
            lineWidth = 0;
        }
        // Runs of white space, line breaks included, collapse into this single space.
        if (!line.empty()) {
            line += ' ';
            lineWidth += space;
        }
        line += word;
        lineWidth += wordWidth;
    }
    if (!line.empty()) lines.push_back(encodeUtf8(line));
    return lines;
}

std::string fitText(const FontMetrics& font, std::string_view text, double size, double width) {
    std::u32string clean = cleanCodePoints(font, text);
    const double limit = width * 1000 / size;
    double w = thousandthsOf(font, clean);
    if (w <= limit) return encodeUtf8(clean);
    const double ellipsis = thousandthsOf(font, std::u32string_view(&kEllipsis, 1));
    // At least one character is kept, even if the result is then too wide. With limit 5000, an
    // ellipsis of 1000 and five glyphs of 1200, two are removed, leaving 3600 + 1000.
    while (clean.size() > 1 && w + ellipsis > limit) {
        w -= thousandthsOf(font, std::u32string_view(&clean.back(), 1));
        clean.pop_back();
    }
    return encodeUtf8(clean) + "…";
}

} // namespace tessary::pdfkit
