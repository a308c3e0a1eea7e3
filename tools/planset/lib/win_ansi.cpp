// UTF-8 to WinAnsi, the single-byte encoding of every font the builder writes.
#include "pdf_internal.hpp"

#include <array>
#include <utility>

namespace planset::detail {
namespace {

// The characters WinAnsi places at 128..159 (all other codes from 32 up are Latin-1).
constexpr std::array<std::pair<char32_t, unsigned char>, 27> kWinAnsiExtras = {{
    {0x20AC, 128}, {0x201A, 130}, {0x0192, 131}, {0x201E, 132}, {0x2026, 133}, {0x2020, 134},
    {0x2021, 135}, {0x02C6, 136}, {0x2030, 137}, {0x0160, 138}, {0x2039, 139}, {0x0152, 140},
    {0x017D, 142}, {0x2018, 145}, {0x2019, 146}, {0x201C, 147}, {0x201D, 148}, {0x2022, 149},
    {0x2013, 150}, {0x2014, 151}, {0x02DC, 152}, {0x2122, 153}, {0x0161, 154}, {0x203A, 155},
    {0x0153, 156}, {0x017E, 158}, {0x0178, 159},
}};

char winAnsiCode(char32_t c) {
    if ((c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    for (const auto& [unicode, code] : kWinAnsiExtras) {
        if (unicode == c) return static_cast<char>(code);
    }
    return '?';
}

} // namespace

std::string toWinAnsi(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    forEachCodePoint(utf8, [&](char32_t c) { out.push_back(winAnsiCode(c)); });
    return out;
}

} // namespace planset::detail
