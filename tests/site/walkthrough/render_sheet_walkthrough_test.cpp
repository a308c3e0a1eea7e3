// Walkthrough.mp4 end to end: the example plan set filmed and probed as a player sees it,
// played in a browser, and bad overlays that still give a video or one plain error.
#include "site/walkthrough/render_sheet_walkthrough.hpp"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <thread>

#include "analysis/analyze_plan_set.hpp"
#include "pdf_builder.hpp"
#include "site/video/encode_video.hpp"
#include "site/video_probe.hpp"
#include "site/walkthrough/sheet_film.hpp"

namespace tessary::site {
namespace {

namespace fs = std::filesystem;
using testing::haveProgram;
using testing::TempFile;

// Input of example(), whose result the first three tests share. The last test builds its own small
// damaged PDF instead, so it does not need this file.
const fs::path kExample = fs::path(TESSARY_SOURCE_DIR) / "assets/example/Lakeside-LotF.pdf";

struct Report {
    // Frames done and the film's total frame count, as handed to the progress callback.
    int done, total;
    std::string text;
};

// The example filmed once for every test here, with the plan set standing in for its overlay
// (no index pages in front).
struct Filmed {
    std::shared_ptr<const std::vector<unsigned char>> overlay;
    // Copied before analysis and filming, so a test can tell whether either of them wrote into the
    // shared buffer.
    std::vector<unsigned char> overlayBefore;
    TakeoffResult result;
    // Shots and frame count come from a separate SheetFilm, not from the render, which gives the
    // tests something to hold the finished MP4 and its progress reports against.
    std::vector<Shot> shots;
    int frames = 0;
    std::vector<Report> reports;
    std::vector<std::uint8_t> mp4;
};

// The static local is filled on the first call and kept for the rest of the process, so analysis
// and encoding run once whichever test comes first. If the lambda throws, nothing is stored: that
// test fails and the next call tries again. Tests get a const reference and must not depend on
// each other's order.
const Filmed& example() {
    static const Filmed filmed = [] {
        Filmed f;
        std::ifstream in(kExample, std::ios::binary);
        if (!in) throw std::runtime_error("the build generates " + kExample.string());
        f.overlay = std::make_shared<std::vector<unsigned char>>(std::istreambuf_iterator<char>(in),
                                                                 std::istreambuf_iterator<char>());
        f.overlayBefore = *f.overlay;
        f.result = analyzePlanSet(f.overlay, {"", "Lakeside-LotF.pdf", std::int64_t(f.overlay->size())}).result;
        {
            // The inner block destroys this film before the render below starts. Its progress
            // callback does nothing, so only the render's reports end up in f.reports.
            SheetFilm film(f.overlay, f.result, 0, [](int, int, const std::string&) {});
            f.shots = film.shots();
            f.frames = film.frameCount();
        }
        f.mp4 = renderSheetWalkthrough(f.overlay, f.result, 0, [&](int done, int total, const std::string& text) {
            f.reports.push_back({done, total, text});
        });
        return f;
    }();
    return filmed;
}

// Checks the file in two stages. Shot arithmetic and box order are read from the bytes and need no
// outside program; codec, size, rate and key frames come from ffprobe and are skipped where it is
// missing.
TEST(SheetWalkthrough, ExampleIsAFastStartH264FileOfTheShotListsLength) {
    const Filmed& f = example();
    EXPECT_EQ(*f.overlay, f.overlayBefore) << "the overlay bytes were changed";
    int frames = 0;
    for (const Shot& s : f.shots) frames += shotFrameCount(s);
    EXPECT_EQ(frames, f.frames);
    EXPECT_GE(f.frames, 60 * 30);
    // Each shot is a whole number of frames, so rounding may take the sum past 90 s. The bound
    // allows one extra frame a shot: 20 shots may reach 2720 frames.
    EXPECT_LE(f.frames, 90 * 30 + int(f.shots.size()));

    const auto boxes = testing::topLevelBoxes(f.mp4);
    // An ASSERT, because the lines below index the first two boxes.
    ASSERT_GE(boxes.size(), 3u);
    EXPECT_EQ(boxes[0], "ftyp");
    // With moov ahead of mdat, a player has the sample tables before the media data and can start
    // while the rest is still loading.
    EXPECT_EQ(boxes[1], "moov");
    EXPECT_NE(std::find(boxes.begin(), boxes.end(), "mdat"), boxes.end());

    if (!haveProgram("ffprobe")) GTEST_SKIP() << "ffprobe is not on PATH";
    TempFile file(".mp4", f.mp4);
    const auto info = testing::probe(file.path());
    const auto& stream = info["streams"][0];
    EXPECT_EQ(stream["codec_name"], "h264");
    EXPECT_EQ(stream["profile"], "Main");
    EXPECT_EQ(stream["level"], 40);
    EXPECT_EQ(stream["width"], 1280);
    EXPECT_EQ(stream["height"], 720);
    EXPECT_EQ(stream["pix_fmt"], "yuv420p");
    EXPECT_EQ(stream["r_frame_rate"], "30/1");
    const double seconds = std::stod(stream["duration"].get<std::string>());
    // A frame lasts about 33 ms, so a tolerance of 1 ms catches a single lost or doubled frame.
    EXPECT_NEAR(seconds, f.frames / 30.0, 1e-3);
    const double bitRate = std::stod(stream["bit_rate"].get<std::string>());
    // Accepts 1.28 to 1.92 Mbit/s, since the rate actually reached depends on the pictures.
    EXPECT_NEAR(bitRate, 1.6e6, 0.2 * 1.6e6);

    // Key frames by frame index (the track counts 3000 ticks a frame).
    ASSERT_EQ(stream["time_base"], "1/90000");
    std::vector<long> keyFrames;
    // ffprobe puts K first in a key packet's flags. Dividing by 3000 turns ticks into a frame
    // index: pts 180000 is frame 60.
    for (const auto& p : info["packets"])
        if (p["flags"].get<std::string>().front() == 'K') keyFrames.push_back(p["pts"].get<long>() / 3000);
    std::vector<long> expected;
    // A key frame every 60 frames, or 2 s at 30 frames a second, starting with frame 0. The
    // comparison is exact, so an extra key frame, for instance at a cut between shots, fails as
    // well.
    for (int i = 0; i < f.frames; i += 60) expected.push_back(i);
    // Packets are listed in file order, which need not be display order, so the indices are sorted
    // before comparing.
    std::sort(keyFrames.begin(), keyFrames.end());
    EXPECT_EQ(keyFrames, expected);
}

// Sorts the reports into two streams by their text. Framing messages must number the page shots
// from 1 to the last, and the recording messages must advance by 30 frames.
TEST(SheetWalkthrough, ProgressFramesEachPageShotThenRecords) {
    const Filmed& f = example();
    const auto pageShots = std::count_if(f.shots.begin(), f.shots.end(),
                                         [](const Shot& s) { return s.kind == ShotKind::Page; });
    std::vector<std::string> framing;
    std::vector<int> recorded;
    for (const Report& r : f.reports) {
        // The total is the whole film's frame count in both kinds of report, so a progress bar
        // never changes its scale.
        EXPECT_EQ(r.total, f.frames);
        if (r.text.rfind("Framing shot ", 0) == 0) framing.push_back(r.text);
        else recorded.push_back(r.done);
    }
    ASSERT_EQ(framing.size(), std::size_t(pageShots));
    EXPECT_EQ(framing.front(), "Framing shot 1 of " + std::to_string(pageShots));
    EXPECT_EQ(framing.back(), "Framing shot " + std::to_string(pageShots) + " of " + std::to_string(pageShots));
    ASSERT_FALSE(recorded.empty());
    for (std::size_t k = 0; k < recorded.size(); ++k) EXPECT_EQ(recorded[k], int(k) * 30);
    // Together with the steps of 30, this demands a report for the last multiple of 30 within the
    // film. With 1801 frames the last index is 1800, so the final report must be 1800; 1770 would
    // fail.
    EXPECT_GT(recorded.back() + 30, f.frames - 1);
    // The title card needs no raster: recording reports first.
    EXPECT_EQ(f.reports.front().text, "Recording the walkthrough — 0%");
}

// Headless Chromium with its DevTools port open, ended by its process id when this goes.
class HeadlessChromium {
public:
    // Port 0 lets Chromium pick a free port, which it writes to DevToolsActivePort in the profile
    // folder, where pageTitle() reads it. The constructor returns right after the fork, without
    // waiting for the browser to start.
    HeadlessChromium(const fs::path& profile, const std::string& url) : profile_(profile) {
        const std::vector<std::string> args = {
            "/usr/bin/chromium", "--no-sandbox", "--headless", "--disable-gpu", "--disable-background-networking",
            "--disable-component-update", "--disable-sync", "--no-first-run", "--mute-audio",
            "--autoplay-policy=no-user-gesture-required", "--allow-file-access-from-files",
            "--user-data-dir=" + profile.string(), "--remote-debugging-port=0", url};
        pid_ = fork();
        if (pid_ == 0) {
            std::vector<char*> argv;
            // execv takes pointers to non-const char but does not write through them. The strings
            // belong to args, which must outlive the call.
            for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            freopen("/dev/null", "w", stdout);
            freopen("/dev/null", "w", stderr);
            execv(argv[0], argv.data());
            // Reached only if execv fails. _exit skips the exit handlers and stdio buffers copied
            // from the test process, which a plain return or exit would run a second time.
            _exit(127);
        }
    }
    ~HeadlessChromium() {
        // A failed fork leaves -1 here, and kill(-1, …) would signal every process the user may
        // signal.
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            // Reaps the child and holds the destructor until the browser process has ended, so the
            // caller can then delete the profile folder.
            waitpid(pid_, nullptr, 0);
        }
    }

    // The title of the first page, or "" while the browser is not answering yet.
    std::string pageTitle() const {
        std::ifstream portFile(profile_ / "DevToolsActivePort");
        int port = 0;
        if (!(portFile >> port)) return "";
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Limits each read to two seconds, so a browser that accepts the connection but stays
        // silent cannot hang the polling loop.
        const timeval wait{2, 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        // The answer is read up to its stated length: the browser keeps the connection open.
        std::string reply;
        // body stays npos until the blank line after the headers has arrived; from then on it is
        // the offset of the first body byte.
        std::size_t body = std::string::npos, length = 0;
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
            const std::string request = "GET /json/list HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
            if (write(fd, request.data(), request.size()) == ssize_t(request.size())) {
                char chunk[4096];
                for (ssize_t n; (n = read(fd, chunk, sizeof chunk)) > 0;) {
                    reply.append(chunk, std::size_t(n));
                    if (body == std::string::npos && (body = reply.find("\r\n\r\n")) != std::string::npos) {
                        body += 4;
                        const auto field = reply.find("Content-Length:");
                        // A match beyond the headers would be text inside the body, not the header
                        // field.
                        if (field == std::string::npos || field > body) break;
                        // 15 is the length of "Content-Length:"; stoul skips the space after it
                        // and stops at the line end.
                        length = std::stoul(reply.substr(field + 15));
                    }
                    if (body != std::string::npos && reply.size() >= body + length) break;
                }
            }
        }
        close(fd);
        // A reply cut short by a timeout or a closed connection counts as no answer yet, and the
        // caller polls again.
        if (body == std::string::npos || reply.size() < body + length) return "";
        const auto pages = nlohmann::json::parse(reply.substr(body, length), nullptr, false);
        for (const auto& page : pages)
            if (page.value("type", "") == "page") return page.value("title", "");
        return "";
    }

private:
    fs::path profile_;
    pid_t pid_ = -1;
};

TEST(SheetWalkthrough, PlaysToItsEndInChromium) {
    if (!fs::exists("/usr/bin/chromium")) GTEST_SKIP() << "Chromium is not installed";
    const Filmed& f = example();
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("tessary-play-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before the browser opens it.
    std::ofstream(dir / "Walkthrough.mp4", std::ios::binary)
        .write(reinterpret_cast<const char*>(f.mp4.data()), std::streamsize(f.mp4.size()));
    // The page reports in its title: "ended" once the video has played through (16 times as
    // fast as it was recorded), with its size and length as the decoder saw them.
    std::ofstream(dir / "play.html") << R"(<!doctype html><title>loading</title>
<video id="v" muted src="Walkthrough.mp4"></video>
<script>
const v = document.getElementById('v');
v.addEventListener('error', () => { document.title = 'error ' + (v.error && v.error.code); });
v.addEventListener('ended', () => {
  document.title = 'ended ' + v.videoWidth + 'x' + v.videoHeight + ' ' + v.duration.toFixed(2);
});
v.playbackRate = 16;
v.play().then(() => { document.title = 'playing'; }, e => { document.title = 'refused ' + e.name; });
</script>)";
    std::string title;
    {
        // The block ends the browser before remove_all deletes the profile it was using.
        HeadlessChromium browser(dir / "profile", "file://" + (dir / "play.html").string());
        // A generous limit: 60 to 90 s of film at 16 times the speed plays in about 4 to 6 s, and
        // the rest is for starting up.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            title = browser.pageTitle();
            // Only final states end the wait. On a timeout, title keeps the last one seen, such as
            // "loading", and the comparison below prints it.
            if (title.rfind("ended", 0) == 0 || title.rfind("error", 0) == 0 || title.rfind("refused", 0) == 0) break;
        }
    }
    fs::remove_all(dir);
    char expected[64];
    // Two decimals to match toFixed(2) in the page: 1950 frames give "ended 1280x720 65.00".
    std::snprintf(expected, sizeof expected, "ended 1280x720 %.2f", f.frames / 30.0);
    EXPECT_EQ(title, expected);
}

// Damage inside a readable PDF must cost no more than the affected shots, so a full video still
// comes out. Bytes that are no PDF at all must end in a VideoError with one fixed message.
TEST(SheetWalkthrough, BadOverlaysStillGiveAVideoOrOnePlainError) {
    // Overlay: an index page, a page of no size (MuPDF reads it as US Letter), a page whose
    // content MuPDF cannot run, a sheet.
    planset::PdfBuilder b;
    b.addPage().text(96, 1274, 24, "Sheet index");
    b.addPage({0, 0});
    b.addPage().raw("q 1 0 0 1 0 0 cm /NoSuchImage Do BI /W 99999 /H 0 ID garbage");
    b.addPage().text(100, 100, 12, "CB-1");
    auto overlay = std::make_shared<std::vector<unsigned char>>(b.build());

    TakeoffResult r;
    r.planSet.name = "Damaged";
    // Plan pages 0 to 2 are overlay pages 1 to 3, because the render below is told of one index
    // page in front.
    for (int p = 0; p < 3; ++p) r.sheets.push_back({p, "C-" + std::to_string(p), "", {}, "vector", 34, 22, "C-" + std::to_string(p)});
    // Items on every page, one far off its page, one on a page the overlay does not have.
    for (int p = 0; p < 4; ++p) {
        Item item;
        item.n = p + 1;
        item.category = "drainage";
        item.description = "Inlet";
        // Plan page 2 gets a point 5000 in right and 900 in above its page. Plan page 3 would be
        // overlay page 4, one past the last.
        item.locs = {{p, "C-" + std::to_string(p), 0, 0, 0, 0, 40, 10, p == 2 ? 5000.0 : 2.0, p == 2 ? -900.0 : 2.0}};
        r.items.push_back(item);
    }
    Conflict c;
    c.id = "C-01";
    c.attribute = "Rim";
    // The two values sit on the page of no size and the page with broken content, so the conflict
    // shots have to film both.
    c.values = {{"1", "101.0", {r.items[0].locs[0]}}, {"2", "102.0", {r.items[1].locs[0]}}};
    r.conflicts = {c};

    const auto mp4 = renderSheetWalkthrough(overlay, r, 1, [](int, int, const std::string&) {});
    EXPECT_GT(mp4.size(), 1000u);
    if (haveProgram("ffprobe")) {
        TempFile file(".mp4", mp4);
        const auto info = testing::probe(file.path());
        EXPECT_EQ(info["streams"][0]["codec_name"], "h264");
        // So short a shot list is stretched to one minute; 0.05 s allows for about one and a half
        // frames of rounding.
        EXPECT_NEAR(std::stod(info["streams"][0]["duration"].get<std::string>()), 60, 0.05);
    }

    // One input is empty and the other is not a PDF. Any exception other than VideoError escapes
    // the catch and fails the test.
    for (const auto& bytes : {std::vector<unsigned char>{}, std::vector<unsigned char>(100, 'x')}) {
        try {
            renderSheetWalkthrough(std::make_shared<std::vector<unsigned char>>(bytes), r, 1,
                                   [](int, int, const std::string&) {});
            ADD_FAILURE() << "an overlay that is not a PDF was filmed";
        } catch (const VideoError& e) {
            EXPECT_STREQ(e.what(), "The overlay PDF could not be read, so the walkthrough could not be made.");
        }
    }
}

} // namespace
} // namespace tessary::site
