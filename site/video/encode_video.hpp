// H.264 video in an MP4 file held in memory, from frames a caller paints one at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tessary::site {

class VideoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What differs from one video to the next. Codec, frame rate and key-frame spacing are fixed.
struct VideoSettings {
    int width = 1280;
    int height = 720;
    std::int64_t bitRate = 1'600'000;
    int frameCount = 0;
    int progressInterval = 30;
    std::string progressLabel;       // "Recording the walkthrough" -> "Recording the walkthrough — 40%"
    std::string unsupportedMessage;  // the whole error when no encoder takes these settings
};

enum class PixelLayout {
    // 4 bytes a pixel in the order blue, green, red, alpha (a Cairo ARGB32/RGB24 image surface
    // on a little-endian machine), opaque, `stride` bytes from one row to the next.
    Bgra,
    // Limited-range BT.709 4:2:0 as the video stores it: the Y plane (`stride` bytes a row, at
    // least `width`), then the U and the V plane (stride / 2 bytes a row, height / 2 rows).
    I420,
};

// The caller's drawing surface: `height` rows of `width` pixels.
struct SurfacePixels {
    const unsigned char* data = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
    PixelLayout layout = PixelLayout::Bgra;
};

// The bytes of one frame on a surface of this size and layout with the smallest stride.
std::size_t framePixelBytes(int width, int height, PixelLayout layout);

inline constexpr int kFramesPerSecond = 30;
inline constexpr int kKeyFrameInterval = 60;
// At most this many frames are inside the encoder, waiting for their packets, at any time.
inline constexpr int kMostFramesInEncoder = 8;

using DrawFrame = std::function<void(int frame)>;
using VideoProgress = std::function<void(int frame, int frameCount, const std::string& text)>;

// Frame i is stamped at round(i × 1,000,000 / 30) µs and lasts 1/30 s (33,333 µs).
std::int64_t frameTimeMicros(int frame);

// Calls draw(i) for every frame, encodes the surface after each call (H.264 Main, level 4.0,
// 30 frames per second, a key frame exactly at every multiple of 60) and returns the MP4
// file, its index in front of the media data. Progress (when `progress` is set) goes out at
// frame 0 and every `progressInterval` frames. Throws VideoError with `unsupportedMessage` when no H.264
// encoder takes the settings, and with one plain sentence when encoding fails; exceptions
// from draw or progress pass through unchanged; a surface that does not match the settings
// is a caller's mistake (std::invalid_argument).
std::vector<std::uint8_t> encodeVideo(const SurfacePixels& surface, const VideoSettings& settings,
                                      const DrawFrame& draw, const VideoProgress& progress);

} // namespace tessary::site
