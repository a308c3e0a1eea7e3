/*
 * Writes one page whose texts share a single font, /F1, and changes only that font's dictionary
 * according to the OddFont case. Widths go straight into the dictionary, while the surrogate case
 * adds a separate ToUnicode stream.
 */
#include "odd_font_pdf.hpp"

#include <fmt/format.h>

#include "raw_pdf.hpp"

namespace planset {

namespace {

// Gives 224 numbers, one for each code from 32 to 255, to agree with the /FirstChar and /LastChar
// written beside them.
std::string widths(int width) {
    std::string out;
    for (int code = 32; code <= 255; ++code)
        out += (code > 32 ? " " : "") + std::to_string(width);
    return out;
}

std::string stream(const std::string& data) {
    return fmt::format("<< /Length {} >>\nstream\n{}\nendstream", data.size(), data);
}

} // namespace

std::string oddFontPdf(OddFont font, const std::vector<ShownText>& texts, double width,
                       double height) {
    std::string content;
    // Each text has its own BT and ET, which resets the text matrix, so Td places it from the page
    // origin and not from the previous text.
    for (const ShownText& t : texts)
        content += fmt::format("BT /F1 {} Tf {} {} Td ({}) Tj ET\n", t.size, t.x, t.y, t.bytes);
    std::string fontDict = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica";
    if (font == OddFont::ZeroWidths)
        fontDict += " /FirstChar 32 /LastChar 255 /Widths [" + widths(0) + "]";
    if (font == OddFont::Widths500)
        fontDict += " /FirstChar 32 /LastChar 255 /Widths [" + widths(500) + "]";
    // Object 6 exists only in this case: it is the sixth body, pushed after the five common ones.
    if (font == OddFont::LoneSurrogate) fontDict += " /ToUnicode 6 0 R";
    fontDict += " >>";
    std::vector<std::string> bodies = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        fmt::format("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 {} {}] "
                    "/Resources << /Font << /F1 4 0 R >> >> /Contents 5 0 R >>",
                    width, height),
        fontDict,
        stream(content),
    };
    if (font == OddFont::LoneSurrogate)
        bodies.push_back(stream("/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
                                "/CMapName /Odd def\n"
                                "1 begincodespacerange <00> <FF> endcodespacerange\n"
                                "1 beginbfchar <7E> <D800> endbfchar\n"
                                "endcmap CMapName currentdict /CMap defineresource pop end end"));
    return rawPdf(bodies);
}

} // namespace planset
