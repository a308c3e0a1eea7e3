// Damaged, foreign and protected files given to `tessary analyze`: one plain sentence on
// stderr and exit code 1, never a crash (these run under the sanitizers in the test build).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "pdf_builder.hpp"
#include "raw_pdf.hpp"

namespace fs = std::filesystem;

namespace {

// Runs the command-line tool on PDFs written to a scratch folder and judges it by exit code,
// stdout and stderr. Input bytes come from samplePdf or a literal, go to disk through write, and
// analyze then runs the tool in a shell and reads its captured output into an Outcome. Both tests
// use a folder named after the process and remove it at their end, so workDir has to be called
// again before files are written.
struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

fs::path workDir() {
    fs::path dir = fs::temp_directory_path() / ("tessary-bad-input-" + std::to_string(getpid()));
    fs::create_directories(dir);
    return dir;
}

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void write(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

// The captures land beside the input as file.out and file.err, so the folder must exist even when
// the input does not. A tool killed by a signal comes back as -1 or as the shell's 128 plus the
// signal number, so a crash can't pass for the expected exit code 1.
Outcome analyze(const fs::path& file) {
    fs::path out = file.string() + ".out", err = file.string() + ".err";
    std::string cmd = std::string(TESSARY_CLI) + " analyze '" + file.string() + "' >'" +
                      out.string() + "' 2>'" + err.string() + "'";
    int status = std::system(cmd.c_str());
    Outcome o;
    o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    o.out = slurp(out);
    o.err = slurp(err);
    return o;
}

std::string samplePdf() {
    planset::PdfBuilder b;
    for (int i = 0; i < 3; ++i) {
        auto& p = b.addPage();
        p.text(2200, 100, 40, "C-" + std::to_string(i + 1));
        for (int k = 0; k < 200; ++k) p.text(100 + k, 300 + 5 * k, 8, "NOTE " + std::to_string(k));
    }
    auto bytes = b.build();
    return std::string(bytes.begin(), bytes.end());
}

// A shell that can't find qpdf exits with 127, so the comparison is false and the caller skips.
bool haveQpdf() { return std::system("qpdf --version >/dev/null 2>&1") == 0; }

} // namespace

TEST(BadInput, EachFailsWithOnePlainSentence) {
    fs::path dir = workDir();
    std::string good = samplePdf();
    struct Case {
        std::string name;
        std::string bytes;
        std::string expected;
    };
    std::vector<Case> cases = {
        {"not-a-pdf.pdf", "Quarterly report\nnot a drawing at all\n", "This file is not a PDF."},
        {"truncated.pdf", good.substr(0, good.size() / 2), "This PDF is incomplete"},
        {"zero-pages.pdf",
         planset::rawPdf({"<< /Type /Catalog /Pages 2 0 R >>",
                                   "<< /Type /Pages /Kids [] /Count 0 >>"}),
         "This PDF has no pages."},
        {"empty.pdf", "", "This file is not a PDF."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(dir / c.name, c.bytes);
        Outcome o = analyze(dir / c.name);
        EXPECT_EQ(o.exitCode, 1);
        // The position must be 0, so the sentence has to open stderr; the newline count of 1 then
        // rules out further lines such as a sanitizer report.
        EXPECT_EQ(o.err.find(c.expected), 0u) << o.err;
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
    }
    Outcome missing = analyze(dir / "no-such-file.pdf");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err.find("Could not read"), 0u) << missing.err;
    fs::remove_all(dir);
}

TEST(BadInput, OwnerPasswordOnlyIsReadAndUserPasswordIsRefused) {
    if (!haveQpdf()) GTEST_SKIP() << "qpdf is not installed";
    fs::path dir = workDir();
    write(dir / "plain.pdf", samplePdf());
    std::string base = "qpdf --encrypt ";
    // qpdf takes the user password first and the owner password second, then the key length in
    // bits.
    ASSERT_EQ(std::system((base + "'' owner-secret 256 -- '" + (dir / "plain.pdf").string() + "' '" +
                           (dir / "owner.pdf").string() + "'")
                              .c_str()),
              0);
    ASSERT_EQ(std::system((base + "user-secret owner-secret 256 -- '" + (dir / "plain.pdf").string() +
                           "' '" + (dir / "user.pdf").string() + "'")
                              .c_str()),
              0);
    Outcome owner = analyze(dir / "owner.pdf");
    EXPECT_EQ(owner.exitCode, 0) << owner.err;
    // C-3 labels the last of the three sample pages, so finding it shows that the last page was
    // read.
    EXPECT_NE(owner.out.find("C-3"), std::string::npos) << owner.out;

    Outcome user = analyze(dir / "user.pdf");
    EXPECT_EQ(user.exitCode, 1);
    EXPECT_EQ(user.err, "This PDF is protected by a password; remove the password and try again.\n");
    fs::remove_all(dir);
}
