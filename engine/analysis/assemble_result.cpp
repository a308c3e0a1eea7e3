// The finished Takeoff result from the stages' records.
#include "analysis/assemble_result.hpp"

#include <algorithm>
#include <chrono>

#include "analysis/result_steps.hpp"
#include "common/numbers.hpp"
#include "sheets/sheet_index.hpp"

namespace tessary {

std::int64_t systemClockMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

TakeoffResult assembleResult(const std::vector<PageModel>& pages, std::vector<Sheet> sheets,
                             DetectedItems detected, std::vector<Conflict> conflicts,
                             const PlanSetInfo& info, std::int64_t startedMs,
                             const ClockMs& clock) {
    TakeoffResult result;
    std::vector<Item> numbered = numberItems(std::move(detected.items));
    result.totals = categoryTotals(numbered, sheetFamilies(sheets));
    OffSheetCheck checked = checkOffSheet(std::move(numbered), sheets);
    result.truth = buildTruth(checked.items, sheets, checked.offSheet, detected.misses);
    result.notes = runNotes(std::move(detected.notes), sheets);

    result.engineVersion = kEngineVersion;
    result.planSet.name = info.name.empty() ? namePlanSet(sheets, info.fileName) : info.name;
    if (info.name.empty())
        if (auto project = projectName(sheets)) {
            result.planSet.name = project->name;
            result.notes.push_back(project->note);
        }
    result.planSet.fileName = info.fileName;
    result.planSet.bytes = info.bytes;
    result.planSet.pages = static_cast<int>(pages.size());
    result.sheets = std::move(sheets);
    result.items = std::move(checked.items);
    result.conflicts = std::move(conflicts);
    result.areas = std::move(detected.areas);
    const std::int64_t finishedMs = std::max(clock(), startedMs);
    result.startedAt = isoFromMs(startedMs);
    result.finishedAt = isoFromMs(finishedMs);
    result.elapsedMs = finishedMs - startedMs;
    return result;
}

} // namespace tessary
