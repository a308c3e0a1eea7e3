// The pixels of a scanned drawing sheet: greyish paper with scanner grain, a border and title
// block, walls and rooms, lines of lettering. Seeded, so the same sheet always gives the same
// samples, and every sheet of a set is different.
#pragma once

#include <cstdint>
#include <string>

namespace planset::scanned {

struct ScanSize {
    int pixelsWide = 0, pixelsHigh = 0;
};

// A 34 × 22 in sheet scanned at `dpi` samples per inch.
ScanSize scanSize(int dpi);

// 8-bit grey samples of `size`, rows top to bottom, of a sheet drawn at `dpi`, written over
// `samples` (resized to fit): a set's sheets reuse one buffer.
void drawScan(std::string& samples, ScanSize size, int dpi, std::uint64_t seed);

} // namespace planset::scanned
