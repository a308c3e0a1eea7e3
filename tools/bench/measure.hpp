// Runs one measured pass in a child process, so each pass's time and peak memory are its own.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tessary::bench {

struct Measurement {
    double seconds = 0;
    double peakMiB = 0;  // peak resident memory of the child process
    double cpuSeconds = 0;  // user and system time of the child, all its threads
};

// Runs `setup` (not timed) and then `pass` (timed) in a forked child; throws
// std::runtime_error when the child fails.
Measurement measureInChild(const std::function<void()>& pass,
                           const std::function<void()>& setup = {});

// Runs a program (argv[0] searched on PATH) with stdout sent to /dev/null; throws when it
// cannot start or exits non-zero.
Measurement measureCommand(const std::vector<std::string>& argv);

std::string describe(const std::string& name, const Measurement& m);

} // namespace tessary::bench
