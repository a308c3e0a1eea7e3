// The store after writers killed at random points, and when the disk fills up.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

#include "app/pipeline/sha256.hpp"
#include "app/store/local_store.hpp"
#include "app/store/store_error.hpp"
#include "app/fixtures/store_fixture.hpp"

using namespace tessary;
using namespace tessary::testing;

namespace {

constexpr int kKills = 200;

// Five deliverables made new for each version cheaply: a shared body behind a unique head.
DeliverableBytes freshDeliverables(const std::string& head, std::size_t size) {
    DeliverableBytes files;
    for (std::string_view name : kDeliverableNames) {
        std::vector<unsigned char> bytes(size, static_cast<unsigned char>(name[0]));
        const std::string unique = head + "/" + std::string(name);
        std::copy_n(unique.begin(), std::min(unique.size(), size), bytes.begin());
        files[std::string(name)] = std::make_shared<const std::vector<unsigned char>>(std::move(bytes));
    }
    return files;
}

std::vector<DeliverableFile> manifestOf(const DeliverableBytes& files) {
    std::vector<DeliverableFile> manifest;
    for (std::string_view name : kDeliverableNames) {
        const std::vector<unsigned char> bytes = files.find(name)->second.bytes();
        manifest.push_back({std::string(name), static_cast<std::int64_t>(bytes.size()),
                            sha256Hex({reinterpret_cast<const char*>(bytes.data()), bytes.size()})});
    }
    return manifest;
}

// Stores versions as the pipeline does — five files, then the record — until it is killed.
// Says on `ready` when it has read the store and starts writing, and again after each version.
[[noreturn]] void writeVersionsForever(const std::filesystem::path& folder, unsigned seed,
                                       const VersionRecord& model, int ready) {
    std::mt19937 random(seed);
    try {
        const LocalStore store(folder);
        std::vector<StoredPlanSet> sets = store.listPlanSets("acct");
        (void)!write(ready, "r", 1);
        for (int round = 0;; ++round) {
            if (sets.empty() || random() % 4 == 0)
                sets.push_back(planSet(std::to_string(seed) + "-" + std::to_string(round), "acct",
                                       "2026-12-14T07:00:00.000Z"));
            StoredPlanSet& set = sets[random() % sets.size()];
            const int n = set.versions.empty() ? 1 : set.versions.back().n + 1;
            const DeliverableBytes files =
                freshDeliverables(std::to_string(seed) + "/" + std::to_string(round), 1 + random() % 16384);
            for (std::string_view name : kDeliverableNames)
                store.putFile(fileKey(set.id, n, std::string(name)), files.find(name)->second);
            VersionRecord v = model;
            v.n = n;
            v.files = manifestOf(files);
            set.versions.push_back(std::move(v));
            store.putPlanSet(set);
            (void)!write(ready, "v", 1);
        }
    } catch (...) {
        _exit(2);
    }
}

// Every stored record's files are there with the digests its manifest names.
int checkStoredVersions(const LocalStore& store) {
    int versions = 0;
    for (const StoredPlanSet& set : store.listPlanSets("acct")) {
        for (const VersionRecord& v : set.versions) {
            ++versions;
            for (const DeliverableFile& f : v.files) {
                auto bytes = store.getFile(fileKey(set.id, v.n, f.name));
                EXPECT_TRUE(bytes.has_value()) << set.id << " v" << v.n << " " << f.name;
                if (!bytes) continue;
                EXPECT_EQ(sha256Hex({reinterpret_cast<const char*>((*bytes)->data()), (*bytes)->size()}),
                          f.sha256)
                    << set.id << " v" << v.n << " " << f.name;
            }
        }
    }
    return versions;
}

// A kill loses what the process had not yet handed to the kernel, never what sits in the page
// cache, so a memory-backed folder (where flushing is nearly free) shows the same faults faster.
std::filesystem::path fastFolder() {
    std::error_code ec;
    return std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                         : std::filesystem::temp_directory_path();
}

} // namespace

TEST(StoreCrashSafety, WritersKilledAtRandomPointsLeaveOnlyWholeVersions) {
    TempFolder dir(fastFolder());
    std::mt19937 random(20261215);
    const VersionRecord model = version(1, 2, deliverables("model"));
    int lastCount = 0;
    int versionsWaitedFor = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) writeVersionsForever(dir.path(), static_cast<unsigned>(kill), model, ready[1]);
        close(ready[1]);
        // One writer in ten is let store a version first, so that the store keeps growing and
        // kills also land in the middle of later versions however slow the machine is; then a
        // random pause.
        const int signals = random() % 10 == 0 ? 2 : 1;
        char byte;
        for (int i = 0; i < signals; ++i)
            ASSERT_EQ(read(ready[0], &byte, 1), 1) << "the writer stopped at kill " << kill;
        versionsWaitedFor += signals - 1;
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 30000));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        close(ready[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself at kill " << kill;

        const LocalStore store(dir.path());
        ASSERT_EQ(store.integrityCheck(), "ok") << "after kill " << kill;
        const int count = checkStoredVersions(store);
        ASSERT_GE(count, lastCount) << "a stored version went missing after kill " << kill;
        lastCount = count;
        if (::testing::Test::HasFailure()) break;
    }
    EXPECT_GE(lastCount, versionsWaitedFor) << "versions the writers reported went missing";
}

TEST(StoreCrashSafety, AFullDiskFailsTheWriteWithOneSentenceAndStoresNothing) {
    TempFolder dir;
    LocalStore(dir.path()).putPlanSet(planSet("p", "acct", "2026-12-14T07:00:00.000Z"));

    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A file-size limit makes every write past it fail as a full disk does.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{16384, 16384};
        setrlimit(RLIMIT_FSIZE, &limit);
        const LocalStore store(dir.path());
        std::string messages;
        try {
            store.putFile("p/v1/Overlay.pdf", deliverables("big", 1 << 20).begin()->second);
        } catch (const StoreError& e) {
            messages += e.what();
        }
        messages += "\n";
        try {
            StoredPlanSet set = planSet("q", "acct", "2026-12-14T07:00:00.000Z");
            set.name = std::string(1 << 20, 'x');
            store.putPlanSet(set);
        } catch (const StoreError& e) {
            messages += e.what();
        }
        (void)!write(pipeFds[1], messages.data(), messages.size());
        _exit(0);
    }
    close(pipeFds[1]);
    std::string messages;
    char buffer[512];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) messages.append(buffer, n);
    close(pipeFds[0]);
    waitpid(child, nullptr, 0);

    const LocalStore store(dir.path());
    const std::string full = "The disk is full: the run could not be stored in " + dir.path().string() + ".";
    EXPECT_EQ(messages, full + "\n" + full);
    EXPECT_FALSE(store.getFile("p/v1/Overlay.pdf").has_value());
    ASSERT_EQ(store.listPlanSets("acct").size(), 1u);
    EXPECT_EQ(store.integrityCheck(), "ok");
}
