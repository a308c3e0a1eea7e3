// The overlay's document information: our entries set, the plan set's others kept.
#include <fmt/format.h>

#include <ctime>

#include "deliverables/brand.hpp"
#include "deliverables/overlay/sheet_marks.hpp"
#include "deliverables/pdfkit/document_information.hpp"
#include "deliverables/report_date.hpp"

namespace tessary::overlay {

// Writes five entries into the information dictionary of the overlay, taking their values from the
// takeoff result and the brand constants.
void setOverlayInformation(QPDF& pdf, const TakeoffResult& result,
                           std::chrono::system_clock::time_point now) {
    QPDFObjectHandle info = pdfkit::documentInformation(pdf);
    pdfkit::setInformationText(info, "/Title", "Overlay — " + result.planSet.name);
    // The counts are the lengths of the result's lists, so an item with several locations counts
    // once and an item without a location on any page still counts.
    pdfkit::setInformationText(info, "/Subject",
                               fmt::format("{} overlay · {} items · {} conflicts", kProductName,
                                           result.items.size(), result.conflicts.size()));
    pdfkit::setInformationText(info, "/Creator", fmt::format("{} · {}", kProductName, kPoweredBy));
    pdfkit::setInformationText(info, "/Producer",
                               fmt::format("{} {}", kProductName, result.engineVersion));
    pdfkit::setInformationDate(info, "/ModDate", finishedTime(result.finishedAt, now));
}

} // namespace tessary::overlay
