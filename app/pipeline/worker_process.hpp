// One analysis worker as a child process: the request goes to its standard input, its
// messages come back on its standard output. The process is always ended and reaped.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/worker/message_channel.hpp"

namespace tessary {

class WorkerProcess {
public:
    // Starts argv[0] with the given arguments; throws std::runtime_error when it cannot.
    explicit WorkerProcess(const std::vector<std::string>& argv);
    ~WorkerProcess();
    WorkerProcess(const WorkerProcess&) = delete;
    WorkerProcess& operator=(const WorkerProcess&) = delete;

    // Sends one line and closes the worker's input. A worker that has already gone is no
    // error here: it shows as a worker that never answers.
    void sendRequest(std::string_view line);
    MessageReader& messages() { return reader_; }
    // Ends the worker at once (it has answered or must stop) and reaps it.
    void end();

private:
    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    MessageReader reader_{-1};
};

} // namespace tessary
