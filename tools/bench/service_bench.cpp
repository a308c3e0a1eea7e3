// `tessary serve` measured against the work it fronts, each ratio printed: a run of the example
// through the service against `tessary run` (best of 2 alternating rounds each); listing 1,000
// stored plan sets of 3 versions (each with the example's full result, without its site model)
// and a 50 MB file download against the example's analysis; an overlay tile at scale 8 against
// MuPDF drawing the whole page at scale 8; with a large scanned set, the service's peak memory
// through its upload and run against the set's size.
// Usage: bench-service TESSARY EXAMPLE.pdf EXAMPLE-OVERLAY.pdf PAGE DENSE-OVERLAY.pdf PAGE
//        [SCANNED.pdf], each PAGE the overlay's first sheet (after its index pages).
#include <curl/curl.h>
#include <fmt/format.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <set>
#include <sstream>

#include "app/store/local_store.hpp"
#include "common/file_bytes.hpp"
#include "measure.hpp"
#include "pdf/render_page.hpp"

using namespace tessary;
namespace fs = std::filesystem;

namespace {

constexpr int kPlanSets = 1000;
constexpr int kVersions = 3;
constexpr int kRunRounds = 2;
constexpr std::size_t kLargeFileBytes = 50'000'000;
constexpr double kTileScale = 8;

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// `tessary serve` on a free port with its data and home in `folder`, ended with the object.
class Service {
public:
    Service(const std::string& tessary, const fs::path& folder) : data_(folder / "data") {
        fs::create_directories(folder / "home");
        int out[2];
        if (pipe(out) != 0) throw std::runtime_error("pipe failed");
        pid_ = fork();
        if (pid_ == 0) {
            setenv("HOME", (folder / "home").c_str(), 1);
            unsetenv("XDG_CONFIG_HOME");
            unsetenv("XDG_DOCUMENTS_DIR");
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            execl(tessary.c_str(), tessary.c_str(), "serve", "--port", "0", "--data", data_.c_str(), nullptr);
            _exit(127);
        }
        close(out[1]);
        output_ = fdopen(out[0], "r");
        char line[256];
        std::cmatch port;
        while (fgets(line, sizeof line, output_))
            if (std::regex_search(line, port, std::regex(R"(127\.0\.0\.1:(\d+))"))) {
                port_ = std::stoi(port[1]);
                break;
            }
        if (port_ == 0) throw std::runtime_error("tessary serve did not start");
    }
    ~Service() {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        fclose(output_);
    }
    httplib::Client client() const {
        httplib::Client c("127.0.0.1", port_);
        c.set_read_timeout(1800);
        return c;
    }
    const fs::path& data() const { return data_; }
    int port() const { return port_; }
    pid_t pid() const { return pid_; }
    // The CPU time of the service so far, with that of the workers it has waited for.
    double cpuSeconds() const {
        std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
        const std::string stat{std::istreambuf_iterator<char>(in), {}};
        std::istringstream fields(stat.substr(stat.rfind(')') + 2));
        std::string field;
        double ticks = 0;
        for (int i = 3; i <= 17 && fields >> field; ++i)
            if (i >= 14) ticks += std::stod(field); // utime, stime, cutime, cstime
        return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
    }

    // Signs a person in through the stand-in as the interface does: {bearer header, account}.
    std::pair<httplib::Headers, std::string> signIn(const std::string& email) const {
        auto c = client();
        c.Post("/api/start",
               Json({{"name", email}, {"org_name", ""}, {"email", email}, {"seat_band", "1-2"}, {"ref", nullptr}}).dump(),
               "application/json");
        std::string tokenHash;
        for (const auto& mail : fs::directory_iterator(data_ / "standin" / "outbox")) {
            std::ifstream in(mail.path());
            const std::string text{std::istreambuf_iterator<char>(in), {}};
            std::smatch t;
            if (std::regex_search(text, t, std::regex(R"(\?t=(\w+))"))) tokenHash = t[1];
        }
        auto verified = c.Post("/auth/v1/verify", Json({{"token_hash", tokenHash}, {"type", "magiclink"}}).dump(),
                               "application/json");
        if (!verified || verified->status != 200) throw std::runtime_error("sign-in failed");
        const httplib::Headers bearer{{"Authorization", "Bearer " + Json::parse(verified->body)["access_token"].get<std::string>()}};
        auto accepted = c.Post("/api/accept", bearer, R"({"account_id":null})", "application/json");
        return {bearer, Json::parse(accepted->body)["account_id"]};
    }

private:
    fs::path data_;
    pid_t pid_ = -1;
    FILE* output_ = nullptr;
    int port_ = 0;
};

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A body fetched through HTTP and the seconds it took to arrive whole.
std::pair<std::string, double> timedGet(httplib::Client& c, const std::string& path, const httplib::Headers& bearer) {
    const auto start = std::chrono::steady_clock::now();
    auto answer = c.Get(path, bearer);
    const double seconds = secondsSince(start);
    if (!answer || answer->status != 200)
        throw std::runtime_error(path + " answered " + (answer ? std::to_string(answer->status) : "nothing"));
    return {answer->body, seconds};
}

// A large body fetched through HTTP by libcurl into memory made ready beforehand, and the
// seconds it took to arrive whole: the time is the service's and the transport's, not that of
// a client growing its buffer.
std::pair<std::string, double> timedLargeGet(int port, const std::string& path, const httplib::Headers& bearer,
                                             std::size_t expectedBytes) {
    std::string body(expectedBytes + (expectedBytes >> 2), '\0');
    body.clear();
    CURL* curl = curl_easy_init();
    curl_slist* headers = nullptr;
    for (const auto& [name, value] : bearer) headers = curl_slist_append(headers, (name + ": " + value).c_str());
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + path;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, 512L * 1024);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, +[](char* data, std::size_t, std::size_t length, void* to) {
        static_cast<std::string*>(to)->append(data, length);
        return length;
    });
    const auto start = std::chrono::steady_clock::now();
    const CURLcode done = curl_easy_perform(curl);
    const double seconds = secondsSince(start);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    if (done != CURLE_OK || status != 200)
        throw std::runtime_error(path + " answered " + std::to_string(status) + " (" + curl_easy_strerror(done) + ")");
    return {std::move(body), seconds};
}

// A run of the example through the service: upload, then follow its events to the outcome.
double serviceRun(httplib::Client& c, const httplib::Headers& bearer, const std::string& pdf) {
    const auto start = std::chrono::steady_clock::now();
    auto started = c.Post("/engine/runs?fileName=Lakeside-LotF.pdf", bearer, pdf, "application/pdf");
    if (!started || started->status != 202) throw std::runtime_error("the service refused the run");
    auto events = c.Get("/engine/runs/" + Json::parse(started->body)["run"].get<std::string>() + "/events", bearer);
    const double seconds = secondsSince(start);
    if (!events || events->body.find("\"delivered\":true") == std::string::npos)
        throw std::runtime_error("the service's run was not delivered");
    return seconds;
}

// The service's own peak memory so far (its high-water mark), MiB.
double peakMiB(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    throw std::runtime_error("the service's memory could not be read");
}

// A large plan set through a fresh service: uploaded from its file as it is read, run and
// delivered; the service's peak against half the file's size plus 300 MiB.
void scannedThroughService(const std::string& tessary, const fs::path& folder, const fs::path& planSet) {
    Service service(tessary, folder);
    const auto [bearer, account] = service.signIn("scanned@example.com");
    auto c = service.client();
    const auto size = static_cast<std::size_t>(fs::file_size(planSet));
    std::ifstream in(planSet, std::ios::binary);
    std::vector<char> piece(1 << 20);
    const auto start = std::chrono::steady_clock::now();
    auto started = c.Post(
        "/engine/runs?fileName=" + planSet.filename().string(), bearer, size,
        [&](std::size_t, std::size_t, httplib::DataSink& sink) {
            in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
            if (in.gcount() > 0) sink.write(piece.data(), static_cast<std::size_t>(in.gcount()));
            if (in.gcount() <= 0) sink.done();
            return true;
        },
        "application/pdf");
    if (!started || started->status != 202) throw std::runtime_error("the service refused the scanned set");
    auto events = c.Get("/engine/runs/" + Json::parse(started->body)["run"].get<std::string>() + "/events", bearer);
    const double seconds = secondsSince(start);
    if (!events || events->body.find("\"delivered\":true") == std::string::npos)
        throw std::runtime_error("the scanned set's run was not delivered");
    const double peak = peakMiB(service.pid());
    const double bound = 0.5 * static_cast<double>(size) / (1 << 20) + 300;
    fmt::print("scanned set ({:.0f} MiB) uploaded and run: {:8.2f} s\n", static_cast<double>(size) / (1 << 20), seconds);
    fmt::print("  service peak {:.0f} MiB / (0.5 x file + 300 MiB = {:.0f}): {:.3f} (goal <= 1)\n\n", peak, bound,
               peak / bound);
}

// MuPDF drawing the whole page at the scale, in bands of at most kMostRasterPixels.
double wholePageSeconds(const FileBytes& overlay, int page, double scale) {
    const auto renderer = pdf::PageRenderer::open(overlay);
    const pdf::DisplayedSize size = renderer->pageSize(page - 1);
    const int width = static_cast<int>(std::floor(size.width * scale));
    const int height = static_cast<int>(std::floor(size.height * scale));
    const int bandRows = static_cast<int>(pdf::kMostRasterPixels / width);
    return bench::measureInChild([&] {
               for (int top = 0; top < height; top += bandRows) {
                   const int rows = std::min(bandRows, height - top);
                   renderer->render(page - 1, {0, top / scale, size.width, rows / scale}, scale, width, rows);
               }
           })
        .seconds;
}

// The first tile of the page (the service interprets the page) and the median of the next
// tiles while panning, around the middle of the page at the scale.
std::pair<double, double> tileSeconds(httplib::Client& c, const httplib::Headers& bearer, const std::string& setId,
                                      int page, double width, double height) {
    const std::string base = "/engine/tiles/" + setId + "/v1/" + std::to_string(page) + "/8/";
    const int col = static_cast<int>(width * kTileScale / 2 / 512);
    const int row = static_cast<int>(height * kTileScale / 2 / 512);
    timedGet(c, "/engine/pages/" + setId + "/v1", bearer); // opens the overlay
    const double first = timedGet(c, base + std::to_string(col) + "_" + std::to_string(row) + ".png", bearer).second;
    std::vector<double> panning;
    for (const auto& [dc, dr] : {std::pair{1, 0}, std::pair{1, 1}, std::pair{0, 1}, std::pair{-1, 1}, std::pair{-1, 0}})
        panning.push_back(
            timedGet(c, base + std::to_string(col + dc) + "_" + std::to_string(row + dr) + ".png", bearer).second);
    std::sort(panning.begin(), panning.end());
    return {first, panning[panning.size() / 2]};
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 7 && argc != 8) {
        std::fprintf(stderr,
                     "usage: %s TESSARY EXAMPLE.pdf EXAMPLE-OVERLAY.pdf PAGE DENSE-OVERLAY.pdf PAGE [SCANNED.pdf]\n",
                     argv[0]);
        return 2;
    }
    const std::string tessary = argv[1], example = argv[2];
    const fs::path folder = fs::temp_directory_path() / ("tessary-bench-service-" + std::to_string(getpid()));
    try {
        if (argc == 8) scannedThroughService(tessary, folder / "scanned", argv[7]);
        Service service(tessary, folder);
        const auto [bearer, account] = service.signIn("bench@example.com");
        auto c = service.client();
        const std::string pdf = readText(example);

        // A run through the service against `tessary run`, rounds alternating, best of each:
        // wall time, and CPU time (the service's and its worker's against the command's and its
        // worker's), steadier on a busy machine.
        double viaService = 1e9, viaServiceCpu = 1e9, aloneSeconds = 1e9, aloneCpu = 1e9;
        for (int round = 0; round < kRunRounds; ++round) {
            const double cpuBefore = service.cpuSeconds();
            viaService = std::min(viaService, serviceRun(c, bearer, pdf));
            viaServiceCpu = std::min(viaServiceCpu, service.cpuSeconds() - cpuBefore);
            const bench::Measurement alone = bench::measureCommand(
                {tessary, "run", example, "--out", (folder / ("run-" + std::to_string(round))).string()});
            aloneSeconds = std::min(aloneSeconds, alone.seconds);
            aloneCpu = std::min(aloneCpu, alone.cpuSeconds);
        }
        fmt::print("best of {} rounds, alternating:\n", kRunRounds);
        fmt::print("run through tessary serve:          {:8.2f} s  CPU {:8.2f} s\n", viaService, viaServiceCpu);
        fmt::print("tessary run:                        {:8.2f} s  CPU {:8.2f} s\n", aloneSeconds, aloneCpu);
        fmt::print("service / tessary run:              {:8.3f}    CPU {:8.3f} (goal <= 1.05)\n\n",
                   viaService / aloneSeconds, viaServiceCpu / aloneCpu);

        // 1,000 plan sets of 3 versions, each version the stored example run's.
        const Json stored = Json::parse(timedGet(c, "/engine/sets", bearer).first).at(0);
        const LocalStore store(service.data());
        for (int i = 0; i < kPlanSets; ++i) {
            Json set = stored;
            set["id"] = fmt::format("bench-{:04}", i);
            set["createdAt"] = fmt::format("2026-12-{:02}T{:02}:{:02}:00.000Z", 1 + i % 28, i / 60 % 24, i % 60);
            set["versions"] = Json::array();
            for (int n = 1; n <= kVersions; ++n) {
                Json version = stored["versions"][0];
                version["n"] = n;
                // The example's site model is about 480 KB of each stored version's 570 KB;
                // these versions carry the full result and no site model.
                version["site"] = nullptr;
                set["versions"].push_back(version);
            }
            store.putPlanSet(set.get<StoredPlanSet>());
        }
        std::mt19937 random(7);
        std::vector<unsigned char> large(kLargeFileBytes);
        for (auto& byte : large) byte = static_cast<unsigned char>(random());
        store.putFile(fileKey("bench-0000", 1, "Walkthrough.mp4"), std::make_shared<const std::vector<unsigned char>>(std::move(large)));
        store.putFile(fileKey("bench-0001", 1, "Overlay.pdf"), readFileBytes(argv[3]));
        store.putFile(fileKey("bench-0002", 1, "Overlay.pdf"), readFileBytes(argv[5]));

        const std::size_t listingBytes = timedGet(c, "/engine/sets", bearer).first.size();
        const double analysis = bench::measureCommand({tessary, "analyze", "--json", example}).seconds;
        const auto [listing, listingSeconds] = timedLargeGet(service.port(), "/engine/sets", bearer, listingBytes);
        const auto [file, fileSeconds] =
            timedLargeGet(service.port(), "/engine/files/bench-0000/v1/Walkthrough.mp4", bearer, kLargeFileBytes);
        // The rounds' runs of one file are versions of one plan set.
        if (Json::parse(listing).size() != kPlanSets + 1 || file.size() != kLargeFileBytes)
            throw std::runtime_error("the listing or the file came back wrong");
        fmt::print("tessary analyze --json (example):   {:8.3f} s\n", analysis);
        fmt::print("GET /engine/sets ({} sets, {:.0f} MB): {:8.3f} s  ratio {:.3f} (goal < 1)\n", kPlanSets + 1,
                   listing.size() / 1e6, listingSeconds, listingSeconds / analysis);
        fmt::print("GET a 50 MB file:                   {:8.3f} s  ratio {:.3f} (goal < 1)\n\n", fileSeconds,
                   fileSeconds / analysis);

        // A tile at scale 8 against the whole page at scale 8.
        for (const auto& [name, setId, overlayPath, pageText] : {std::tuple{"example", "bench-0001", argv[3], argv[4]},
                                                                std::tuple{"dense set", "bench-0002", argv[5], argv[6]}}) {
            const FileBytes overlay = readFileBytes(overlayPath);
            const Json pages = Json::parse(timedGet(c, "/engine/pages/" + std::string(setId) + "/v1", bearer).first)["pages"];
            const int page = std::stoi(pageText);
            const double width = pages[page - 1]["width"], height = pages[page - 1]["height"];
            const double whole = wholePageSeconds(overlay, page, kTileScale);
            const auto [first, panning] = tileSeconds(c, bearer, setId, page, width, height);
            fmt::print("{} overlay page {} ({:.0f} x {:.0f} pt) at scale 8:\n", name, page, width, height);
            fmt::print("  MuPDF whole page:                 {:8.3f} s\n", whole);
            fmt::print("  first tile of the page (HTTP):    {:8.3f} s  ratio {:.4f} (goal <= 0.05)\n", first, first / whole);
            fmt::print("  tile while panning (HTTP):        {:8.3f} s  ratio {:.4f} (goal <= 0.05)\n", panning, panning / whole);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        fs::remove_all(folder);
        return 1;
    }
    fs::remove_all(folder);
    return 0;
}
