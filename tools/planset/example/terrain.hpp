// The ground of Lot F: a gentle slope falling from the north-east corner towards the wetland in
// the south-west, and, as graded, a building pad, inlet sags and the wet pond carved into it.
#pragma once

#include "geometry.hpp"

namespace planset::example {

// Ground elevations (feet) at a site point (feet east, feet south of the sheet origin).
double existingGround(Vec p);
double proposedGround(Vec p);

} // namespace planset::example
