// Recordings of the walk's flyover: the page draws each frame, converts it to the video's own
// pixel form (I420) and sends the frames in order; each recording encodes them on its own thread
// as they come and answers the finished MP4. One recording at a time per account; a recording
// nobody has spoken to for a while is dropped with everything it holds.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace tessary {

// A refusal with the HTTP status that carries it and its one sentence.
class EncodingRefusal : public std::runtime_error {
public:
    EncodingRefusal(int status, const std::string& sentence)
        : std::runtime_error(sentence), status_(status) {}
    int status() const { return status_; }

private:
    int status_;
};

struct EncodingShape {
    int width = 0;
    int height = 0;
    int frames = 0;
};

struct EncodingProgress {
    int received = 0;
    int encoded = 0;
    int frames = 0;
};

class EncodingSessions {
public:
    // The bit rate of every recording, and how long a recording may go unheard from.
    explicit EncodingSessions(std::int64_t bitRate = 5'000'000,
                              std::chrono::milliseconds abandonAfter = std::chrono::seconds(60));
    // Ends every recording and waits for their threads.
    ~EncodingSessions();
    EncodingSessions(const EncodingSessions&) = delete;
    EncodingSessions& operator=(const EncodingSessions&) = delete;

    // A new recording's id. Refuses a shape it cannot record (400) and a second recording of
    // the account while one lasts (409).
    std::string open(const std::string& account, const EncodingShape& shape);
    // Frames first, first + 1, … as whole I420 frames one after the other. Waits while the
    // recording holds as many frames as it keeps waiting. A batch that is not whole frames, not
    // the next ones, or beyond the last frame ends the recording (400).
    EncodingProgress takeFrames(const std::string& account, const std::string& id, int first,
                                std::string_view bytes);
    EncodingProgress progress(const std::string& account, const std::string& id);
    // Waits until every frame is encoded and answers the MP4, its index first; the recording
    // ends. Refuses a recording that has not had all its frames (400).
    std::vector<std::uint8_t> finish(const std::string& account, const std::string& id);
    void cancel(const std::string& account, const std::string& id);
    // How many recordings are held.
    std::size_t held() const;

private:
    struct Session;
    static void encode(Session& session, std::int64_t bitRate);
    std::shared_ptr<Session> find(const std::string& account, const std::string& id);
    // Takes the session out and stops it; its thread is joined outside the lock.
    void end(const std::shared_ptr<Session>& session);
    void reapAbandoned();

    const std::int64_t bitRate_;
    const std::chrono::milliseconds abandonAfter_;
    mutable std::mutex mutex_;
    std::condition_variable stopping_;
    bool stop_ = false;
    std::map<std::string, std::shared_ptr<Session>> sessions_;
    std::thread reaper_;
};

} // namespace tessary
