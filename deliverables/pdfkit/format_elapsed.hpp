// Elapsed time as the PDF deliverables print it: "4.2 s", "42 s", "2 min 5 s".
#pragma once

#include <cstdint>
#include <string>

namespace tessary::pdfkit {

std::string formatElapsed(int64_t milliseconds);

} // namespace tessary::pdfkit
