// Baseline JPEG encoding of greyscale samples, for images stored the way scanners store them.
#pragma once

#include <string>
#include <string_view>

namespace planset {

// `samples` are width × height 8-bit grey values, rows top to bottom. Quality 1..100 as
// libjpeg reads it. The same samples and quality always give the same bytes. Throws
// std::runtime_error when the encoder fails.
std::string greyJpeg(std::string_view samples, int width, int height, int quality);

} // namespace planset
