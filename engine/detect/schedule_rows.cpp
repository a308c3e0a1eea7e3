// The cells of a schedule row read as a quantity, a size and a spec.
#include "detect/schedules.hpp"

#include <cstdlib>

namespace tessary {

// A missing column gives a shared empty string, so callers need not tell it from a blank cell. The
// reference otherwise points into the row and lasts only as long as that cell.
const std::string& scheduleCell(const ScheduleRow& row, const std::string& column) {
    static const std::string none;
    auto it = row.cells.find(column);
    return it == row.cells.end() ? none : it->second;
}

// A cell without digits has no quantity, which differs from a written 0. "1,200 EA" gives 1200.
std::optional<double> quantityIn(std::string_view cell) {
    std::string digits;
    for (char c : cell)
        if (c >= '0' && c <= '9') digits += c;
    if (digits.empty()) return std::nullopt;
    return std::strtod(digits.c_str(), nullptr);
}

std::optional<double> scheduleQuantity(const ScheduleRow& row) {
    return quantityIn(scheduleCell(row, "qty"));
}

// A size column wins over width and height. If either of those is empty, joining them gives the
// other alone, without a stray " x ".
std::string scheduledSize(const ScheduleRow& row) {
    const std::string& size = scheduleCell(row, "size");
    if (!size.empty()) return size;
    const std::string& width = scheduleCell(row, "width");
    const std::string& height = scheduleCell(row, "height");
    if (width.empty() || height.empty()) return width + height;
    return width + " x " + height;
}

std::string scheduledSpec(const ScheduleRow& row) {
    std::string spec;
    // This order fixes the order of the parts in the spec.
    for (const char* column : {"type", "glazing", "material", "mfr"}) {
        const std::string& cell = scheduleCell(row, column);
        if (cell.empty()) continue;
        if (!spec.empty()) spec += " · ";
        spec += cell;
    }
    return spec;
}

} // namespace tessary
