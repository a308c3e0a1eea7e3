// Notes about the whole set: the detectors' own, then scanned and unnumbered sheets; and the
// note on a file that claims pages it does not hold.
#include "analysis/result_steps.hpp"
#include "common/numbers.hpp"

namespace tessary {

// Appends at most two notes after the detectors' own. The two tests are independent, so a raster
// sheet with an empty number counts toward both.
std::vector<std::string> runNotes(std::vector<std::string> detectorNotes,
                                  const std::vector<Sheet>& sheets) {
    std::vector<std::string> notes = std::move(detectorNotes);
    std::string rasterLabels;
    int raster = 0, unnumbered = 0;
    for (const Sheet& sheet : sheets) {
        if (sheet.kind == "raster") {
            // The separator depends on the count before it is raised, so the first label gets
            // none: "A1" and "A2" give "A1, A2".
            rasterLabels += (raster == 0 ? "" : ", ") + sheet.label;
            ++raster;
        }
        if (sheet.number.empty()) ++unnumbered;
    }
    // Singular and plural are separate sentences because the verbs and pronouns change too; with
    // no raster sheet neither is added.
    if (raster == 1)
        notes.push_back("1 sheet is scanned images (" + rasterLabels +
                        "): text on it cannot be read, so nothing on it is counted \u2014 review "
                        "it by eye.");
    else if (raster > 1)
        notes.push_back(std::to_string(raster) + " sheets are scanned images (" + rasterLabels +
                        "): text on them cannot be read, so nothing on them is counted \u2014 "
                        "review them by eye.");
    if (unnumbered > 0)
        notes.push_back(std::to_string(unnumbered) + (unnumbered == 1 ? " sheet" : " sheets") +
                        " had no readable sheet number; listed by page.");
    return notes;
}

std::optional<std::string> claimedPagesNote(int heldPages, int claimedPages) {
    // Equal counts, or a claim below what is held, give no note.
    if (claimedPages <= heldPages) return std::nullopt;
    // Zero decimals with grouping, so a claim of 12000 reads "12,000".
    const std::string claimed = formatGrouped(claimedPages, 0);
    if (heldPages == 1)
        return "This PDF claims " + claimed + " pages but holds only 1; that page was read.";
    const std::string held = formatGrouped(heldPages, 0);
    return "This PDF claims " + claimed + " pages but holds only " + held + "; those " + held +
           " were read.";
}

} // namespace tessary
