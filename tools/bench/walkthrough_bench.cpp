// The sheet walkthrough against the encoder alone: the walkthrough of a plan set is filmed and
// encoded, and the same number of plain synthetic frames (a line pattern panning across the
// frame, no PDF, no Cairo) is encoded with the same settings, side by side. Prints both times,
// their ratio, the walkthrough's speed against its own length, peak memory, and the mean SSIM
// of the decoded video against the frames as drawn.
// With --contact-sheet it also tiles six frames of the video into one PNG: the title card, the
// sheet index, a conflict zoom at its end, an item zoom half way and at its end, the closing card.
// Usage: bench-walkthrough TESSARY PLAN.pdf [--overlay OVERLAY.pdf --index-pages K] [--out FILE.mp4]
//                          [--contact-sheet FILE.png]
// Without --overlay the plan set itself is filmed as an overlay with no index pages.
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/file_bytes.hpp"
#include "measure.hpp"
#include "result/takeoff_json.hpp"
#include "site/video/encode_video.hpp"
#include "site/walkthrough/render_sheet_walkthrough.hpp"
#include "site/walkthrough/sheet_film.hpp"

using namespace tessary;

namespace {

struct Options {
    std::string tessary, plan, overlay, out = "build/bench/Walkthrough.mp4", contactSheet;
    int indexPages = 0;
};

Options parse(int argc, char** argv) {
    if (argc < 3) throw std::invalid_argument("usage");
    Options o{argv[1], argv[2]};
    for (int i = 3; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--overlay") o.overlay = argv[i + 1];
        else if (flag == "--index-pages") o.indexPages = std::stoi(argv[i + 1]);
        else if (flag == "--out") o.out = argv[i + 1];
        else if (flag == "--contact-sheet") o.contactSheet = argv[i + 1];
        else throw std::invalid_argument("usage");
    }
    if (o.overlay.empty()) o.overlay = o.plan;
    return o;
}

std::string capture(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) throw std::runtime_error("cannot run " + command);
    std::string out;
    std::array<char, 65536> chunk{};
    while (std::size_t n = std::fread(chunk.data(), 1, chunk.size(), pipe.get())) out.append(chunk.data(), n);
    return out;
}

// The analysis runs in its own process so its memory is not counted in the passes below.
TakeoffResult analyse(const Options& o) {
    const std::string json = capture("'" + o.tessary + "' analyze --json '" + o.plan + "' 2>/dev/null");
    if (json.empty()) throw std::runtime_error("the analysis of " + o.plan + " failed");
    return Json::parse(json).get<TakeoffResult>();
}

// A panning line drawing: a 2560 × 1440 pattern of which each frame shows a moving window.
class SyntheticFrames {
public:
    SyntheticFrames() : pattern_(std::size_t(kW) * kH * 4, 255), frame_(std::size_t(1280) * 720 * 4) {
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const bool line = x % 97 == 0 || y % 61 == 0 || (x + 2 * y) % 173 == 0 || (x * 7 + y * 3) % 389 < 2;
                if (!line) continue;
                unsigned char* p = &pattern_[(std::size_t(y) * kW + x) * 4];
                p[0] = static_cast<unsigned char>(40 + (x / 97) % 5 * 30);
                p[1] = 40;
                p[2] = static_cast<unsigned char>(40 + (y / 61) % 4 * 40);
            }
    }
    site::SurfacePixels surface() const { return {frame_.data(), 1280, 720, 1280 * 4}; }
    void draw(int i) {
        const int ox = (i * 3) % (kW - 1280), oy = (i * 2) % (kH - 720);
        for (int y = 0; y < 720; ++y)
            std::copy_n(&pattern_[(std::size_t(y + oy) * kW + ox) * 4], 1280 * 4, &frame_[std::size_t(y) * 1280 * 4]);
    }

private:
    static constexpr int kW = 2560, kH = 1440;
    std::vector<unsigned char> pattern_, frame_;
};

// Mean SSIM (all planes) of the encoded file against the frames as drawn, both in the
// stream's own colour form (limited-range BT.709 4:2:0).
double meanSsim(const std::string& mp4, site::SheetFilm& film) {
    const std::string log = mp4 + ".ssim.txt";
    const std::string command =
        "ffmpeg -v info -hide_banner -nostats -f rawvideo -pix_fmt bgra -s 1280x720 -r 30 -i - -i '" + mp4 +
        "' -lavfi '[0:v]scale=out_color_matrix=bt709:out_range=tv,format=yuv420p[ref];"
        "[1:v]format=yuv420p[dist];[dist][ref]ssim' -f null - 2>'" + log + "'";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "w"), pclose);
    if (!pipe) throw std::runtime_error("cannot run ffmpeg");
    const site::SurfacePixels pixels = film.surface();
    for (int i = 0; i < film.frameCount(); ++i) {
        film.draw(i);
        for (int y = 0; y < pixels.height; ++y)
            if (std::fwrite(pixels.data + std::size_t(y) * pixels.stride, 1, std::size_t(pixels.width) * 4,
                            pipe.get()) != std::size_t(pixels.width) * 4)
                throw std::runtime_error("ffmpeg stopped reading frames");
    }
    pipe.reset();
    std::ifstream in(log);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::remove(log.c_str());
    const auto at = text.find("All:");
    if (at == std::string::npos) throw std::runtime_error("ffmpeg gave no SSIM");
    return std::stod(text.substr(at + 4));
}

// Frames to show: the middle of the first card, the sheet index and the last card; the end of
// the first conflict shot; the middle and the end of the first item shot.
std::vector<int> contactFrames(const std::vector<site::Shot>& shots) {
    std::vector<int> frames;
    int start = 0;
    bool conflict = false, item = false;
    for (std::size_t e = 0; e < shots.size(); ++e) {
        const site::Shot& s = shots[e];
        const int count = site::shotFrameCount(s);
        if (e == 0 || e == 1 || e + 1 == shots.size()) frames.push_back(start + count / 2);
        else if (s.conflict && !conflict) {
            frames.push_back(start + count - 1);
            conflict = true;
        } else if (!s.caption.empty() && s.caption.front() == '#' && !item) {
            frames.push_back(start + count * 3 / 10);
            frames.push_back(start + count - 1);
            item = true;
        }
        start += count;
    }
    std::sort(frames.begin(), frames.end());
    return frames;
}

void writeContactSheet(const std::string& mp4, const std::vector<int>& frames, const std::string& png) {
    std::string select;
    for (int f : frames) select += (select.empty() ? "" : "+") + fmt::format("eq(n\\,{})", f);
    const std::string command = fmt::format(
        "ffmpeg -v error -y -i '{}' -vf \"select='{}',tile=2x{}\" -frames:v 1 -fps_mode passthrough '{}'", mp4,
        select, (frames.size() + 1) / 2, png);
    if (std::system(command.c_str()) != 0) throw std::runtime_error("ffmpeg could not tile the frames");
}

double loadAverage() {
    double load[1] = {0};
    return getloadavg(load, 1) == 1 ? load[0] : 0;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    try {
        o = parse(argc, argv);
    } catch (const std::exception&) {
        std::fprintf(stderr,
                     "usage: %s TESSARY PLAN.pdf [--overlay OVERLAY.pdf --index-pages K] [--out FILE.mp4] "
                     "[--contact-sheet FILE.png]\n",
                     argv[0]);
        return 2;
    }
    try {
        const TakeoffResult result = analyse(o);
        const auto overlay = readFileBytes(o.overlay);
        const auto ignore = [](int, int, const std::string&) {};
        int frames = 0;
        {
            site::SheetFilm film(overlay, result, o.indexPages, ignore);
            frames = film.frameCount();
        }
        const auto walkthrough = bench::measureInChild([&] {
            const auto mp4 = site::renderSheetWalkthrough(overlay, result, o.indexPages, ignore);
            std::ofstream(o.out, std::ios::binary)
                .write(reinterpret_cast<const char*>(mp4.data()), static_cast<std::streamsize>(mp4.size()));
        });
        const auto synthetic = bench::measureInChild([&] {
            SyntheticFrames source;
            site::VideoSettings settings = site::walkthroughVideoSettings();
            settings.frameCount = frames;
            site::encodeVideo(source.surface(), settings, [&](int i) { source.draw(i); }, ignore);
        });
        site::SheetFilm film(overlay, result, o.indexPages, ignore);
        const double ssim = meanSsim(o.out, film);
        const double length = frames / 30.0;
        fmt::print("{}\n", bench::describe(fmt::format("walkthrough ({:.1f} s of video)", length), walkthrough));
        fmt::print("{}\n", bench::describe(fmt::format("encoder alone, {} synthetic frames", frames), synthetic));
        fmt::print("processor time: walkthrough {:.1f} s, encoder alone {:.1f} s\n", walkthrough.cpuSeconds,
                   synthetic.cpuSeconds);
        fmt::print("ratio walkthrough / encoder alone: {:.2f} (goal <= 1.6)\n", walkthrough.seconds / synthetic.seconds);
        fmt::print("walkthrough time / video length: {:.2f} (goal <= 0.33)\n", walkthrough.seconds / length);
        fmt::print("load average while measuring: {:.1f} (2 cores; figures are for an idle machine below 2)\n",
                   loadAverage());
        fmt::print("mean SSIM of decoded frames against drawn frames: {:.4f} (goal >= 0.95)\n", ssim);
        fmt::print("video written to {}\n", o.out);
        if (!o.contactSheet.empty()) {
            writeContactSheet(o.out, contactFrames(film.shots()), o.contactSheet);
            fmt::print("contact sheet written to {}\n", o.contactSheet);
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
