#include "site/walkthrough/text_fit.hpp"

#include "common/text.hpp"

namespace tessary::site {

namespace {

// Byte length of the text without its last `n` code points.
std::size_t withoutLast(const std::string& text, std::size_t n) {
    std::size_t end = text.size();
    while (n > 0 && end > 0) {
        --end;
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
        --n;
    }
    return end;
}

} // namespace

std::string fitLine(const std::string& text, double limit, const MeasureText& measure) {
    std::string shown = text;
    bool shortened = false;
    while (codePointLength(shown) > 3 && measure(shown) > limit) {
        shown.resize(withoutLast(shown, 2));
        shortened = true;
    }
    if (!shortened) return shown;
    while (!shown.empty() && shown.back() == ' ') shown.pop_back();
    return shown + "…";
}

std::vector<std::string> wrapLines(const std::string& text, double width, std::size_t maxLines,
                                   const MeasureText& measure) {
    std::vector<std::string> lines;
    std::string line;
    const std::string words = squish(text);
    std::size_t at = 0;
    while (at < words.size() && lines.size() < maxLines) {
        std::size_t end = words.find(' ', at);
        if (end == std::string::npos) end = words.size();
        const std::string word = words.substr(at, end - at);
        at = end + 1;
        const std::string longer = line.empty() ? word : line + " " + word;
        if (!line.empty() && measure(longer) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = longer;
        }
    }
    if (!line.empty() && lines.size() < maxLines) lines.push_back(line);
    return lines;
}

} // namespace tessary::site
