// Reading a written PDF back the way its users' tools see it: text with position, size and
// direction (through the engine's PDF reader), drawing operators, and the command-line checks.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pdf/content.hpp"

namespace tessary::testing {

struct DrawnText {
    std::string str;
    double x = 0, y = 0; // baseline origin, page space
    double angle = 0;    // direction in degrees counter-clockwise, 0..359
    double size = 0;
};

struct PageRead {
    pdf::PageGeometry geometry;
    std::vector<DrawnText> texts;
    std::vector<pdf::Operation> ops;
};

std::vector<PageRead> readPdf(const std::vector<unsigned char>& bytes);

// The first text item equal to `str`; nullptr when there is none.
const DrawnText* findText(const PageRead& page, std::string_view str);
// The first text item that contains `part`.
const DrawnText* findTextContaining(const PageRead& page, std::string_view part);

// Writes the bytes to a temporary file, runs `command FILE after` and returns what it printed
// (standard output and error); `status` receives the exit status.
std::string runOnPdf(const std::string& command, const std::vector<unsigned char>& bytes,
                     int* status = nullptr, const std::string& after = "");

} // namespace tessary::testing
