/*
 * Measures work in forked children, so that the kernel's usage record for each child gives a peak
 * memory of its own. A function pass times itself inside the child and sends its figures back
 * through a pipe, which keeps setup out of the times; a command is timed from the parent and its
 * CPU time comes from the usage record. Both wait for the child and turn a failure into an
 * exception, so a returned measurement belongs to a run that succeeded. Repeated runs can then be
 * merged into one figure and formatted as a line.
 */
#include "measure.hpp"

#include <algorithm>

#include <fmt/format.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>

namespace tessary::bench {

namespace {

double cpuSecondsOf(const rusage& u) {
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Covers all threads of the process, so a pass on two threads can show more CPU time than wall
// time.
double ownCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return cpuSecondsOf(u);
}

} // namespace

Measurement measureInChild(const std::function<void()>& pass, const std::function<void()>& setup,
                           const std::function<void()>& after) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
    std::fflush(stdout); // else the child would print what the parent has buffered a second time
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        close(fds[0]);
        int code = 0;
        double times[2] = {0, 0}; // wall, CPU
        try {
            // Untimed, but its memory still counts: the peak covers the child's whole life,
            // including `after`.
            if (setup) setup();
            auto start = std::chrono::steady_clock::now();
            const double cpuStart = ownCpuSeconds();
            pass();
            times[0] =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            times[1] = ownCpuSeconds() - cpuStart;
            if (after) after();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            code = 1;
        }
        // The 16 bytes fit in the pipe's buffer, so the child can finish before the parent reads.
        if (write(fds[1], times, sizeof times) != sizeof times) code = 1;
        // Leaves without running exit handlers or flushing stdio buffers copied from the parent.
        _exit(code);
    }
    // Without this the parent would hold a write end itself, and the read below would block
    // forever if the child died before writing.
    close(fds[1]);
    Measurement m;
    double times[2] = {0, 0};
    ssize_t got = read(fds[0], times, sizeof times);
    m.seconds = times[0];
    m.cpuSeconds = times[1];
    close(fds[0]);
    int status = 0;
    rusage usage{};
    // Reports the usage of this one child, not a total over the children run so far.
    wait4(pid, &status, 0, &usage);
    if (got != sizeof times || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("a measured pass failed");
    m.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return m;
}

Measurement measureCommand(const std::vector<std::string>& argv) {
    // execvp needs a null-terminated array of char pointers. They point into argv's strings, which
    // outlive the call.
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::fflush(stdout); // reopening stdout in the child would print the parent's buffer again
    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        if (!freopen("/dev/null", "w", stdout)) _exit(127);
        execvp(args[0], args.data());
        // Reached when the program could not be started; the parent sees a non-zero exit and
        // throws.
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    Measurement m;
    // Includes fork, program start and exit, unlike the function pass above.
    m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    m.cpuSeconds = cpuSecondsOf(usage);
    m.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("command failed: " + argv[0]);
    return m;
}

// Needs at least one run. Each field is chosen separately, so 2.0 s with 100 MiB and 1.5 s with
// 120 MiB give 1.5 s with 120 MiB.
Measurement best(const std::vector<Measurement>& runs) {
    Measurement b = runs.front();
    for (const Measurement& m : runs) {
        b.seconds = std::min(b.seconds, m.seconds);
        b.cpuSeconds = std::min(b.cpuSeconds, m.cpuSeconds);
        b.peakMiB = std::max(b.peakMiB, m.peakMiB);
    }
    return b;
}

std::string describe(const std::string& name, const Measurement& m) {
    return fmt::format("{:<44} {:>8.3f} s   CPU {:>8.3f} s   peak {:>7.1f} MiB", name, m.seconds,
                       m.cpuSeconds, m.peakMiB);
}

} // namespace tessary::bench
