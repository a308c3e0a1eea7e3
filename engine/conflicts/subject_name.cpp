// Normalised subject names, their class and whether they identify one feature.
#include <array>
#include <sstream>
#include <vector>

#include "common/regex.hpp"
#include "common/text.hpp"
#include "conflicts/subjects.hpp"

namespace tessary {

namespace {

// Words are compared whole, so a plural such as PONDS is not a class word. The stated size has to
// follow the list: a larger one would leave empty entries at the end.
constexpr std::array<std::string_view, 21> kClassWords = {
    "POND",      "BASIN",   "LAKE",  "BUILDING",  "BLDG",  "TANK",   "WALL",
    "STRUCTURE", "SKIMMER", "WEIR",  "BERM",      "UNIT",  "LOT",    "TRACT",
    "PHASE",     "SWALE",   "DITCH", "RESIDENCE", "HOUSE", "GARAGE", "POOL"};

bool isClassWord(std::string_view word) {
    for (std::string_view c : kClassWords)
        if (c == word) return true;
    return false;
}

std::vector<std::string> words(std::string_view text) {
    std::vector<std::string> out;
    std::istringstream in{std::string(text)};
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

} // namespace

std::string normalizeSubject(std::string_view subject) {
    static const Regex trailingColons(":+$");
    static const Regex genericWord(
        "\\s*\\b(INFORMATION|INFO|DATA|TABLE|NOTES?|SUMMARY|DETAILS?|SCHEDULE)\\b\\s*:?$");
    // Colons come off before the generic word so that it stands at the end: "Pond 1 Data:" becomes
    // "POND 1 DATA", then "POND 1". A subject made of one generic word alone, such as NOTES, ends
    // up empty.
    std::string name = squish(toUpper(subject));
    name = trailingColons.replaceAll(name, "");
    name = genericWord.replaceAll(name, "");
    return trim(name);
}

std::string subjectClass(std::string_view name) {
    std::vector<std::string> ws = words(name);
    for (const std::string& w : ws) {
        if (isClassWord(w)) return w;
        // POND-3 and POND#3 are the class word with its id attached.
        std::size_t mark = w.find_first_of("#-");
        if (mark != std::string::npos && isClassWord(std::string_view(w).substr(0, mark)))
            return w.substr(0, mark);
    }
    // No class word was found, so the last word serves as the class: NORTH OUTFALL gives OUTFALL.
    return ws.empty() ? std::string() : ws.back();
}

bool isIdentifiedSubject(std::string_view name) {
    static const Regex markName("^[A-Z]{1,4}-\\d{1,3}[A-Z]?$");
    // The id must be all that is left after the class word: one or two letters, or up to three
    // digits and perhaps a letter. LOT 12A passes, while POND 1 NORTH does not.
    static const Regex idAfterClass("^\\s*[#-]?\\s*(?:[A-Z]{1,2}|\\d{1,3}[A-Z]?)$");
    if (name.empty()) return false;
    if (markName.test(name)) return true;
    const std::string cls = subjectClass(name);
    if (cls.empty()) return false;
    // The class word is a word of the name: it starts the name or follows white space.
    for (std::size_t at = name.find(cls); at != std::string_view::npos;
         at = name.find(cls, at + 1)) {
        // The class can first turn up inside a longer word, so the loop moves on to the next
        // place. In BLOT LOT 3 the hit within BLOT is passed over, and the second LOT, followed by
        // 3, decides.
        bool wordStart = at == 0 || isSpace(name[at - 1]);
        if (wordStart && idAfterClass.test(name.substr(at + cls.size()))) return true;
    }
    return false;
}

} // namespace tessary
