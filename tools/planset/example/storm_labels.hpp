// Tags of the storm structures and the length call-outs of the pipes between them.
#pragma once

#include "canvas.hpp"
#include "plan_view.hpp"

namespace planset::example {

// The tag block of every structure (or of those also on the pond sheet), with a leader.
void labelStormStructures(Canvas& canvas, const Viewport& view, bool onlyPondSheet);
// "{feet} LF OF {inches}\" RCP (S={slope}%)" along each pipe.
void labelStormPipes(Canvas& canvas, const Viewport& view, bool onlyPondSheet);

} // namespace planset::example
