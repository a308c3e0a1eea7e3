#include "analysis/analyze_plan_set.hpp"

#include <future>

#include "analysis/read_drawings.hpp"
#include "analysis/read_pages.hpp"
#include "analysis/result_steps.hpp"
#include "conflicts/conflicts.hpp"
#include "detect/detect_items.hpp"
#include "sheets/sheet_index.hpp"

namespace tessary {

Analysis analyzePlanSet(pdf::PdfSource bytes,
                        const PlanSetInfo& info, const ProgressCallback& progress, int threads,
                        const ClockMs& clock) {
    auto report = [&](const ProgressRecord& r) {
        if (progress) progress(r);
    };
    const std::int64_t started = clock();
    Analysis out;
    int claimedPages = 0;
    out.pages = readPages(
        bytes, threads, [&](int page, int pages) { report(readingProgress(page, pages)); },
        [&](int pages, int claimed) {
            claimedPages = claimed;
            report(openedProgress(pages));
        });
    // The few pages whose tables or tag shapes the text leaves unread have their drawing read
    // on a second thread while the sheets are indexed; the file is let go once that is done
    // (at once, for most sets).
    auto drawingsRead = std::async(threads > 1 ? std::launch::async : std::launch::deferred,
                                   [file = std::move(bytes), &out]() mutable {
                                       PageDrawings drawings =
                                           readDrawingsDetectionNeeds(file, out.pages);
                                       file = {};
                                       return drawings;
                                   });
    const int pageCount = static_cast<int>(out.pages.size());

    report(indexingProgress(pageCount));
    std::vector<Sheet> sheets = indexSheets(out.pages);
    const PageDrawings drawings = drawingsRead.get();

    // Cross-sheet facts and scale bars do not depend on the items, so they are read on a
    // second thread while the items are detected; the results are the same either way.
    report(itemsProgress(pageCount));
    struct SheetChecks {
        std::vector<Conflict> attribute, scale;
    };
    auto checks = std::async(threads > 1 ? std::launch::async : std::launch::deferred, [&] {
        return SheetChecks{crossSheetConflicts(collectFacts(out.pages, sheets)),
                           scaleBarConflicts(out.pages, sheets)};
    });
    DetectedItems detected;
    try {
        detected = detectItems(out.pages, sheets, drawings);
    } catch (...) {
        checks.wait();
        throw;
    }

    if (auto note = claimedPagesNote(pageCount, claimedPages))
        detected.notes.insert(detected.notes.begin(), std::move(*note));

    report(conflictsProgress(pageCount));
    SheetChecks found = checks.get();
    std::vector<Conflict> conflicts = orderConflicts(
        std::move(found.attribute), std::move(found.scale), std::move(detected.conflicts));

    out.result = assembleResult(out.pages, std::move(sheets), std::move(detected),
                                std::move(conflicts), info, started, clock);
    report(doneProgress(pageCount));
    return out;
}

} // namespace tessary
