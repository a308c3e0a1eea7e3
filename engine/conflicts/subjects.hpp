// Subjects of labelled values: the feature a reading belongs to (POND 1, BLDG B, LOT 12A).
#pragma once

#include <string>
#include <string_view>

namespace tessary {

// Upper case, trailing colons and a trailing generic word (DATA, NOTES, TABLE …) removed,
// trimmed: POND 1 DATA: and Pond 1 are one subject.
std::string normalizeSubject(std::string_view subject);

// The first word of a normalised name that is a class word (POND, BLDG, LOT …, also with its id
// attached as in POND-3), else its last word; empty for an empty name.
std::string subjectClass(std::string_view name);

// True when a normalised name names one feature: its class word followed by a short id
// (POND 1, BLDG B, LOT 12A), or a mark such as CS-1.
bool isIdentifiedSubject(std::string_view name);

} // namespace tessary
