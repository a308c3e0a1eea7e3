// Files crafted to cost a careless reader its memory or the square of their size: each reads, or
// fails with one plain sentence, in seconds and within a bounded peak. Each file is analysed by
// the `tessary` program in a child process whose own peak memory (getrusage, through wait4) is
// checked, so one case's memory never hides another's. Under the sanitizers the child keeps
// only a small quarantine of freed memory (the sanitizer's own bookkeeping, not ours); the
// bounds still include the sanitizers' shadow memory, and the margins are generous on purpose.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "hostile_pdf.hpp"

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int exitCode = -1;
    std::string out, err;
    double seconds = 0;
    double peakMiB = 0;
};

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// `tessary analyze --json FILE` in a child process, with the child's own peak memory.
Outcome analyze(const fs::path& file) {
    const fs::path out = file.string() + ".out", err = file.string() + ".err";
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=1:quarantine_size_mb=16", 1);
        const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(o, 1);
        dup2(e, 2);
        execl(TESSARY_CLI, TESSARY_CLI, "analyze", "--json", file.c_str(), nullptr);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    Outcome o;
    o.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    o.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024; // ru_maxrss is in KiB
    o.out = slurp(out);
    o.err = slurp(err);
    return o;
}

fs::path workDir() {
    fs::path dir = fs::temp_directory_path() / ("tessary-hostile-" + std::to_string(getpid()));
    fs::create_directories(dir);
    return dir;
}

} // namespace

TEST(HostilePdf, EachReadsOrFailsWithOneSentenceInSecondsAndBoundedMemory) {
    struct Case {
        std::string name;
        std::string bytes;
        std::string expected; // in the JSON result's text (exit 0)
        double maxSeconds;
        double maxMiB;
    };
    const Case cases[] = {
        {"count-int-max", planset::pageTreeClaimingPdf("2147483647"),
         "This PDF claims 2,147,483,647 pages but holds only 1; that page was read.", 20, 400},
        {"count-twenty-million", planset::pageTreeClaimingPdf("20000000"),
         "This PDF claims 20,000,000 pages but holds only 1; that page was read.", 20, 400},
        {"count-thirty-digits", planset::pageTreeClaimingPdf("123456789012345678901234567890"),
         "pages but holds only 1; that page was read.", 20, 400},
        {"cyclic-page-tree", planset::cyclicPageTreePdf(),
         "This PDF claims 2 pages but holds only 1; that page was read.", 20, 400},
        {"text-object-200k-glyphs", planset::longTextObjectPdf(200000), "\"pages\": 1", 30, 600},
        // A page of 20 million path operators, painted a path at a time, and one of 20 million
        // that build a single path never painted (the reader holds that path while it reads).
        {"paths-20-million-operators", planset::repeatedContentPdf("1 2 m 3 4 l S\n", 20000000 / 3),
         "\"kind\": \"vector\"", 120, 600},
        {"open-path-20-million-operators", planset::repeatedContentPdf("1 2 m 3 4 l ", 10000000),
         "\"kind\": \"vector\"", 120, 600},
        {"empty-pages-20000", planset::emptyPagesPdf(20000), "\"pages\": 20000", 120, 1000},
    };
    const fs::path dir = workDir();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir / (c.name + ".pdf");
        std::ofstream(file, std::ios::binary) << c.bytes;
        const Outcome o = analyze(file);
        EXPECT_EQ(o.exitCode, 0) << o.err;
        EXPECT_TRUE(o.err.empty()) << o.err;
        EXPECT_NE(o.out.find(c.expected), std::string::npos) << o.out.substr(0, 2000);
        EXPECT_LT(o.seconds, c.maxSeconds);
        EXPECT_LT(o.peakMiB, c.maxMiB);
        std::printf("%-28s exit %d  %6.1f s  peak %6.0f MiB\n", c.name.c_str(), o.exitCode,
                    o.seconds, o.peakMiB);
    }
    fs::remove_all(dir);
}
