// The feature a block's first line names for the readings below it.
#include "common/text.hpp"
#include "conflicts/facts.hpp"

namespace tessary {

namespace {

// True when nothing but digits, number punctuation, white space and plus-minus signs is found, and
// so for empty text too. The plus-minus sign takes two bytes and is matched as a pair, since
// kFigureBytes is searched one byte at a time.
bool onlyFigures(std::string_view text) {
    static constexpr std::string_view kFigureBytes = "0123456789.-',"
                                                     " \t\n\r\f\v";
    static constexpr std::string_view kPlusMinus = "\xC2\xB1";
    for (std::size_t i = 0; i < text.size();) {
        if (text.substr(i, kPlusMinus.size()) == kPlusMinus) {
            i += kPlusMinus.size();
        } else if (kFigureBytes.find(text[i]) != std::string_view::npos) {
            ++i;
        } else {
            return false;
        }
    }
    return true;
}

bool isFeatureWord(std::string_view label) {
    std::string upper = toUpper(label);
    return upper == "BASIN" || upper == "POND" || upper == "BUILDING" || upper == "STRUCTURE";
}

} // namespace

std::string blockSubject(const PageModel& page, int lineIndex) {
    if (lineIndex < 0 || static_cast<std::size_t>(lineIndex) >= page.blockOfLine.size()) return {};
    int blockIndex = page.blockOfLine[static_cast<std::size_t>(lineIndex)];
    if (blockIndex < 0 || static_cast<std::size_t>(blockIndex) >= page.blocks.size()) return {};
    const TextBlock& block = page.blocks[static_cast<std::size_t>(blockIndex)];
    // A line that opens its block has no heading above it. The size test comes first, so front()
    // is not reached on an empty block.
    if (block.lines.size() < 2 || block.lines.front() == lineIndex) return {};
    int firstIndex = block.lines.front();
    if (firstIndex < 0 || static_cast<std::size_t>(firstIndex) >= page.lines.size()) return {};
    const std::string first = trim(page.lines[static_cast<std::size_t>(firstIndex)].text);

    std::size_t separator = first.find_first_of(":=");
    // "POND: 3" gives "3", while "SCALE: 20" names no feature and gives nothing. A heading that
    // ends in a colon, such as "POND 3:", skips this branch and is returned whole, colon included.
    if (separator != std::string::npos && first.back() != ':') {
        if (isFeatureWord(trim(std::string_view(first).substr(0, separator))))
            return trim(std::string_view(first).substr(separator + 1));
        return {};
    }
    // A bare dimension or elevation, or a blank line, is no feature name.
    if (onlyFigures(first)) return {};
    return first;
}

} // namespace tessary
