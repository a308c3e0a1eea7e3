#include "stop_signals.hpp"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

namespace tessary::cli {

namespace {

// SIGUSR1 only wakes the waiting thread when the command ends by itself.
sigset_t waitedSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGUSR1);
    return set;
}

} // namespace

StopSignals::StopSignals(std::function<void()> stop) {
    const sigset_t set = waitedSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    waiter_ = std::thread([set, stop = std::move(stop)] {
        int signal = 0;
        if (sigwait(&set, &signal) != 0 || signal == SIGUSR1) return;
        stop();
        // The command may still be finishing (a run in progress ends and is stored); a second
        // signal does not wait for it.
        while (sigwait(&set, &signal) == 0) {
            if (signal == SIGUSR1) return;
            _exit(128 + signal);
        }
    });
}

StopSignals::~StopSignals() {
    pthread_kill(waiter_.native_handle(), SIGUSR1);
    waiter_.join();
}

} // namespace tessary::cli
