#include "sheet_table.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "common/numbers.hpp"
#include "common/text.hpp"

namespace tessary::cli {

namespace {

// The text padded to `width` characters, or cut to fit with a final "~" (never inside a
// multi-byte character).
std::string cell(const std::string& s, std::size_t width) {
    std::size_t len = codePointLength(s);
    if (len <= width) return s + std::string(width - len, ' ');
    std::size_t end = 0;
    for (std::size_t kept = 0; kept + 1 < width && end < s.size(); ++kept) {
        ++end;
        while (end < s.size() && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) ++end;
    }
    return s.substr(0, end) + "~";
}

} // namespace

std::string sheetTable(const std::vector<Sheet>& sheets) {
    std::size_t labelW = 5, titleW = 5, scaleW = 5;
    for (const Sheet& s : sheets) {
        labelW = std::max(labelW, codePointLength(s.label));
        titleW = std::max(titleW, codePointLength(s.title));
        scaleW = std::max(scaleW, codePointLength(s.scale.value_or("-")));
    }
    titleW = std::min<std::size_t>(titleW, 48);
    std::string out = fmt::format("{:>4}  {}  {}  {}  {:<6}  {}\n", "Page", cell("Sheet", labelW),
                                  cell("Title", titleW), cell("Scale", scaleW), "Kind", "Size (in)");
    for (const Sheet& s : sheets) {
        out += fmt::format("{:>4}  {}  {}  {}  {:<6}  {} x {}\n", s.page + 1, cell(s.label, labelW),
                           cell(s.title.empty() ? "-" : s.title, titleW),
                           cell(s.scale.value_or("-"), scaleW), s.kind, toFixed(s.widthIn, 1),
                           toFixed(s.heightIn, 1));
    }
    return out;
}

} // namespace tessary::cli
