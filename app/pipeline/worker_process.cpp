#include "app/pipeline/worker_process.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

extern char** environ;

namespace tessary {

namespace {

void closeFd(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

} // namespace

WorkerProcess::WorkerProcess(const std::vector<std::string>& argv) {
    const std::runtime_error cannotStart("The analysis could not be started.");
    if (argv.empty()) throw cannotStart;
    int request[2];
    int answer[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, request) != 0) throw cannotStart;
    if (pipe2(answer, O_CLOEXEC) != 0) {
        close(request[0]);
        close(request[1]);
        throw cannotStart;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, request[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, answer[1], STDOUT_FILENO);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // The worker starts with no signal blocked, whatever its parent blocks for itself.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    const int spawned = posix_spawn(&pid_, args[0], &actions, &attributes, args.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    close(request[1]);
    close(answer[1]);
    input_ = request[0];
    output_ = answer[0];
    if (spawned != 0) {
        pid_ = -1;
        closeFd(input_);
        closeFd(output_);
        throw cannotStart;
    }
    reader_ = MessageReader(output_);
}

WorkerProcess::~WorkerProcess() {
    end();
}

void WorkerProcess::sendRequest(std::string_view line) {
    try {
        MessageWriter(input_).writeLine(line);
    } catch (const std::runtime_error&) {
        return;
    }
    shutdown(input_, SHUT_WR);
}

void WorkerProcess::end() {
    closeFd(input_);
    closeFd(output_);
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
}

} // namespace tessary
