// The walk's video recordings: frames in, an MP4 out; kept per account, one at a time, dropped
// when a batch is malformed or nobody speaks to them; and the same through the /engine/ routes.
#include <gtest/gtest.h>

#include <thread>

#include "app/fixtures/store_fixture.hpp"
#include "app/service/encoding_sessions.hpp"
#include "app/service/engine_routes.hpp"

using namespace tessary;
using tessary::testing::TempFolder;

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;
// I420 stores one brightness byte per pixel and two colour planes at a quarter of the size: 64 ×
// 48 = 3072 bytes plus 2 × 768 makes 4608 per frame.
constexpr std::size_t kFrameBytes = kWidth * kHeight * 3 / 2;

// `count` grey I420 frames, each a shade lighter than the last.
std::string frames(int first, int count) {
    std::string bytes;
    // i is the frame's number in the whole recording, so batches made by separate calls carry on
    // the same run of shades. Frame 0 has brightness 16 and frame 1 has 19; the remainder keeps
    // values within 16 to 215, and the shade drops back to 17 at frame 67.
    for (int i = first; i < first + count; ++i) {
        bytes.append(kWidth * kHeight, static_cast<char>(16 + (i * 3) % 200));
        // 128 is the neutral value for both colour planes, which is what makes the frames grey.
        bytes.append(kFrameBytes - kWidth * kHeight, static_cast<char>(128));
    }
    return bytes;
}

// Where the four-letter box type first occurs in an MP4, or npos.
std::size_t boxAt(const std::vector<std::uint8_t>& mp4, std::string_view type) {
    const std::string_view bytes(reinterpret_cast<const char*>(mp4.data()), mp4.size());
    return bytes.find(type);
}

// Returns the status of the refusal, or 0 if act went through. Only EncodingRefusal is caught, so
// any other exception still fails the test.
int refusalStatus(const std::function<void()>& act) {
    try {
        act();
    } catch (const EncodingRefusal& refusal) {
        return refusal.status();
    }
    return 0;
}

} // namespace

TEST(EncodingSessions, FramesSentInBatchesMakeAFastStartMp4) {
    EncodingSessions sessions;
    const std::string id = sessions.open("acct-a", {kWidth, kHeight, 45});
    for (int first = 0; first < 45; first += 8) {
        // Batches start at 0, 8, 16, 24, 32 and 40. The last has only 5 frames left, so the count
        // is cut to avoid going past frame 45.
        const int count = std::min(8, 45 - first);
        const EncodingProgress progress =
            sessions.takeFrames("acct-a", id, first, frames(first, count));
        EXPECT_EQ(progress.received, first + count);
        EXPECT_EQ(progress.frames, 45);
    }
    const std::vector<std::uint8_t> mp4 = sessions.finish("acct-a", id);
    ASSERT_GT(mp4.size(), 1000u);
    // An MP4 box starts with a four-byte size followed by its type, so the type of the first box
    // sits at offset 4.
    EXPECT_EQ(boxAt(mp4, "ftyp"), 4u);
    EXPECT_LT(boxAt(mp4, "moov"), boxAt(mp4, "mdat")) << "the index comes before the media";
    EXPECT_EQ(sessions.held(), 0u) << "a finished recording is let go";
}

TEST(EncodingSessions, AMalformedBatchEndsTheRecordingAndTheNextOneWorks) {
    struct Case {
        const char* what;
        int first;
        std::string bytes;
    };
    // Each case breaks one rule for a recording of 3 frames. Two frames less one byte are 9215
    // bytes, not a multiple of 4608; a fresh recording expects frame 0, not 1; and four frames
    // from 0 run past the end.
    const Case cases[] = {
        {"a frame short of a byte", 0, frames(0, 2).substr(1)},
        {"no frames at all", 0, ""},
        {"not the next frame", 1, frames(1, 1)},
        {"beyond the last frame", 0, frames(0, 4)},
    };
    for (const Case& c : cases) {
        EncodingSessions sessions;
        const std::string id = sessions.open("acct-a", {kWidth, kHeight, 3});
        EXPECT_EQ(refusalStatus([&] { sessions.takeFrames("acct-a", id, c.first, c.bytes); }), 400)
            << c.what;
        EXPECT_EQ(sessions.held(), 0u) << c.what;
        // The bad batch has ended the recording, so its id is now unknown. The account is free
        // again as well, or the open() below would be refused with 409.
        EXPECT_EQ(refusalStatus([&] { sessions.progress("acct-a", id); }), 404) << c.what;
        const std::string next = sessions.open("acct-a", {kWidth, kHeight, 3});
        sessions.takeFrames("acct-a", next, 0, frames(0, 3));
        EXPECT_FALSE(sessions.finish("acct-a", next).empty()) << c.what;
    }
}

TEST(EncodingSessions, AccountsAreKeptApartAndEachHasOneAtATime) {
    EncodingSessions sessions;
    const std::string a = sessions.open("acct-a", {kWidth, kHeight, 2});
    EXPECT_EQ(refusalStatus([&] { sessions.open("acct-a", {kWidth, kHeight, 2}); }), 409);
    const std::string b = sessions.open("acct-b", {kWidth, kHeight, 2});
    EXPECT_EQ(sessions.held(), 2u);
    // Another account's recording is answered like one that doesn't exist, for sending frames,
    // finishing and cancelling alike.
    EXPECT_EQ(refusalStatus([&] { sessions.takeFrames("acct-b", a, 0, frames(0, 1)); }), 404);
    EXPECT_EQ(refusalStatus([&] { sessions.finish("acct-b", a); }), 404);
    EXPECT_EQ(refusalStatus([&] { sessions.cancel("acct-b", a); }), 404);
    EXPECT_EQ(sessions.progress("acct-a", a).received, 0)
        << "b's attempts left a's recording alone";
    // Unlike a malformed batch, finishing too early leaves the recording in place: the cancel that
    // follows still finds it, and held() then drops from 2 to 1.
    EXPECT_EQ(refusalStatus([&] { sessions.finish("acct-a", a); }), 400)
        << "not all its frames yet";
    sessions.cancel("acct-a", a);
    EXPECT_EQ(sessions.held(), 1u);
    EXPECT_NE(sessions.open("acct-a", {kWidth, kHeight, 2}), a);
    sessions.cancel("acct-b", b);
}

TEST(EncodingSessions, RefusesShapesItCannotRecord) {
    EncodingSessions sessions;
    // One limit is broken at a time: an odd width, a width too small, one that is even but too
    // large, no frames, and too many frames. A refused shape must not leave a recording behind,
    // since that would block the account's next one.
    for (const EncodingShape shape :
         {EncodingShape{63, 48, 10}, EncodingShape{8, 48, 10}, EncodingShape{4098, 48, 10},
          EncodingShape{64, 48, 0}, EncodingShape{64, 48, 3601}})
        EXPECT_EQ(refusalStatus([&] { sessions.open("acct-a", shape); }), 400)
            << shape.width << " × " << shape.height << ", " << shape.frames << " frames";
    EXPECT_EQ(sessions.held(), 0u);
}

TEST(EncodingSessions, AnAbandonedRecordingIsDropped) {
    // The 200 ms is how long a recording may go without a call before it is dropped.
    EncodingSessions sessions(5'000'000, std::chrono::milliseconds(200));
    const std::string id = sessions.open("acct-a", {kWidth, kHeight, 30});
    sessions.takeFrames("acct-a", id, 0, frames(0, 5));
    // Waits up to 100 × 50 ms, five seconds, and stops as soon as the recording is gone, so a slow
    // machine has time without holding up a fast one. It polls held(), which names no recording.
    for (int waited = 0; waited < 100 && sessions.held() > 0; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(sessions.held(), 0u);
    EXPECT_EQ(refusalStatus([&] { sessions.takeFrames("acct-a", id, 5, frames(5, 1)); }), 404);
    // Dropping the recording must free the account too, so a new one can be opened and finished.
    const std::string next = sessions.open("acct-a", {kWidth, kHeight, 1});
    sessions.takeFrames("acct-a", next, 0, frames(0, 1));
    EXPECT_FALSE(sessions.finish("acct-a", next).empty());
}

namespace {

// Members are declared in the order they depend on each other: folder, the store inside it, runs,
// then routes. The two tokens give two accounts, so a test can try one account's recording with
// the other's token.
struct Routes {
    TempFolder folder;
    LocalStore store{folder.path() / "store"};
    RunRegistry runs{store, std::nullopt, {}, {}};
    EngineRoutes routes{store,
                        [](const std::string& token) -> std::optional<SignedInUser> {
                            if (token == "token-a") return SignedInUser{"user-a", "a@x", "acct-a"};
                            if (token == "token-b") return SignedInUser{"user-b", "b@x", "acct-b"};
                            return std::nullopt;
                        },
                        runs, folder.path() / "uploads"};

    HttpResponse send(const std::string& method, const std::string& path, const std::string& token,
                      std::string body = "", std::map<std::string, std::string> query = {}) const {
        HttpRequest request;
        request.method = method;
        request.path = path;
        request.query = std::move(query);
        request.body = std::move(body);
        request.headers["authorization"] = "Bearer " + token;
        return *routes.handle(request);
    }
};

} // namespace

TEST(EncodingRoutes, RecordThroughTheRoutesWithEveryRefusalOneSentence) {
    const Routes r;
    const HttpResponse opened =
        r.send("POST", "/engine/encodings", "token-a", R"({"width":64,"height":48,"frames":2})");
    ASSERT_EQ(opened.status, 201) << opened.body;
    const std::string path =
        "/engine/encodings/" + Json::parse(opened.body)["recording"].get<std::string>();

    struct Case {
        const char* what;
        std::string method, path, token, body;
        std::map<std::string, std::string> query;
        int status;
    };
    // All of these run while token-a's recording is open and still waiting for frame 0. The bad
    // openings use token-b, which has no recording, so the 409 for a second one can't hide the 400
    // being tested. The two bad "from" values are refused without ending the recording, as the
    // upload after the loop shows.
    const Case refusals[] = {
        {"another account's recording", "GET", path, "token-b", "", {}, 404},
        {"a second recording",
         "POST",
         "/engine/encodings",
         "token-a",
         R"({"width":64,"height":48,"frames":2})",
         {},
         409},
        {"a body that is not JSON", "POST", "/engine/encodings", "token-b", "{", {}, 400},
        {"a size as text",
         "POST",
         "/engine/encodings",
         "token-b",
         R"({"width":"64","height":48,"frames":2})",
         {},
         400},
        {"no start frame", "POST", path + "/frames", "token-a", frames(0, 1), {}, 400},
        {"a start that is no number",
         "POST",
         path + "/frames",
         "token-a",
         frames(0, 1),
         {{"from", "-1"}},
         400},
        {"no such recording",
         "GET",
         "/engine/encodings/0123456789abcdef0123456789abcdef",
         "token-a",
         "",
         {},
         404},
        {"a recording's unknown part", "GET", path + "/audio", "token-a", "", {}, 404},
    };
    for (const Case& c : refusals) {
        const HttpResponse response = r.send(c.method, c.path, c.token, c.body, c.query);
        EXPECT_EQ(response.status, c.status) << c.what;
        EXPECT_TRUE(Json::parse(response.body).contains("message")) << c.what;
    }

    // Both frames are accepted from 0, so none of the refusals above moved the recording on or
    // dropped it.
    const HttpResponse took =
        r.send("POST", path + "/frames", "token-a", frames(0, 2), {{"from", "0"}});
    ASSERT_EQ(took.status, 200) << took.body;
    EXPECT_EQ(Json::parse(took.body)["received"], 2);
    const HttpResponse video = r.send("POST", path + "/video", "token-a");
    ASSERT_EQ(video.status, 200) << video.body;
    EXPECT_EQ(video.contentType, "video/mp4");
    // Skips the first box's four-byte size to read its type, which shows that the body is the MP4
    // itself and not JSON.
    EXPECT_EQ(video.body.substr(4, 4), "ftyp");
    EXPECT_EQ(r.send("DELETE", path, "token-a").status, 404) << "the finished recording is gone";
}
