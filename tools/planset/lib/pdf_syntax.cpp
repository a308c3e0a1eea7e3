// Numbers and strings written in PDF syntax.
#include "pdf_internal.hpp"

#include <cmath>
#include <fmt/format.h>
#include <iterator>

namespace planset::detail {

void appendNumber(std::string& out, double value, int decimals) {
    if (!std::isfinite(value)) value = 0;
    const std::size_t start = out.size();
    fmt::format_to(std::back_inserter(out), "{:.{}f}", value, decimals);
    if (out.find('.', start) != std::string::npos) {
        while (out.back() == '0')
            out.pop_back();
        if (out.back() == '.') out.pop_back();
    }
    if (out.compare(start, std::string::npos, "-0") == 0) out.erase(start, 1);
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
