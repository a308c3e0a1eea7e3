// Ends a long-running command cleanly on SIGINT or SIGTERM: the first signal calls `stop` on a
// thread of its own (outside any signal handler); a second one ends the process at once.
#pragma once

#include <functional>
#include <thread>

namespace tessary::cli {

class StopSignals {
public:
    // Blocks the signals in the calling thread and in every thread it starts afterwards, so
    // they reach only the waiting thread: make it before any other thread.
    explicit StopSignals(std::function<void()> stop);
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    std::thread waiter_;
};

} // namespace tessary::cli
