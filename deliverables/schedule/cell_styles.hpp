// Cell looks of the schedule workbook and the library formats that carry them.
#pragma once

#include <compare>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include <xlsxwriter.h>

namespace tessary::schedule {

// Colours as 0xRRGGBB; the file writes them with an opaque alpha (FF).
inline constexpr std::uint32_t kHeadInk = 0x141414;
inline constexpr std::uint32_t kDisclaimerInk = 0x69726E;
inline constexpr std::uint32_t kHeadFill = 0xF7F4EC;
inline constexpr std::uint32_t kHeadRule = 0xB08D3F;
inline constexpr std::uint32_t kRowRule = 0xE6E1D6;
inline constexpr std::uint32_t kVerifyFill = 0xFBEFD5;
inline constexpr std::uint32_t kVerifyInk = 0x8A5A00;
inline constexpr std::uint32_t kConflictIdInk = 0xB3261E;

struct CellStyle {
    std::string fontName;
    double fontSize = 0;
    bool bold = false;
    bool italic = false;
    std::optional<std::uint32_t> fontColor;
    std::optional<std::uint32_t> solidFill;
    std::uint8_t bottomBorder = LXW_BORDER_NONE;
    std::optional<std::uint32_t> bottomBorderColor;
    std::uint8_t verticalAlign = LXW_ALIGN_NONE;
    bool wrap = false;
    std::string numFormat;

    auto operator<=>(const CellStyle&) const = default;
};

// Makes one library format per distinct look, in the order the looks are first asked for,
// so the same workbook content always gives the same styles part.
class StyleBook {
public:
    explicit StyleBook(lxw_workbook* workbook) : workbook_(workbook) {}
    // nullptr for the default look.
    lxw_format* format(const CellStyle& style);

private:
    lxw_workbook* workbook_;
    std::map<CellStyle, lxw_format*> formats_;
};

// Every item, conflict, area and sheet row: a thin rule under each cell.
CellStyle dataCell();
// "Schedule" and "Conflicts" rows: top-aligned and wrapped as well.
CellStyle wrappedDataCell();

} // namespace tessary::schedule
