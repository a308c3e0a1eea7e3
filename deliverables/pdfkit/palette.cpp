/*
 * Looks up a category's colour in the shared category table and repacks its three components as an
 * Rgb.
 */
#include "deliverables/pdfkit/palette.hpp"

#include "result/categories.hpp"

namespace tessary::pdfkit {

Rgb categoryColour(std::string_view category) {
    const CategoryInfo* info = categoryInfo(category);
    if (info == nullptr) info = categoryInfo("other");
    return {info->color[0], info->color[1], info->color[2]};
}

} // namespace tessary::pdfkit
