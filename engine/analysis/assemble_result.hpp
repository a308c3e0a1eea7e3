// The Takeoff result put together once pages are read, sheets indexed, items detected and
// conflicts ordered.
//
// An analysis run goes: open; read every page; index the sheets; detect the items; check and
// order the conflicts; number the items; total them by category; check that every location
// lands on its sheet; fill the truth panel; write the notes; name the set and stamp the times.
// The driver does the first five (with their progress reports) and notes the start time; this
// assembler does the rest — numbering, totals (before the off-sheet check, so a total's
// `verify` leaves out items that check turns to VERIFY), the off-sheet check, the truth record
// (after it), the notes, the plan set's name when the user gave none — and reads the end time
// last, so the run's times cover the whole assembly.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "detect/detect_items.hpp"
#include "page/page_model.hpp"
#include "result/takeoff.hpp"

namespace tessary {

// What the caller knows about the dropped file.
struct PlanSetInfo {
    std::string name; // as the user set it; empty when the set is still named after its file
    std::string fileName;
    std::int64_t bytes = 0;
};

// Milliseconds since the epoch; the system clock in a run, a fixed sequence in tests.
using ClockMs = std::function<std::int64_t()>;
std::int64_t systemClockMs();

// `conflicts` are the run's ordered conflicts with their ids (orderConflicts, which already took
// in `detected.conflicts`; those are not read again here). `startedMs` is the run's start;
// `clock` is read once, after every other step, for the end time. A clock set back during the
// run gives an end equal to the start, so `finishedAt` − `startedAt` is always `elapsedMs`.
// The caller reports "done" after this returns.
TakeoffResult assembleResult(const std::vector<PageModel>& pages, std::vector<Sheet> sheets,
                             DetectedItems detected, std::vector<Conflict> conflicts,
                             const PlanSetInfo& info, std::int64_t startedMs,
                             const ClockMs& clock);

} // namespace tessary
