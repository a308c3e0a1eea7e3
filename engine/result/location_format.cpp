/*
 * Writes a location as one line of text, in two forms that differ only in the separator after the
 * sheet.
 */
#include "common/numbers.hpp"
#include "result/takeoff.hpp"

namespace tessary {

std::string formatLocation(const Location& loc) {
    return loc.sheet + " @ " + toFixed(loc.inX, 1) + " in right, " + toFixed(loc.inY, 1) +
           " in down";
}

std::string locationLabel(const Location& loc) {
    return loc.sheet + " \u00B7 " + toFixed(loc.inX, 1) + " in right, " + toFixed(loc.inY, 1) +
           " in down";
}

} // namespace tessary
