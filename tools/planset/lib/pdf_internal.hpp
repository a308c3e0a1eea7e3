// Helpers shared by the builder's source files; not part of the library's interface.
#pragma once

#include "pdf_builder.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace planset::detail {

// Decodes the UTF-8 sequence starting at s[i] into `out` and returns its length; a byte that
// does not start a valid, shortest-form sequence is taken as Latin-1 (length 1).
std::size_t decodeUtf8At(std::string_view s, std::size_t i, char32_t& out);

template <class Visit> void forEachCodePoint(std::string_view utf8, Visit&& visit) {
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t c = 0;
        i += decodeUtf8At(utf8, i, c);
        visit(c);
    }
}

// UTF-8 text as WinAnsi bytes; a byte that is not part of valid UTF-8 is taken as Latin-1 and
// every character WinAnsi cannot show becomes '?'.
std::string toWinAnsi(std::string_view utf8);

// Advance widths in 1/1000 text-space units for WinAnsi codes 32..255.
using WidthTable = std::array<std::uint16_t, 224>;
constexpr int kFirstWidthCode = 32;
const WidthTable& widthTable(Font font);
std::string_view baseFontName(Font font);
// Resource name of the font in every page's and form's /Font dictionary, e.g. "F1".
std::string_view fontResourceName(Font font);
constexpr std::array<Font, 4> kAllFonts = {Font::Helvetica, Font::HelveticaBold, Font::Courier,
                                           Font::TimesRoman};

// A number in PDF syntax: rounded to `decimals` places (0..6), fixed notation, trailing zeros
// dropped, never "-0"; a value that is not finite is written as 0.
void appendNumber(std::string& out, double value, int decimals = 4);
// Bytes as a PDF literal string with ( ) \ and line breaks escaped.
void appendLiteralString(std::string& out, std::string_view bytes);
// UTF-8 as a PDF text string: a literal string when plain ASCII, else UTF-16BE hex with a BOM.
void appendTextString(std::string& out, std::string_view utf8);

// zlib stream at a fixed compression level, so the same input gives the same bytes.
std::string deflateBytes(std::string_view data);

// Deterministic generated pixels: 8-bit greyscale rows, and 1-bit mask rows padded to bytes.
std::string greyPixels(int width, int height, std::uint32_t seed);
std::string maskBits(int width, int height, std::uint32_t seed);

} // namespace planset::detail
