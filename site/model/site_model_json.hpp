// JSON form of the Site model: the member names in their fixed order; the grid's heights as a
// plain list of numbers holding the 32-bit values exactly.
#pragma once

#include "result/takeoff_json.hpp"
#include "site/model/site_model.hpp"

namespace tessary {

void to_json(Json& j, const SiteModel& v);

} // namespace tessary
