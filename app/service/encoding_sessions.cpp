#include "app/service/encoding_sessions.hpp"

#include <algorithm>
#include <cstring>
#include <deque>
#include <new>

#include "app/ids/random_ids.hpp"
#include "site/video/encode_video.hpp"

namespace tessary {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSmallestSide = 16;
constexpr int kLargestSide = 4096;
// Two minutes at 30 frames a second; the longest walk lasts one.
constexpr int kMostFrames = 3600;
// Frames a recording keeps waiting for its encoder; a batch waits for room beyond these, so the
// page draws its next frames while the last ones are encoded, and memory stays bounded.
constexpr std::size_t kFramesWaiting = 4;
constexpr auto kLongestReaperSleep = std::chrono::milliseconds(1000);

const char* const kNoSuchRecording = "There is no such recording.";
const char* const kBadShape = "A recording must be an even number of pixels from 16 to 4096 a side "
                              "and from 1 to 3,600 frames long.";
const char* const kOneAtATime =
    "A walk is already being saved; wait until it is done, then save again.";
const char* const kBadBatch =
    "The walk's frames did not arrive whole and in order, so its recording was stopped.";
const char* const kNotWhole = "The recording has not had all its frames yet.";
const char* const kStopped = "The recording was stopped.";
const char* const kUnsupported = "This computer's web view cannot record video. Update the "
                                 "operating system, then save the walk again.";
const char* const kOutOfMemory = "There was not enough memory to record the walk.";
const char* const kFailed = "The walk could not be recorded.";

// Thrown out of the encoder's frame source when the recording is stopped from outside.
struct RecordingStopped {};

bool sideFits(int side) {
    return side >= kSmallestSide && side <= kLargestSide && side % 2 == 0;
}

} // namespace

struct EncodingSessions::Session {
    std::string id;
    std::string account;
    EncodingShape shape;
    std::size_t frameBytes = 0;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::string> waiting;
    int received = 0;
    int encoded = 0;
    // Stopped from outside: cancelled, abandoned, a bad batch, or the service stopping.
    bool stopped = false;
    // The encoder is done, with the video or a failure.
    bool finished = false;
    std::string failure;
    std::vector<std::uint8_t> video;
    Clock::time_point lastHeard = Clock::now();
    std::thread encoder;

    EncodingProgress progress() const { return {received, encoded, shape.frames}; }
};

// The recording's thread: the encoder draws each frame from the ones waiting.
void EncodingSessions::encode(Session& session, std::int64_t bitRate) {
    std::vector<unsigned char> surface(session.frameBytes);
    site::VideoSettings settings;
    settings.width = session.shape.width;
    settings.height = session.shape.height;
    settings.bitRate = bitRate;
    settings.frameCount = session.shape.frames;
    settings.progressInterval = session.shape.frames;
    settings.unsupportedMessage = kUnsupported;
    const site::SurfacePixels pixels{surface.data(), session.shape.width, session.shape.height,
                                     session.shape.width, site::PixelLayout::I420};
    std::vector<std::uint8_t> video;
    std::string failure;
    try {
        video = site::encodeVideo(
            pixels, settings,
            [&](int frame) {
                std::string next;
                {
                    std::unique_lock lock(session.mutex);
                    session.encoded = frame;
                    session.changed.wait(
                        lock, [&] { return session.stopped || !session.waiting.empty(); });
                    if (session.stopped) throw RecordingStopped{};
                    next = std::move(session.waiting.front());
                    session.waiting.pop_front();
                    session.changed.notify_all();
                }
                std::memcpy(surface.data(), next.data(), surface.size());
            },
            nullptr);
    } catch (const RecordingStopped&) {
        failure = kStopped;
    } catch (const site::VideoError& e) {
        failure = e.what();
    } catch (const std::bad_alloc&) {
        failure = kOutOfMemory;
    } catch (const std::exception&) {
        failure = kFailed;
    }
    std::lock_guard lock(session.mutex);
    if (failure.empty()) session.encoded = session.shape.frames;
    session.video = std::move(video);
    session.failure = std::move(failure);
    session.finished = true;
    session.waiting.clear();
    session.changed.notify_all();
}

EncodingSessions::EncodingSessions(std::int64_t bitRate, std::chrono::milliseconds abandonAfter)
    : bitRate_(bitRate), abandonAfter_(abandonAfter) {
    reaper_ = std::thread([this] { reapAbandoned(); });
}

EncodingSessions::~EncodingSessions() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    stopping_.notify_all();
    reaper_.join();
    std::vector<std::shared_ptr<Session>> left;
    {
        std::lock_guard lock(mutex_);
        for (const auto& [id, session] : sessions_)
            left.push_back(session);
    }
    for (const auto& session : left)
        end(session);
}

std::string EncodingSessions::open(const std::string& account, const EncodingShape& shape) {
    if (!sideFits(shape.width) || !sideFits(shape.height) || shape.frames < 1 ||
        shape.frames > kMostFrames)
        throw EncodingRefusal(400, kBadShape);
    auto session = std::make_shared<Session>();
    session->account = account;
    session->shape = shape;
    session->frameBytes = site::framePixelBytes(shape.width, shape.height, site::PixelLayout::I420);
    std::lock_guard lock(mutex_);
    for (const auto& [id, held] : sessions_)
        if (held->account == account) throw EncodingRefusal(409, kOneAtATime);
    session->id = randomHex(16);
    sessions_[session->id] = session;
    session->encoder =
        std::thread([session = session.get(), bitRate = bitRate_] { encode(*session, bitRate); });
    return session->id;
}

EncodingProgress EncodingSessions::takeFrames(const std::string& account, const std::string& id,
                                              int first, std::string_view bytes) {
    const auto session = find(account, id);
    std::unique_lock lock(session->mutex);
    session->lastHeard = Clock::now();
    const std::size_t count = bytes.size() / session->frameBytes;
    const bool whole = !bytes.empty() && bytes.size() % session->frameBytes == 0;
    if (!whole || first != session->received ||
        count > static_cast<std::size_t>(session->shape.frames - first)) {
        lock.unlock();
        end(session);
        throw EncodingRefusal(400, kBadBatch);
    }
    for (std::size_t k = 0; k < count; ++k) {
        session->changed.wait(lock, [&] {
            return session->stopped || session->finished ||
                   session->waiting.size() < kFramesWaiting;
        });
        if (session->stopped || session->finished) break;
        session->waiting.emplace_back(bytes.substr(k * session->frameBytes, session->frameBytes));
        ++session->received;
        session->lastHeard = Clock::now();
        session->changed.notify_all();
    }
    if (session->finished && !session->failure.empty()) {
        const std::string failure = session->failure;
        lock.unlock();
        end(session);
        throw EncodingRefusal(500, failure);
    }
    if (session->stopped) throw EncodingRefusal(400, kStopped);
    return session->progress();
}

EncodingProgress EncodingSessions::progress(const std::string& account, const std::string& id) {
    const auto session = find(account, id);
    std::lock_guard lock(session->mutex);
    session->lastHeard = Clock::now();
    return session->progress();
}

std::vector<std::uint8_t> EncodingSessions::finish(const std::string& account,
                                                   const std::string& id) {
    const auto session = find(account, id);
    std::unique_lock lock(session->mutex);
    session->lastHeard = Clock::now();
    if (!session->finished && session->received < session->shape.frames)
        throw EncodingRefusal(400, kNotWhole);
    session->changed.wait(lock, [&] { return session->finished; });
    std::vector<std::uint8_t> video = std::move(session->video);
    const std::string failure = session->failure;
    lock.unlock();
    end(session);
    if (!failure.empty()) throw EncodingRefusal(500, failure);
    return video;
}

void EncodingSessions::cancel(const std::string& account, const std::string& id) {
    end(find(account, id));
}

std::size_t EncodingSessions::held() const {
    std::lock_guard lock(mutex_);
    return sessions_.size();
}

std::shared_ptr<EncodingSessions::Session> EncodingSessions::find(const std::string& account,
                                                                  const std::string& id) {
    std::lock_guard lock(mutex_);
    const auto found = sessions_.find(id);
    // Another account's recording is as good as none.
    if (found == sessions_.end() || found->second->account != account)
        throw EncodingRefusal(404, kNoSuchRecording);
    return found->second;
}

void EncodingSessions::end(const std::shared_ptr<Session>& session) {
    {
        std::lock_guard lock(mutex_);
        // Whoever takes it out stops it and waits for its thread; anyone else has nothing to do.
        if (sessions_.erase(session->id) == 0) return;
    }
    {
        std::lock_guard lock(session->mutex);
        session->stopped = true;
        session->waiting.clear();
    }
    session->changed.notify_all();
    session->encoder.join();
}

void EncodingSessions::reapAbandoned() {
    const auto sleep = std::min<std::chrono::milliseconds>(kLongestReaperSleep, abandonAfter_ / 4);
    std::unique_lock lock(mutex_);
    while (!stop_) {
        stopping_.wait_for(lock, sleep);
        std::vector<std::shared_ptr<Session>> abandoned;
        const auto now = Clock::now();
        for (const auto& [id, session] : sessions_) {
            std::lock_guard sessionLock(session->mutex);
            if (now - session->lastHeard > abandonAfter_) abandoned.push_back(session);
        }
        lock.unlock();
        for (const auto& session : abandoned)
            end(session);
        lock.lock();
    }
}

} // namespace tessary
