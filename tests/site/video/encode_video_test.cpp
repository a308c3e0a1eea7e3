// encodeVideo writes the frames it is given as H.264 in a fast-start MP4 held in memory.
#include "site/video/encode_video.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "site/video_probe.hpp"

namespace tessary::site {
namespace {

using testing::probe;
using testing::TempFile;

// A surface in plain memory with a square that moves and changes colour every frame.
struct TestSurface {
    int width, height;
    std::vector<unsigned char> pixels;
    TestSurface(int w, int h) : width(w), height(h), pixels(std::size_t(w) * h * 4, 255) {}
    SurfacePixels view() const { return {pixels.data(), width, height, width * 4}; }
    void paint(int frame) {
        std::fill(pixels.begin(), pixels.end(), 255);
        for (int y = height / 6; y < height / 2; ++y)
            for (int x = 0; x < width / 6; ++x) {
                unsigned char* p = &pixels[(std::size_t(y) * width + (x + frame * 7) % width) * 4];
                p[0] = static_cast<unsigned char>(frame * 11);
                p[1] = 80;
                p[2] = static_cast<unsigned char>(255 - frame * 5);
            }
    }
};

VideoSettings settingsFor(int frames, int interval = 30) {
    VideoSettings s;
    s.frameCount = frames;
    s.progressInterval = interval;
    s.progressLabel = "Recording the walkthrough";
    s.unsupportedMessage = "No encoder.";
    return s;
}

struct Progress {
    int frame, total;
    std::string text;
};

TEST(EncodeVideo, StreamHasTheFixedSettingsTimesAndKeyFrames) {
    TestSurface surface(1280, 720);
    std::vector<int> drawn;
    std::vector<Progress> reports;
    const auto mp4 = encodeVideo(
        surface.view(), settingsFor(95),
        [&](int i) { drawn.push_back(i); surface.paint(i); },
        [&](int i, int n, const std::string& t) { reports.push_back({i, n, t}); });

    ASSERT_EQ(drawn.size(), 95u);
    EXPECT_EQ(drawn.front(), 0);
    EXPECT_EQ(drawn.back(), 94);

    const auto boxes = testing::topLevelBoxes(mp4);
    const auto moov = std::find(boxes.begin(), boxes.end(), "moov");
    const auto mdat = std::find(boxes.begin(), boxes.end(), "mdat");
    ASSERT_NE(moov, boxes.end());
    ASSERT_NE(mdat, boxes.end());
    EXPECT_LT(moov - boxes.begin(), mdat - boxes.begin());

    if (!testing::haveProgram("ffprobe")) GTEST_SKIP() << "ffprobe is not on PATH";
    TempFile file(".mp4", mp4);
    const auto info = probe(file.path());
    const auto& stream = info["streams"][0];
    EXPECT_EQ(stream["codec_name"], "h264");
    EXPECT_EQ(stream["profile"], "Main");
    EXPECT_EQ(stream["level"], 40);
    EXPECT_EQ(stream["width"], 1280);
    EXPECT_EQ(stream["height"], 720);
    EXPECT_EQ(stream["pix_fmt"], "yuv420p");
    EXPECT_EQ(stream["r_frame_rate"], "30/1");
    // Stamps in whole microseconds make the average rate 30 within rounding.
    const std::string average = stream["avg_frame_rate"];
    EXPECT_NEAR(std::stod(average.substr(0, average.find('/'))) /
                    std::stod(average.substr(average.find('/') + 1)), 30.0, 1e-4);
    EXPECT_EQ(stream["time_base"], "1/90000");
    EXPECT_EQ(info["format"]["nb_streams"], 1);
    EXPECT_NEAR(std::stod(stream["duration"].get<std::string>()), 95.0 / 30, 1e-6);

    // Packets come in decoding order; sort by presentation time to index frames. Times are
    // read in microseconds.
    const auto micros = [](long ticks) { return static_cast<long>(std::floor(ticks * 1e6 / 90000 + 0.5)); };
    std::vector<std::pair<long, bool>> frames;
    for (const auto& p : info["packets"])
        frames.emplace_back(micros(p["pts"].get<long>()), p["flags"].get<std::string>().front() == 'K');
    std::sort(frames.begin(), frames.end());
    ASSERT_EQ(frames.size(), 95u);
    EXPECT_EQ(frames[3].first, 100000);
    for (int i = 0; i < 95; ++i) {
        EXPECT_EQ(frames[i].first, frameTimeMicros(i)) << "frame " << i;
        EXPECT_EQ(frames[i].second, i == 0 || i == 60) << "frame " << i;
    }
    for (const auto& p : info["packets"]) EXPECT_EQ(micros(p["duration"].get<long>()), 33333);
}

TEST(EncodeVideo, ProgressAtFrameZeroAndEveryIntervalNeverAfterTheLastFrame) {
    struct Case {
        int frames, interval;
        std::vector<int> expected;
    };
    const std::vector<Case> cases = {
        {95, 30, {0, 30, 60, 90}},
        {90, 30, {0, 30, 60}},
        {31, 15, {0, 15, 30}},
        {1, 30, {0}},
    };
    for (const Case& c : cases) {
        TestSurface surface(64, 48);
        VideoSettings settings = settingsFor(c.frames, c.interval);
        settings.width = 64;
        settings.height = 48;
        std::vector<int> seen;
        std::vector<std::string> texts;
        int drawnWhenReported = -1;
        int drawn = -1;
        encodeVideo(
            surface.view(), settings, [&](int i) { drawn = i; surface.paint(i); },
            [&](int i, int n, const std::string& t) {
                EXPECT_EQ(n, c.frames);
                seen.push_back(i);
                texts.push_back(t);
                drawnWhenReported = drawn;
            });
        EXPECT_EQ(seen, c.expected) << c.frames << " frames every " << c.interval;
        EXPECT_EQ(drawnWhenReported, c.expected.back());
        if (c.frames == 95) {
            EXPECT_EQ(texts[0], "Recording the walkthrough — 0%");
            EXPECT_EQ(texts[1], "Recording the walkthrough — 32%");
            EXPECT_EQ(texts[3], "Recording the walkthrough — 95%");
        }
    }
}

TEST(EncodeVideo, SettingsNoEncoderTakesFailWithThePerVideoMessage) {
    // Sizes the encoder refuses when it opens; no frame is drawn or read. (Odd sizes are
    // refused too, but libx264 leaks a little memory on that path.)
    const std::vector<std::pair<int, int>> sizes = {{0, 0}, {40000, 40000}};
    const std::vector<unsigned char> pixel(4, 255);
    for (const auto& [width, height] : sizes) {
        VideoSettings settings = settingsFor(10);
        settings.width = width;
        settings.height = height;
        settings.unsupportedMessage =
            "This computer's web view cannot record video. Update the operating system, then "
            "run the plan set again.";
        const SurfacePixels never{pixel.data(), width, height, width * 4};
        int draws = 0;
        try {
            encodeVideo(never, settings, [&](int) { ++draws; }, [](int, int, const std::string&) {});
            ADD_FAILURE() << width << " x " << height << " was accepted";
        } catch (const VideoError& e) {
            EXPECT_STREQ(e.what(), settings.unsupportedMessage.c_str());
        }
        EXPECT_EQ(draws, 0);
    }
}

TEST(EncodeVideo, AFailingDrawStopsTheVideoWithItsOwnError) {
    TestSurface surface(64, 48);
    VideoSettings settings = settingsFor(100);
    settings.width = 64;
    settings.height = 48;
    int draws = 0;
    EXPECT_THROW(encodeVideo(
                     surface.view(), settings,
                     [&](int i) {
                         ++draws;
                         if (i == 40) throw std::invalid_argument("draw failed");
                         surface.paint(i);
                     },
                     [](int, int, const std::string&) {}),
                 std::invalid_argument);
    EXPECT_EQ(draws, 41);
}

} // namespace
} // namespace tessary::site
