#include "app/folders/folder_name.hpp"

#include <algorithm>

#include <vector>

namespace tessary {

namespace {

constexpr std::size_t kLongestName = 80;

bool forbidden(char32_t c) {
    switch (c) {
    case '\\':
    case '/':
    case ':':
    case '*':
    case '?':
    case '"':
    case '<':
    case '>':
    case '|':
        return true;
    default:
        return c < 0x20 || c == 0x7f || (c >= 0x80 && c < 0xa0);
    }
}

bool whiteSpace(char32_t c) {
    return c == ' ' || c == 0xa0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200a) || c == 0x2028 ||
           c == 0x2029 || c == 0x202f || c == 0x205f || c == 0x3000 || c == 0xfeff;
}

// One character: its code point and its bytes in the name. A byte that does not start valid
// UTF-8 stands for itself.
struct Character {
    char32_t code;
    std::string_view bytes;
};

std::vector<Character> characters(std::string_view s) {
    std::vector<Character> out;
    std::size_t i = 0;
    while (i < s.size()) {
        const auto lead = static_cast<unsigned char>(s[i]);
        const std::size_t length = lead < 0x80    ? 1
                                   : lead >= 0xf0 ? 4
                                   : lead >= 0xe0 ? 3
                                   : lead >= 0xc0 ? 2
                                                  : 1;
        char32_t code = length == 1 ? lead : lead & (0x7f >> length);
        bool valid = i + length <= s.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(s[i + k]);
            valid = (next & 0xc0) == 0x80;
            code = (code << 6) | (next & 0x3f);
        }
        if (!valid) {
            out.push_back({lead, s.substr(i, 1)});
            ++i;
            continue;
        }
        out.push_back({code, s.substr(i, length)});
        i += length;
    }
    return out;
}

} // namespace

std::string folderNameFor(std::string_view planSetName) {
    // Forbidden characters and white space both collapse to one space, so the two steps
    // become one pass; then the ends are trimmed.
    std::vector<std::string_view> kept;
    bool pendingSpace = false;
    for (const Character& c : characters(planSetName)) {
        if (forbidden(c.code) || whiteSpace(c.code)) {
            pendingSpace = !kept.empty();
            continue;
        }
        if (pendingSpace) kept.emplace_back(" ");
        pendingSpace = false;
        kept.push_back(c.bytes);
    }
    if (kept.size() > kLongestName) kept.resize(kLongestName);
    const bool onlyDots =
        std::all_of(kept.begin(), kept.end(), [](std::string_view c) { return c == "."; });
    if (kept.empty() || onlyDots) return "Plan set";
    std::string name;
    for (std::string_view c : kept)
        name += c;
    return name;
}

} // namespace tessary
