// JSON form of Page models, for debugging dumps.
#pragma once

#include "page/page_model.hpp"
#include "result/takeoff_json.hpp"

namespace tessary {

void to_json(Json& j, const TextLine& v);
void to_json(Json& j, const PageModel& v);

} // namespace tessary
