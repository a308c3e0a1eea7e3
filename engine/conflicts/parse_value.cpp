// Reading one value of an attribute kind out of a text.
#include <cctype>
#include <cstdlib>

#include "common/numbers.hpp"
#include "common/regex.hpp"
#include "common/text.hpp"
#include "conflicts/attributes.hpp"

namespace tessary {

namespace {

// The number in the display once everything but digits, "." and "-" is gone. A unit's own
// full stop (25.5 FT.) is left over after the number and does not spoil it.
std::optional<double> numberOf(std::string_view display) {
    std::string digits;
    for (char c : display)
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-') digits += c;
    // A last full stop is dropped only while an earlier one remains: "25.5 FT." collects as
    // "25.5." and becomes "25.5", while "25." keeps its stop, which strtod accepts as part of the
    // number.
    while (!digits.empty() && digits.back() == '.' && digits.find('.') != digits.size() - 1)
        digits.pop_back();
    if (digits.empty()) return std::nullopt;
    char* end = nullptr;
    double value = std::strtod(digits.c_str(), &end);
    // The whole collected text has to be one number. "12-5" is read as 12 and stops at the second
    // sign, so it is refused rather than cut short.
    if (end != digits.c_str() + digits.size()) return std::nullopt;
    return value;
}

// The first match of the pattern supplies both halves of the result: a key with two decimals for
// comparing, and the text as written for showing. Thus 25' and 25.0 FT share the key 25.00 but
// keep their own displays.
std::optional<ParsedValue> numeric(const Regex& pattern, std::string_view text) {
    auto m = pattern.search(text);
    if (!m) return std::nullopt;
    std::string display = squish(m->group());
    auto number = numberOf(display);
    if (!number) return std::nullopt;
    return ParsedValue{toFixed(*number, 2), display};
}

std::optional<ParsedValue> identifier(std::string_view text) {
    // The lone \d in the middle forces a digit into the match, so a plain word before the number
    // is passed over: "NO 12-345" yields "12-345".
    static const Regex pattern("[A-Z0-9][A-Z0-9.\\-\\/]*\\d[A-Z0-9.\\-\\/]*", "i");
    auto m = pattern.search(text);
    if (!m) return std::nullopt;
    std::string display = squish(m->group());
    int digits = 0;
    for (char c : display)
        if (std::isdigit(static_cast<unsigned char>(c))) ++digits;
    // Three digits are the least an id may carry: "A-12" gives nothing, "A-123" is taken. Only the
    // first match is weighed; a later one in the same text is not tried.
    if (digits < 3) return std::nullopt;
    return ParsedValue{removeWhitespace(toUpper(display)), display};
}

std::optional<ParsedValue> area(std::string_view text) {
    static const Regex pattern(
        "\\d[\\d,]*(?:\\.\\d+)?\\s*±?\\s*(?:AC\\b|ACRES?\\b|SF\\b|S\\.F\\.|SQ\\.?\\s?FT)", "i");
    // Every part is optional, so this matches at the start of whatever it is given. That is why
    // the search result below is used without a check.
    static const Regex leadingNumber("^[\\d,]*(?:\\.\\d+)?");
    auto m = pattern.search(text);
    if (!m) return std::nullopt;
    std::string display = squish(m->group());
    std::string number;
    for (char c : leadingNumber.search(display)->group())
        if (c != ',') number += c;
    // Of the units the pattern accepts, only AC and ACRES contain these two letters. The unit
    // becomes part of the key and nothing is converted: "1,250.5 SF" gives "1250.50 SF", and an
    // area in acres never equals one in square feet.
    bool acres = toUpper(display).find("AC") != std::string::npos;
    return ParsedValue{toFixed(std::strtod(number.c_str(), nullptr), 2) + (acres ? " AC" : " SF"),
                       display};
}

std::optional<ParsedValue> freeText(std::string_view text) {
    static const Regex pattern(".{2,}");
    auto m = pattern.search(text);
    if (!m) return std::nullopt;
    std::string display = squish(m->group());
    if (display.empty()) return std::nullopt;
    // The key keeps letters and digits alone, so that "R-1" and "R 1" compare equal.
    std::string key;
    for (char c : toUpper(display))
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) key += c;
    return ParsedValue{key, display};
}

} // namespace

std::optional<ParsedValue> parseValue(AttributeKind kind, std::string_view text) {
    // A number with decimals counts with or without a foot mark, but a whole number needs the mark
    // and at least two digits: "25.5" and "25'" are read, a bare "25" is not.
    static const Regex elevation("-?\\d{1,4}\\.\\d{1,3}\\s*'?|-?\\d{2,4}\\s*'");
    // The unit is required here, whether or not the number has decimals, so a bare "25.5" is no
    // distance.
    static const Regex distance("\\d{1,4}(?:\\.\\d+)?\\s*(?:'|FT\\.?|FEET|FOOT)", "i");
    switch (kind) {
    case AttributeKind::Elevation:
        return numeric(elevation, text);
    case AttributeKind::Distance:
        return numeric(distance, text);
    case AttributeKind::Id:
        return identifier(text);
    case AttributeKind::Area:
        return area(text);
    case AttributeKind::Text:
        return freeText(text);
    }
    return std::nullopt;
}

} // namespace tessary
