#include "detect/patterns.hpp"

#include "common/regex.hpp"

namespace tessary {

bool isExistingWork(std::string_view upperText) {
    // EX. stands outside the closing \b: a full stop followed by a space (EX. CURB) is no word
    // boundary, and the abbreviation must still read as existing.
    static const Regex existing(
        R"(\b(?:(EXISTING|EXIST\.?|PERMITTED|TO REMAIN|BY OTHERS)\b|EX\.))");
    return existing.test(upperText);
}

bool isReferenceText(std::string_view upperText) {
    static const Regex reference(
        R"(\b(ASTM|AASHTO|ANSI|INDEX|FDOT|SECTION|SPEC|DETAIL|SHEET|SEE)\b)");
    return reference.test(upperText);
}

std::string findDimensionPair(std::string_view text) {
    static const Regex pair(
        R"re((\d{1,2}'\s*-?\s*\d{1,2}(?:\s?\d\/\d)?"?|\d{2,3}(?:\s?\d\/\d)?")\s*[xX×]\s*(\d{1,2}'\s*-?\s*\d{1,2}(?:\s?\d\/\d)?"?|\d{2,3}(?:\s?\d\/\d)?"))re");
    auto m = pair.search(text);
    if (!m) return {};
    return std::string(m->group(1)) + " x " + std::string(m->group(2));
}

} // namespace tessary
