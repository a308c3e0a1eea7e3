// Runs one measured pass in a child process, so each pass's time and peak memory are its own.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tessary::bench {

struct Measurement {
    double seconds = 0;
    double cpuSeconds =
        0;              // user + system time of the pass: steadier than `seconds` on a busy machine
    double peakMiB = 0; // peak resident memory of the child process
};

// Runs `setup` (not timed), `pass` (timed) and `after` (not timed) in a forked child; throws
// std::runtime_error when the child fails.
Measurement measureInChild(const std::function<void()>& pass,
                           const std::function<void()>& setup = {},
                           const std::function<void()>& after = {});

// Runs a program (argv[0] searched on PATH) with stdout sent to /dev/null; throws when it
// cannot start or exits non-zero.
Measurement measureCommand(const std::vector<std::string>& argv);

// The least wall and CPU time of several runs of one pass, and the most memory any of them
// took.
Measurement best(const std::vector<Measurement>& runs);

std::string describe(const std::string& name, const Measurement& m);

} // namespace tessary::bench
