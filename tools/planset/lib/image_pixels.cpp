// Generated image samples: a light, scan-like greyscale pattern (gradient, ruled lines and
// speckle) and a striped 1-bit mask, both fixed by a seed so documents stay byte-identical.
#include "pdf_internal.hpp"

namespace planset::detail {
namespace {

std::uint32_t mix(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    std::uint32_t h = seed * 0x9E3779B9u ^ x * 0x85EBCA6Bu ^ y * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

} // namespace

std::string greyPixels(int width, int height, std::uint32_t seed) {
    std::string pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), '\0');
    const int ruling = 12 + static_cast<int>(seed % 20);
    std::size_t i = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int value = 250 - (60 * (x + y)) / (width + height);
            if (x % ruling == 0 || y % (ruling * 2) == 0) value = 120;
            const std::uint32_t noise =
                mix(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), seed);
            if ((noise & 31u) == 0) value = static_cast<int>((noise >> 8) & 0xFFu);
            pixels[i++] = static_cast<char>(value);
        }
    }
    return pixels;
}

std::string maskBits(int width, int height, std::uint32_t seed) {
    const std::size_t rowBytes = (static_cast<std::size_t>(width) + 7) / 8;
    std::string bits(rowBytes * static_cast<std::size_t>(height), '\0');
    const int stripe = 3 + static_cast<int>(seed % 5);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // A set bit leaves the sample unpainted.
            if (((x + y) / stripe) % 2 == 1) {
                bits[static_cast<std::size_t>(y) * rowBytes + static_cast<std::size_t>(x) / 8] |=
                    static_cast<char>(0x80 >> (x % 8));
            }
        }
    }
    return bits;
}

} // namespace planset::detail
