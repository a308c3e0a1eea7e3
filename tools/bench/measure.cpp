#include "measure.hpp"

#include <fmt/format.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>

namespace tessary::bench {

namespace {

double cpuSeconds(const rusage& usage) {
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

} // namespace

Measurement measureInChild(const std::function<void()>& pass,
                           const std::function<void()>& setup) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        close(fds[0]);
        int code = 0;
        double seconds = 0;
        try {
            if (setup) setup();
            auto start = std::chrono::steady_clock::now();
            pass();
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            code = 1;
        }
        if (write(fds[1], &seconds, sizeof seconds) != sizeof seconds) code = 1;
        _exit(code);
    }
    close(fds[1]);
    Measurement m;
    ssize_t got = read(fds[0], &m.seconds, sizeof m.seconds);
    close(fds[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (got != sizeof m.seconds || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("a measured pass failed");
    m.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    m.cpuSeconds = cpuSeconds(usage);
    return m;
}

Measurement measureCommand(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        if (!freopen("/dev/null", "w", stdout)) _exit(127);
        execvp(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    Measurement m;
    m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    m.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    m.cpuSeconds = cpuSeconds(usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("command failed: " + argv[0]);
    return m;
}

std::string describe(const std::string& name, const Measurement& m) {
    return fmt::format("{:<44} {:>8.3f} s   peak {:>7.1f} MiB", name, m.seconds, m.peakMiB);
}

} // namespace tessary::bench
