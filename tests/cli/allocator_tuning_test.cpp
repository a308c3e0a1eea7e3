// tessary starts itself again once with the allocator's tunables in its environment; what the
// process finally runs with is read from /proc while the worker waits for its request.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

constexpr const char* kDone = "TESSARY_ALLOCATOR_TUNED";

// The variable as the process started with it. glibc may cut its copy of GLIBC_TUNABLES into
// pieces while reading it (one NUL for each colon): pieces naming a tunable are joined again.
std::optional<std::string> variableOf(pid_t pid, const std::string& name) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/environ", std::ios::binary);
    std::optional<std::string> value;
    std::string entry;
    while (std::getline(in, entry, '\0')) {
        if (value && entry.rfind("glibc.", 0) == 0) {
            *value += ":" + entry;
        } else if (value) {
            break;
        } else if (entry.rfind(name + "=", 0) == 0) {
            value = entry.substr(name.size() + 1);
        }
    }
    return value;
}

struct Started {
    pid_t pid;
    int input; // the worker's standard input: closing it ends the worker
};

// Starts `tessary worker` with these variables set (or removed, for nullptr).
Started startWorker(const char* tunables, const char* done) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) throw std::runtime_error("pipe");
    pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[0], STDIN_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        tunables ? setenv("GLIBC_TUNABLES", tunables, 1) : unsetenv("GLIBC_TUNABLES");
        done ? setenv(kDone, done, 1) : unsetenv(kDone);
        execl(TESSARY_CLI, TESSARY_CLI, "worker", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeFds[0]);
    return {pid, pipeFds[1]};
}

// The tunables of the process once it has started itself again (or gone on as it was).
std::optional<std::string> finalTunables(const Started& worker) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!variableOf(worker.pid, kDone) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return variableOf(worker.pid, "GLIBC_TUNABLES");
}

} // namespace

TEST(AllocatorTuning, StartsAgainOnceKeepingTheUsersOwnTunablesLast) {
    struct Case {
        const char* name;
        const char* userTunables;
        const char* alreadyDone;
        std::optional<std::string> endsWith; // nullopt: no tunables at all
    };
    const Case cases[] = {
        {"no tunables of the user's", nullptr, nullptr, "glibc.malloc.mmap_threshold=33554432"},
        {"the user's own come last", "glibc.malloc.check=0", nullptr, ":glibc.malloc.check=0"},
        {"started by a tuned parent", nullptr, "1", std::nullopt},
    };
    for (const Case& c : cases) {
        Started worker = startWorker(c.userTunables, c.alreadyDone);
        std::optional<std::string> tunables = finalTunables(worker);
        close(worker.input);
        int status = 0;
        waitpid(worker.pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status)) << c.name;
        if (!c.endsWith) {
            EXPECT_FALSE(tunables) << c.name;
            continue;
        }
        ASSERT_TRUE(tunables) << c.name;
        EXPECT_EQ(tunables->rfind("glibc.malloc.hugetlb=1:", 0), 0u) << c.name << ": " << *tunables;
        EXPECT_TRUE(tunables->ends_with(*c.endsWith)) << c.name << ": " << *tunables;
    }
}
