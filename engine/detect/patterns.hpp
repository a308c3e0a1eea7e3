// Patterns shared by the item detectors: existing work, sizes written as pairs, references.
#pragma once

#include <string>
#include <string_view>

namespace tessary {

// True when upper-case text marks its subject as existing or by others.
bool isExistingWork(std::string_view upperText);
// True when upper-case text points elsewhere (a standard, a detail, a sheet).
bool isReferenceText(std::string_view upperText);
// The first size pair in the text, its two sizes joined by " x "; empty when there is none.
std::string findDimensionPair(std::string_view text);

} // namespace tessary
