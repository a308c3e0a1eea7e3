// The second half of a run over prepared finished runs: what is stored, written and kept
// pending for each kind of answer the web API gives.
#include <gtest/gtest.h>

#include <fstream>

#include "app/pipeline/run_plan_set.hpp"
#include "app/pipeline/sha256.hpp"
#include "app/fixtures/store_fixture.hpp"

using namespace tessary;
using namespace tessary::testing;
namespace fs = std::filesystem;

namespace {

// Answers each record with the next prepared answer and keeps what it was sent.
class StandInDelivery : public DeliveryClient {
public:
    // Needs at least one answer, because sendDeliveryRecord reads the front of the list.
    explicit StandInDelivery(std::vector<DeliveryAnswer> answers) : answers_(std::move(answers)) {}
    DeliveryAnswer sendDeliveryRecord(const DeliveryRecord& record) override {
        sent.push_back(Json(record));
        DeliveryAnswer answer = answers_.front();
        // The last answer is never removed, so it serves every further call. With {offline, ok},
        // the first call is offline and the second, third and later ones are ok.
        if (answers_.size() > 1) answers_.erase(answers_.begin());
        return answer;
    }
    std::vector<Json> sent;

private:
    std::vector<DeliveryAnswer> answers_;
};

// Builds a run that has finished but isn't recorded yet. Its result and file list come from a
// version made from the same bytes, so the hashes in files match what is in bytes. The plan set
// itself has no versions, whatever n is, which lets the tests see exactly what recordDelivery
// adds.
PendingDelivery pendingRun(int n = 1) {
    PendingDelivery pending;
    pending.set = planSet("set-1", "acct", "2026-12-14T07:00:00.000Z");
    pending.set.name = "Lakeside Lot F";
    pending.set.fileName = "lakeside.pdf";
    pending.n = n;
    pending.bytes = deliverables("lakeside", 300);
    VersionRecord model = version(n, 3, pending.bytes);
    pending.result = model.result;
    pending.files = model.files;
    pending.elapsed = 61234;
    pending.site = Json::parse(R"({"counts":{"placed":3}})");
    return pending;
}

std::vector<std::string> messagesOf(const std::vector<RunStage>& stages) {
    std::vector<std::string> messages;
    for (const RunStage& s : stages) messages.push_back(s.step + ": " + s.message);
    return messages;
}

// A folder that was never created counts as empty. The error_code overloads report trouble through
// ec instead of throwing.
bool folderIsEmpty(const fs::path& folder) {
    std::error_code ec;
    return !fs::exists(folder, ec) || fs::is_empty(folder, ec);
}

} // namespace

// Runs one delivery per kind of answer, each with its own temporary folder and store so that no
// case sees another's files. The stages, the returned version and the bytes are checked the same
// way for all of them; the stored set, the written folder and the pending delivery depend on
// whether the answer counted as delivered.
TEST(RecordDelivery, DeliveredOnlyWhenTheAnswerSaysOkExactlyTrue) {
    struct Case {
        const char* what;
        DeliveryAnswer answer;
        bool delivered;
    };
    // Only the JSON boolean true counts: the text "true", a missing ok and a body that isn't JSON
    // all leave the run undelivered, even with status 200 for the first two.
    const Case cases[] = {
        {"ok", answerFrom(200, R"({"ok":true})"), true},
        {"ok false", answerFrom(200, R"({"ok":false,"reason":"seat limit"})"), false},
        {"ok as text", answerFrom(200, R"({"ok":"true"})"), false},
        {"ok missing", answerFrom(200, R"({})"), false},
        {"server error", answerFrom(500, "<html>Internal Server Error</html>"), false},
        {"unreachable", offlineAnswer(), false},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        const LocalStore store(dir.path() / "store");
        StandInDelivery delivery({c.answer});
        const RunServices services{delivery, store, dir.path() / "Documents" / "Tessary", {}};
        const PendingDelivery pending = pendingRun();
        std::vector<RunStage> stages;
        const RunOutcome outcome =
            recordDelivery(pending, [&](const RunStage& s) { stages.push_back(s); }, services);

        EXPECT_EQ(messagesOf(stages),
                  (std::vector<std::string>{"deliver: Recording the delivery",
                                            c.delivered ? "done: Delivered" : "done: Not delivered"}))
            << c.what;
        EXPECT_EQ(outcome.version.delivered, c.delivered) << c.what;
        EXPECT_EQ(outcome.answer.fields, c.answer.fields) << c.what;
        // The returned set carries the new version even when it wasn't delivered; the checks
        // further down show that the store doesn't get it in that case.
        ASSERT_EQ(outcome.set.versions.size(), 1u) << c.what;
        EXPECT_EQ(Json(outcome.set.versions[0]), Json(outcome.version)) << c.what;
        ASSERT_EQ(outcome.bytes.size(), pending.bytes.size()) << c.what;
        for (const auto& [name, bytes] : pending.bytes)
            EXPECT_EQ(outcome.bytes.at(name).bytes(), bytes.bytes()) << c.what << " " << name;
        ASSERT_EQ(delivery.sent.size(), 1u);
        EXPECT_EQ(delivery.sent[0]["plan_set_id"], "set-1");
        EXPECT_EQ(delivery.sent[0]["version"], 1);
        EXPECT_EQ(delivery.sent[0]["name"], "Lakeside Lot F");
        EXPECT_EQ(delivery.sent[0]["files"], Json(pending.files));
        // rfind with position 0 can match only at the start, so this asks whether the summary
        // begins with the plan set's name.
        EXPECT_EQ(delivery.sent[0]["summary"].get<std::string>().rfind("Lakeside Lot F", 0), 0u)
            << delivery.sent[0]["summary"];

        const fs::path folder = dir.path() / "Documents" / "Tessary" / "Lakeside Lot F" / "v1";
        if (c.delivered) {
            EXPECT_FALSE(outcome.pending.has_value());
            EXPECT_EQ(outcome.version.folder, folder.string());
            const auto stored = store.listPlanSets("acct");
            ASSERT_EQ(stored.size(), 1u);
            EXPECT_EQ(Json(stored[0]), Json(outcome.set));
            // Each file is checked in both places it should have reached, the store and the
            // version's folder, by comparing its hash with the one in the file list.
            for (const DeliverableFile& f : pending.files) {
                auto bytes = store.getFile(fileKey("set-1", 1, f.name));
                ASSERT_TRUE(bytes.has_value()) << f.name;
                EXPECT_EQ(sha256Hex({reinterpret_cast<const char*>((*bytes)->data()), (*bytes)->size()}),
                          f.sha256);
                std::ifstream in(folder / f.name, std::ios::binary);
                const std::string onDisk{std::istreambuf_iterator<char>(in), {}};
                EXPECT_EQ(sha256Hex(onDisk), f.sha256) << f.name;
            }
        } else {
            ASSERT_TRUE(outcome.pending.has_value()) << c.what;
            EXPECT_EQ(outcome.pending->n, 1);
            // The pending delivery holds the set as it was before this version was added, so a
            // retry starts from the same input as the first attempt.
            EXPECT_EQ(Json(outcome.pending->set), Json(pending.set));
            EXPECT_FALSE(outcome.version.folder.has_value());
            EXPECT_TRUE(store.listPlanSets("acct").empty()) << c.what;
            EXPECT_FALSE(store.getFile(fileKey("set-1", 1, "Overlay.pdf")).has_value()) << c.what;
            EXPECT_TRUE(folderIsEmpty(dir.path() / "Documents")) << c.what;
        }
    }
}

TEST(RecordDelivery, ARetryOfThePendingDeliverySendsTheSameRecordAndStoresIt) {
    TempFolder dir;
    const LocalStore store(dir.path() / "store");
    StandInDelivery delivery({offlineAnswer(), answerFrom(200, R"({"ok":true})")});
    // Without a documents folder no files are written outside the store, and that must not stop
    // the delivery from counting.
    const RunServices services{delivery, store, std::nullopt, {}};

    // The stage callback may be null. The run has number 4 although its set holds no versions, so
    // a number worked out again from the set would show up as 1.
    const RunOutcome first = recordDelivery(pendingRun(4), nullptr, services);
    ASSERT_TRUE(first.pending.has_value());
    EXPECT_EQ(first.answer.status(), 0);
    EXPECT_EQ(first.answer.fields["reason"], "offline");
    EXPECT_TRUE(store.listPlanSets("acct").empty());

    const RunOutcome retry = recordDelivery(*first.pending, nullptr, services);
    ASSERT_EQ(delivery.sent.size(), 2u);
    // The web API gets an identical record on the retry, with the same version number, files and
    // summary.
    EXPECT_EQ(delivery.sent[1], delivery.sent[0]);
    EXPECT_EQ(retry.version.n, 4);
    EXPECT_TRUE(retry.version.delivered);
    EXPECT_FALSE(retry.pending.has_value());
    // Not on the desktop: no folder, still delivered and stored.
    EXPECT_FALSE(retry.version.folder.has_value());
    ASSERT_EQ(store.listPlanSets("acct").size(), 1u);
    EXPECT_EQ(store.listPlanSets("acct")[0].versions.back().n, 4);
    EXPECT_TRUE(store.getFile(fileKey("set-1", 4, "Walkthrough.mp4")).has_value());
}

// A delivery held while a later run of the same plan set was delivered: the retry adds its
// version in its place and the later one stays.
TEST(RecordDelivery, ARetryAfterALaterVersionWasStoredKeepsTheLaterOne) {
    TempFolder dir;
    const LocalStore store(dir.path() / "store");
    // Three deliveries share these two answers: the held run gets the offline one, and both the
    // later run and the retry get ok, because the last answer repeats.
    StandInDelivery delivery({offlineAnswer(), answerFrom(200, R"({"ok":true})")});
    const RunServices services{delivery, store, dir.path() / "Documents" / "Tessary", {}};

    const RunOutcome held = recordDelivery(pendingRun(1), nullptr, services);
    ASSERT_TRUE(held.pending.has_value());
    const RunOutcome later = recordDelivery(pendingRun(2), nullptr, services);
    ASSERT_FALSE(later.pending.has_value());
    // The held delivery's copy of the set knows nothing of version 2, which was stored in the
    // meantime. Saving that copy as it stands would lose version 2, so the retry has to work from
    // what the store holds now.
    const RunOutcome retried = recordDelivery(*held.pending, nullptr, services);
    ASSERT_FALSE(retried.pending.has_value());

    const auto sets = store.listPlanSets("acct");
    ASSERT_EQ(sets.size(), 1u);
    // Version 1 was stored after version 2 but is listed before it: the order follows the version
    // number, not the time of storing.
    ASSERT_EQ(sets[0].versions.size(), 2u);
    EXPECT_EQ(sets[0].versions[0].n, 1);
    EXPECT_EQ(sets[0].versions[1].n, 2);
    EXPECT_EQ(Json(retried.set), Json(sets[0]));
    const fs::path setFolder = dir.path() / "Documents" / "Tessary" / "Lakeside Lot F";
    EXPECT_EQ(retried.version.folder, (setFolder / "v1").string());
    EXPECT_EQ(later.version.folder, (setFolder / "v2").string());
}

TEST(RecordDelivery, AFolderThatCannotBeWrittenLeavesTheVersionDeliveredWithoutAFolder) {
    TempFolder dir;
    // A plain file named Documents makes it impossible to create Documents/Tessary beneath it. The
    // temporary stream closes at the end of the statement, so the file is in place before the run
    // starts.
    std::ofstream(dir.path() / "Documents") << "a file where the folder should be";
    const LocalStore store(dir.path() / "store");
    StandInDelivery delivery({answerFrom(200, R"({"ok":true})")});
    const RunServices services{delivery, store, dir.path() / "Documents" / "Tessary", {}};

    const RunOutcome outcome = recordDelivery(pendingRun(), nullptr, services);
    // The web API has already accepted the record by then, so a failed folder costs only the
    // folder: the version is still delivered and stored, with folder left unset.
    EXPECT_TRUE(outcome.version.delivered);
    EXPECT_FALSE(outcome.version.folder.has_value());
    ASSERT_EQ(store.listPlanSets("acct").size(), 1u);
    EXPECT_TRUE(store.listPlanSets("acct")[0].versions[0].delivered);
    EXPECT_EQ(store.listPlanSets("acct")[0].versions[0].folder, std::nullopt);
}

TEST(RecordDelivery, AStoreThatFailsFailsTheRunWithItsMessageAndStoresNoRecord) {
    TempFolder dir;
    // The store's own path is taken by a file, so nothing can be saved under it. The web API
    // answers ok, which leaves the store as the only reason for the run to fail.
    std::ofstream(dir.path() / "store") << "a file where the store should be";
    const LocalStore store(dir.path() / "store");
    StandInDelivery delivery({answerFrom(200, R"({"ok":true})")});
    const RunServices services{delivery, store, std::nullopt, {}};
    try {
        recordDelivery(pendingRun(), nullptr, services);
        // Reached only if recordDelivery returns normally. An exception of another type isn't
        // caught below and fails the test as well.
        FAIL() << "the run should fail";
    } catch (const StoreError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "The run could not be stored in " + (dir.path() / "store").string() + ".");
    }
}

TEST(NextVersionNumber, IsTheLastVersionsNumberPlusOne) {
    struct Case {
        std::vector<int> stored;
        int next;
    };
    // The number follows the last version, not how many there are: versions 1 and 3 give 4, where
    // counting them would give 3. A set with no versions starts at 1.
    const Case cases[] = {{{}, 1}, {{1}, 2}, {{1, 3}, 4}, {{2, 5, 6}, 7}};
    for (const Case& c : cases) {
        StoredPlanSet set = planSet("p", "acct", "2026-12-14T07:00:00.000Z");
        for (int n : c.stored) set.versions.push_back(version(n, 1, deliverables("x")));
        EXPECT_EQ(nextVersionNumber(set), c.next);
    }
}
