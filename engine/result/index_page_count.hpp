// How many index pages the overlay puts in front of the sheets: the site model and the
// walkthrough add it to a sheet's page index to find that sheet in the overlay.
#pragma once

#include "result/takeoff.hpp"

namespace tessary {

// 26 sheets fit on the first index page and 40 on each further one.
int indexPageCount(const TakeoffResult& result);

} // namespace tessary
