// Numbers and strings written in PDF syntax.
#include "pdf_internal.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <fmt/format.h>
#include <iterator>

namespace planset::detail {

void appendNumber(std::string& out, double value, int decimals) {
    static constexpr std::array<std::uint64_t, 7> kPowers = {1,     10,     100,    1000,
                                                             10000, 100000, 1000000};
    if (!std::isfinite(value)) value = 0;
    decimals = std::clamp(decimals, 0, static_cast<int>(kPowers.size()) - 1);
    const double scaled = std::round(std::abs(value) * static_cast<double>(kPowers[decimals]));
    if (scaled >= 1e18) {
        // Beyond the fast path's integer range: rare, so exact formatting is affordable.
        fmt::format_to(std::back_inserter(out), "{:.0f}", value);
        return;
    }
    const auto units = static_cast<std::uint64_t>(scaled);
    if (units == 0) {
        out.push_back('0');
        return;
    }
    if (value < 0) out.push_back('-');
    const std::uint64_t whole = units / kPowers[decimals];
    std::uint64_t fraction = units % kPowers[decimals];
    char digits[24];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, whole).ptr);
    if (fraction == 0) return;
    int places = decimals;
    while (fraction % 10 == 0) {
        fraction /= 10;
        --places;
    }
    out.push_back('.');
    char* end = std::to_chars(digits, digits + sizeof digits, fraction).ptr;
    out.append(static_cast<std::size_t>(places - (end - digits)), '0');
    out.append(digits, end);
}

void appendLiteralString(std::string& out, std::string_view bytes) {
    out.push_back('(');
    for (char c : bytes) {
        switch (c) {
        case '(':
        case ')':
        case '\\':
            out.push_back('\\');
            out.push_back(c);
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out.push_back(c);
        }
    }
    out.push_back(')');
}

void appendTextString(std::string& out, std::string_view utf8) {
    bool ascii = true;
    for (char c : utf8)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) {
        appendLiteralString(out, utf8);
        return;
    }
    out += "<FEFF";
    const auto unit = [&](unsigned value) {
        fmt::format_to(std::back_inserter(out), "{:04X}", value);
    };
    forEachCodePoint(utf8, [&](char32_t c) {
        if (c >= 0x10000) {
            unit(0xD800 + ((c - 0x10000) >> 10));
            unit(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            unit(c);
        }
    });
    out.push_back('>');
}

} // namespace planset::detail
