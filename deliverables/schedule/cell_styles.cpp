/*
 * Turns cell looks into library formats and builds the looks of the data rows. StyleBook::format
 * finds a style by value in its map and adds a format to the workbook on the first request, so
 * equal looks share one pointer. The formats belong to the workbook and go when it is freed, so no
 * pointer may be used after that.
 */
#include "deliverables/schedule/cell_styles.hpp"

namespace tessary::schedule {

lxw_format* StyleBook::format(const CellStyle& style) {
    if (style == CellStyle{}) return nullptr;
    auto found = formats_.find(style);
    if (found != formats_.end()) return found->second;

    // Fields left at their defaults are not passed on. A field added to CellStyle needs a line
    // here too, or looks that differ in it would get separate but identical formats.
    lxw_format* f = workbook_add_format(workbook_);
    if (!style.fontName.empty()) format_set_font_name(f, style.fontName.c_str());
    if (style.fontSize > 0) format_set_font_size(f, style.fontSize);
    if (style.bold) format_set_bold(f);
    if (style.italic) format_set_italic(f);
    if (style.fontColor) format_set_font_color(f, *style.fontColor);
    if (style.solidFill) {
        format_set_pattern(f, LXW_PATTERN_SOLID);
        format_set_bg_color(f, *style.solidFill);
    }
    if (style.bottomBorder != LXW_BORDER_NONE) format_set_bottom(f, style.bottomBorder);
    if (style.bottomBorderColor) format_set_bottom_color(f, *style.bottomBorderColor);
    if (style.verticalAlign != LXW_ALIGN_NONE) format_set_align(f, style.verticalAlign);
    if (style.wrap) format_set_text_wrap(f);
    if (!style.numFormat.empty()) format_set_num_format(f, style.numFormat.c_str());
    formats_.emplace(style, f);
    return f;
}

CellStyle dataCell() {
    CellStyle s;
    s.bottomBorder = LXW_BORDER_THIN;
    s.bottomBorderColor = kRowRule;
    return s;
}

CellStyle wrappedDataCell() {
    CellStyle s = dataCell();
    s.verticalAlign = LXW_ALIGN_VERTICAL_TOP;
    s.wrap = true;
    return s;
}

} // namespace tessary::schedule
