// JSON form of the comparison of two versions, as the service answers it and `--json` prints it.
#pragma once

#include "compare/comparison.hpp"
#include "result/takeoff_json.hpp"

namespace tessary {

void to_json(Json& j, const ComparedSet& v);
void to_json(Json& j, const SheetSide& v);
void to_json(Json& j, const SheetChange& v);
void to_json(Json& j, const ItemSide& v);
void to_json(Json& j, const ItemChange& v);
void to_json(Json& j, const ConflictSide& v);
void to_json(Json& j, const ConflictChange& v);
void to_json(Json& j, const TotalChange& v);
void to_json(Json& j, const ChangeCounts& v);
void to_json(Json& j, const Comparison& v);

} // namespace tessary
