// The progress texts of a run, phase by phase.
#include "analysis/progress.hpp"

#include <fmt/format.h>

#include "common/numbers.hpp"

namespace tessary {

ProgressRecord openingProgress(const std::string& fileName, std::int64_t bytes) {
    return {"open", std::nullopt,
            fmt::format("Opening {} ({} MB)", fileName,
                        toFixed(static_cast<double>(bytes) / 1000000, 1)),
            std::nullopt};
}

ProgressRecord openedProgress(int pages) {
    return {"open", pages, fmt::format("Opened {} sheets", pages), std::nullopt};
}

ProgressRecord readingProgress(int page, int pages) {
    return {"read", pages, fmt::format("Reading sheet {} of {}", page, pages), page};
}

ProgressRecord indexingProgress(int pages) {
    return {"index", pages, "Indexing title blocks", std::nullopt};
}

ProgressRecord itemsProgress(int pages) {
    return {"items", pages, "Finding tags, schedules and call-outs", std::nullopt};
}

ProgressRecord conflictsProgress(int pages) {
    return {"conflicts", pages, "Checking every sheet against every other sheet", std::nullopt};
}

ProgressRecord doneProgress(int pages) {
    return {"done", pages, "Done", std::nullopt};
}

ProgressRecord siteProgress() {
    return {"site", std::nullopt, "Building the site from the grading contours", std::nullopt};
}

ProgressRecord overlayProgress() {
    return {"overlay", std::nullopt, "Marking up your sheets", std::nullopt};
}

ProgressRecord overlaySheetProgress(int page, int pages) {
    return {"overlay", pages, fmt::format("Marking up sheet {} of {}", page, pages), page};
}

} // namespace tessary
