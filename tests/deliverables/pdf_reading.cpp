/*
 * Turns PDF bytes into plain lists of texts and operators that tests can search, and runs
 * command-line tools on such bytes. readPdf goes through the engine page by page and the find
 * functions search its result, while runOnPdf works apart from them with a temporary file and a
 * pipe.
 */
#include "pdf_reading.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "pdf/document.hpp"

namespace tessary::testing {

std::vector<PageRead> readPdf(const std::vector<unsigned char>& bytes) {
    auto shared = std::make_shared<const std::vector<unsigned char>>(bytes);
    auto doc = pdf::Document::open(shared);
    std::vector<PageRead> pages;
    for (int i = 0; i < doc->pageCount(); ++i) {
        auto page = doc->page(i);
        PageRead read;
        read.geometry = page->geometry();
        for (const pdf::TextItem& item : page->textContent()) {
            const auto& m = item.matrix;
            // The first two matrix entries give the direction of the baseline. Text running down
            // the page gives −90, which becomes 270 by adding 360 before fmod; 360 itself becomes
            // 0.
            double angle = std::atan2(m[1], m[0]) * 180 / M_PI;
            angle = std::fmod(std::round(angle) + 360, 360);
            read.texts.push_back({item.str, m[4], m[5], angle, item.height});
        }
        page->operators([&](const pdf::Operation& op) { read.ops.push_back(op); });
        pages.push_back(std::move(read));
    }
    return pages;
}

// The pointer refers into `page.texts`, so the page has to outlive it.
const DrawnText* findText(const PageRead& page, std::string_view str) {
    for (const DrawnText& t : page.texts)
        if (t.str == str) return &t;
    return nullptr;
}

const DrawnText* findTextContaining(const PageRead& page, std::string_view part) {
    for (const DrawnText& t : page.texts)
        if (t.str.find(part) != std::string::npos) return &t;
    return nullptr;
}

std::string runOnPdf(const std::string& command, const std::vector<unsigned char>& bytes,
                     int* status, const std::string& after) {
    // The process id keeps parallel test processes apart; calls within one process share the name
    // and must not overlap.
    const auto path = std::filesystem::temp_directory_path() /
                      ("tessary-pdf-" + std::to_string(getpid()) + ".pdf");
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // command opens it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    const std::string full = command + " '" + path.string() + "' " + after + " 2>&1";
    std::string out;
    FILE* pipe = popen(full.c_str(), "r");
    char buffer[4096];
    std::size_t n;
    while (pipe && (n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    const int raw = pipe ? pclose(pipe) : -1;
    // A command ended by a signal, or a pipe that did not open, gives −1.
    if (status) *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::filesystem::remove(path);
    return out;
}

} // namespace tessary::testing
