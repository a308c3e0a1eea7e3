// The border and the title block down the right edge of every drawn sheet.
#pragma once

#include <string>

#include "canvas.hpp"

namespace planset::example {

struct TitleBlock {
    std::string number; // sheet number, in large type at the bottom
    std::string title;  // sheet title, wrapped above the number
    std::string scale;  // what follows SCALE:
    int position = 1;   // sheet n of the set
    std::string parcel; // parcel number written in this title block
};

void drawSheetFrame(Canvas& canvas, const TitleBlock& block);

} // namespace planset::example
