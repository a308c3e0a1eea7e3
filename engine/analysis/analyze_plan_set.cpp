#include "analysis/analyze_plan_set.hpp"

#include <chrono>

#include "analysis/read_pages.hpp"
#include "conflicts/conflicts.hpp"
#include "detect/detect_items.hpp"
#include "sheets/sheet_index.hpp"

namespace tessary {

namespace {

int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace

Analysis analyzePlanSet(const std::shared_ptr<const std::vector<unsigned char>>& bytes,
                        const PlanSetInfo& info, const ProgressCallback& progress, int threads) {
    auto report = [&](const ProgressRecord& r) {
        if (progress) progress(r);
    };
    const int64_t started = nowMs();
    report(openingProgress(info.fileName, info.bytes));
    const int pageCount = countPages(bytes);
    report(openedProgress(pageCount));

    Analysis out;
    out.pages = readPages(bytes, threads,
                          [&](int page, int pages) { report(readingProgress(page, pages)); });

    report(indexingProgress(pageCount));
    std::vector<Sheet> sheets = indexSheets(out.pages);

    report(itemsProgress(pageCount));
    DetectedItems detected = detectItems(out.pages, sheets);

    report(conflictsProgress(pageCount));
    std::vector<Conflict> conflicts =
        orderConflicts(crossSheetConflicts(collectFacts(out.pages, sheets)),
                       scaleBarConflicts(out.pages, sheets), std::move(detected.conflicts));
    detected.conflicts.clear();

    out.result = assembleResult(out.pages, std::move(sheets), std::move(detected),
                                std::move(conflicts), info, started, nowMs());
    report(doneProgress(pageCount));
    return out;
}

} // namespace tessary
