// The tag vocabulary: which plan words are marks, and what each kind of mark stands for.
#pragma once

#include <string>
#include <string_view>

#include "common/regex.hpp"

namespace tessary {

struct TagRule {
    Regex pattern;
    std::string category;
    std::string description;
    bool onePerMark = false; // a mark under this rule is one object however often it is shown
};

// The first rule whose pattern matches the whole word (upper-cased), or nullptr.
const TagRule* matchTagRule(std::string_view word);

// What a row of a schedule stands for when no tag rule knows its mark (AW255, FWH3180): taken
// from the schedule's title, so a window schedule's rows are windows. Its pattern matches no
// word.
const TagRule& scheduleKindRule(std::string_view scheduleTitle);

// A mark with a letter prefix (AW255, FWH3180, TW2072), as opposed to a bare number (101A, 12).
bool isLetteredMark(std::string_view mark);

// Windows, doors and openings: the categories a building schedule sizes.
bool isBuildingCategory(std::string_view category);

// A mark as it identifies an item: upper case, white space removed.
std::string normalizeMark(std::string_view mark);

} // namespace tessary
