// What the command-line tests share: a fresh scratch folder per test, `tessary` run through the
// shell with what it prints caught, files read whole, and another program's output.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace tessary::testing {

struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// An empty folder `name` under this process's own folder for the tests of `group`.
inline std::filesystem::path freshDir(const std::string& group, const std::string& name) {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tessary-" + group + "-" + std::to_string(getpid())) / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Runs a shell command line with no input, catching its standard output and error in files in
// `scratch` (removed again).
inline Outcome runCaught(const std::filesystem::path& scratch, const std::string& command) {
    const std::filesystem::path out = scratch / "stdout", err = scratch / "stderr";
    const std::string line = command + " >'" + out.string() + "' 2>'" + err.string() + "' </dev/null";
    const int status = std::system(line.c_str());
    Outcome o{WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(out), slurp(err)};
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return o;
}

// What a shell command prints on its standard output.
inline std::string shell(const std::string& cmd) {
    std::string output;
    FILE* p = popen(cmd.c_str(), "r");
    char buffer[4096];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, p))
        output.append(buffer, n);
    pclose(p);
    return output;
}

} // namespace tessary::testing
