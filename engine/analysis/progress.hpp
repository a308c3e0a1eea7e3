// Progress of an analysis run: the record every stage reports and the texts it shows, so the
// engine, the worker and the overlay writer speak with one voice.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace tessary {

struct ProgressRecord {
    std::string phase; // "open", "read", "index", "items", "conflicts", "done", "site", "overlay"
    std::optional<int> pages; // the page count, where given
    std::string message;
    std::optional<int> page; // from 1, while reading or marking up sheets
};

using ProgressCallback = std::function<void(const ProgressRecord&)>;

// "Opening {file name} ({size} MB)", before anything is read (the worker sends it).
ProgressRecord openingProgress(const std::string& fileName, std::int64_t bytes);
// "Opened {pages} sheets", once the document is open.
ProgressRecord openedProgress(int pages);
// "Reading sheet {page} of {pages}", before each page.
ProgressRecord readingProgress(int page, int pages);
// "Indexing title blocks".
ProgressRecord indexingProgress(int pages);
// "Finding tags, schedules and call-outs".
ProgressRecord itemsProgress(int pages);
// "Checking every sheet against every other sheet".
ProgressRecord conflictsProgress(int pages);
// "Done", when the Takeoff result is complete (the run goes on).
ProgressRecord doneProgress(int pages);
// "Building the site from the grading contours".
ProgressRecord siteProgress();
// "Marking up your sheets".
ProgressRecord overlayProgress();
// "Marking up sheet {page} of {pages}", per sheet of the overlay.
ProgressRecord overlaySheetProgress(int page, int pages);

} // namespace tessary
