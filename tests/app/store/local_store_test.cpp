/*
 * Runs LocalStore against real folders: plan set records are put, listed, found by file name and
 * exported, while file bytes are put under keys and read back whole, in pieces or mapped. Each
 * store test makes its TempFolder before the store, so the store is closed before its folder goes
 * away. Records are mostly compared as Json, which covers all the fields that are written out. One
 * test first builds an older database directly through SQLite, and the last one changes
 * environment variables of the whole process and has to put HOME back.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>

#include "app/pipeline/sha256.hpp"
#include "app/store/local_store.hpp"
#include "app/store/records_export.hpp"
#include "app/fixtures/store_fixture.hpp"

using namespace tessary;
using namespace tessary::testing;

namespace {

// Keeps the order of the sets, so comparing the result checks the sorting as well as which sets
// are there.
std::vector<std::string> idsOf(const std::vector<StoredPlanSet>& sets) {
    std::vector<std::string> ids;
    for (const StoredPlanSet& s : sets) ids.push_back(s.id);
    return ids;
}

FileBytes bytesOf(std::string_view text) {
    return std::make_shared<const std::vector<unsigned char>>(text.begin(), text.end());
}

// A missing key reads as "(absent)", which keeps it apart from a stored file without bytes, read
// as "".
std::string textOf(const std::optional<FileBytes>& bytes) {
    return bytes ? std::string((*bytes)->begin(), (*bytes)->end()) : "(absent)";
}

} // namespace

TEST(LocalStore, ListsAnAccountsPlanSetsNewestFirstWithTiesByAscendingId) {
    TempFolder dir;
    LocalStore store(dir.path());
    EXPECT_TRUE(store.listPlanSets("acct-a").empty());

    // Written in an order that is neither the listing order nor the id order.
    store.putPlanSet(planSet("c", "acct-a", "2026-12-14T07:00:00.000Z"));
    store.putPlanSet(planSet("b", "acct-a", "2026-12-14T09:00:00.000Z"));
    store.putPlanSet(planSet("z", "acct-b", "2026-12-14T10:00:00.000Z"));
    store.putPlanSet(planSet("d", "acct-a", "2026-12-14T08:00:00.000Z"));
    store.putPlanSet(planSet("a", "acct-a", "2026-12-14T08:00:00.000Z"));

    // "b" is newest at 09:00, "a" and "d" tie at 08:00 and go by id, and "c" is last at 07:00. "z"
    // is newer than all of them but belongs to the other account.
    EXPECT_EQ(idsOf(store.listPlanSets("acct-a")), (std::vector<std::string>{"b", "a", "d", "c"}));
    EXPECT_EQ(idsOf(store.listPlanSets("acct-b")), (std::vector<std::string>{"z"}));
    EXPECT_TRUE(store.listPlanSets("acct-c").empty());
}

// The listing the service streams: the stored records as one JSON array in listing order; the
// connection kept between listings must not keep showing the store as it was.
TEST(LocalStore, StreamedListingIsTheListAsOneArrayAndSeesLaterWrites) {
    TempFolder dir;
    LocalStore store(dir.path());
    // Opens a new listing on each call and joins its pieces. The sink accepts everything, so
    // writeJsonArray must report true.
    const auto streamed = [&](const std::string& account) {
        std::string text;
        EXPECT_TRUE(store.openListing(account)->writeJsonArray([&](std::string_view piece) {
            text += piece;
            return true;
        }));
        return text;
    };
    // An account without plan sets still gives a complete JSON array, not an empty text.
    EXPECT_EQ(streamed("acct"), "[]");

    store.putPlanSet(planSet("old", "acct", "2026-12-14T07:00:00.000Z"));
    store.putPlanSet(planSet("new", "acct", "2026-12-14T09:00:00.000Z"));
    EXPECT_EQ(Json::parse(streamed("acct")), Json(store.listPlanSets("acct")));
    // The comparison above would also hold if both listings were empty, so the number is checked
    // separately.
    EXPECT_EQ(Json::parse(streamed("acct")).size(), 2u);

    {
        // A listing under way sees the store as it was when it began.
        const auto listing = store.openListing("acct");
        // The write comes after the listing is opened but before its first record is read, so the
        // view has to be fixed at opening and not at the first call of next().
        store.putPlanSet(planSet("newest", "acct", "2026-12-14T10:00:00.000Z"));
        std::vector<std::string> ids;
        while (const auto record = listing->next()) ids.push_back(Json::parse(*record)["id"]);
        EXPECT_EQ(ids, (std::vector<std::string>{"new", "old"}));
    }
    EXPECT_EQ(idsOf(Json::parse(streamed("acct")).get<std::vector<StoredPlanSet>>()),
              (std::vector<std::string>{"newest", "new", "old"}));

    // A reader that goes away stops the listing.
    int pieces = 0;
    // The sink returns true for the first piece (1 < 2) and false for the second (2 < 2). Exactly
    // two calls show that nothing more was offered after the refusal, and false tells the caller
    // that the array is incomplete.
    EXPECT_FALSE(store.openListing("acct")->writeJsonArray([&](std::string_view) { return ++pieces < 2; }));
    EXPECT_EQ(pieces, 2);
}

// A store written by the first version of the schema (its listing index on account and id)
// is brought up to date when opened, its records kept.
TEST(LocalStore, AStoreOfTheFirstSchemaIsUpgradedWithItsRecords) {
    TempFolder dir;
    const Json record = Json(planSet("kept", "acct", "2026-12-14T07:00:00.000Z"));
    {
        // The old file is made with SQLite directly, because LocalStore would create it with the
        // current schema.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir.path() / "tessary.db").c_str(), &db), SQLITE_OK);
        // user_version marks the schema's version. The record's JSON is placed inside a quoted SQL
        // text, so it must not contain an apostrophe.
        const std::string sql =
            "PRAGMA journal_mode = WAL;"
            "CREATE TABLE sets (id TEXT PRIMARY KEY, account_id TEXT NOT NULL, created_at TEXT NOT NULL,"
            " record TEXT NOT NULL);"
            "CREATE INDEX sets_account ON sets (account_id, id);"
            "CREATE TABLE files (key TEXT PRIMARY KEY, sha256 TEXT NOT NULL, bytes INTEGER NOT NULL);"
            "PRAGMA user_version = 1;"
            "INSERT INTO sets VALUES ('kept', 'acct', '2026-12-14T07:00:00.000Z', '" + record.dump() + "');";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        // Closed before LocalStore opens the same file, so that the upgrade does not meet a second
        // connection.
        sqlite3_close(db);
    }
    LocalStore store(dir.path());
    // A write after the upgrade shows that new records and old ones are listed together in the
    // usual order.
    store.putPlanSet(planSet("added", "acct", "2026-12-14T08:00:00.000Z"));
    EXPECT_EQ(idsOf(store.listPlanSets("acct")), (std::vector<std::string>{"added", "kept"}));
    EXPECT_EQ(Json(store.listPlanSets("acct")[1]), record);
    // The records of the old store are found by their file's name.
    ASSERT_TRUE(store.planSetOfFile("acct", "kept.pdf"));
    // The old table has no column for the file name, so the lookup can succeed only if the name is
    // taken from the record's own text.
    EXPECT_EQ(Json(*store.planSetOfFile("acct", "kept.pdf")), record);
    EXPECT_EQ(store.integrityCheck(), "ok");
}

// A dropped file belongs to the account's newest plan set of that file name: never to
// another account's, never to one of a name that differs only in case or spacing.
TEST(LocalStore, APlanSetIsFoundByItsFilesNameWithinTheAccount) {
    TempFolder dir;
    LocalStore store(dir.path());
    // planSet names the file after the id, as "kept.pdf" above shows. The name is replaced here so
    // that several sets can share one.
    const auto set = [](std::string id, std::string account, std::string createdAt, std::string file) {
        StoredPlanSet s = planSet(id, account, createdAt);
        s.fileName = file;
        return s;
    };
    store.putPlanSet(set("old", "acct", "2026-12-14T07:00:00.000Z", "Lot F.pdf"));
    store.putPlanSet(set("new", "acct", "2026-12-14T09:00:00.000Z", "Lot F.pdf"));
    store.putPlanSet(set("other", "acct-b", "2026-12-14T10:00:00.000Z", "Lot F.pdf"));
    store.putPlanSet(set("g", "acct", "2026-12-14T08:00:00.000Z", "Lot G.pdf"));

    const struct {
        const char* account;
        const char* file;
        const char* found;
    } cases[] = {
        {"acct", "Lot F.pdf", "new"}, {"acct-b", "Lot F.pdf", "other"}, {"acct", "Lot G.pdf", "g"},
        {"acct", "lot f.pdf", ""},    {"acct", "Lot F .pdf", ""},        {"acct-c", "Lot F.pdf", ""},
    };
    // For "Lot F.pdf" the account has "old" at 07:00 and "new" at 09:00, so "new" is found;
    // "other" at 10:00 is newer but belongs to acct-b. An empty found means that no set may match.
    for (const auto& c : cases) {
        const auto found = store.planSetOfFile(c.account, c.file);
        EXPECT_EQ(found ? found->id : "", c.found) << c.account << " " << c.file;
    }
    EXPECT_EQ(store.getPlanSet("g")->fileName, "Lot G.pdf");
    EXPECT_FALSE(store.getPlanSet("missing"));
}

TEST(LocalStore, RecordsReadBackUnchangedAndAreReplacedUnderTheirId) {
    TempFolder dir;
    LocalStore store(dir.path());
    StoredPlanSet set = planSet("p1", "acct", "2026-12-14T07:00:00.000Z");
    set.versions.push_back(version(1, 3, deliverables("one")));
    set.versions.back().folder = "/home/someone/Documents/Tessary/Lakeside/v1";
    // A fraction and a null inside free-form JSON: both have to come back as they were, the null
    // as a null and not as a missing key.
    set.versions.back().site = Json::parse(R"({"frame":{"widthFt":400.5},"pond":null})");
    store.putPlanSet(set);
    ASSERT_EQ(store.listPlanSets("acct").size(), 1u);
    EXPECT_EQ(Json(store.listPlanSets("acct")[0]), Json(set));

    set.name = "Lakeside";
    set.versions.push_back(version(3, 2, deliverables("three")));
    // The id is the same, so this replaces the record whole instead of adding a second one; the
    // listing must still hold one set, now with two versions.
    store.putPlanSet(set);
    const auto listed = store.listPlanSets("acct");
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(Json(listed[0]), Json(set));
    // The second version never had a folder, and it reads back as no value rather than as an empty
    // text.
    EXPECT_FALSE(listed[0].versions[1].folder.has_value());
}

TEST(LocalStore, FilesAreKeptUnderTheirKeysAndReplacedWhenWrittenAgain) {
    TempFolder dir;
    LocalStore store(dir.path());
    EXPECT_EQ(fileKey("5f1c", 1, "Overlay.pdf"), "5f1c/v1/Overlay.pdf");

    store.putFile(fileKey("p1", 1, "Overlay.pdf"), bytesOf("first overlay"));
    store.putFile(fileKey("p1", 1, "Summary.pdf"), bytesOf("first overlay"));  // same bytes, one blob
    store.putFile(fileKey("p2", 1, "Overlay.pdf"), bytesOf(""));

    EXPECT_EQ(textOf(store.getFile("p1/v1/Overlay.pdf")), "first overlay");
    EXPECT_EQ(textOf(store.getFile("p1/v1/Summary.pdf")), "first overlay");
    ASSERT_TRUE(store.getFile("p2/v1/Overlay.pdf").has_value());
    // A file without bytes is a stored file: the key is found and its content is empty.
    EXPECT_TRUE((*store.getFile("p2/v1/Overlay.pdf"))->empty());
    // Keys match exactly: another version number, or a name that differs only in case, is a
    // different file.
    EXPECT_FALSE(store.getFile("p1/v2/Overlay.pdf").has_value());
    EXPECT_FALSE(store.getFile("p1/v1/overlay.pdf").has_value());

    // Only this key moves to the new bytes. The old blob must not be overwritten or removed,
    // because Summary.pdf still refers to it.
    store.putFile("p1/v1/Overlay.pdf", bytesOf("second overlay"));
    EXPECT_EQ(textOf(store.getFile("p1/v1/Overlay.pdf")), "second overlay");
    // The blob of the first bytes is still there for the key that shares it.
    EXPECT_EQ(textOf(store.getFile("p1/v1/Summary.pdf")), "first overlay");
    EXPECT_EQ(store.integrityCheck(), "ok");
}

// What the service sends, the stored bytes read a megabyte at a time, and what the viewer
// draws from, the stored bytes mapped: never held whole in the service's own memory.
TEST(LocalStore, OpenedFilesAreWrittenOutWholeInPiecesAndMappedFilesHoldTheBytes) {
    TempFolder dir;
    LocalStore store(dir.path());
    EXPECT_FALSE(store.openFile("p1/v1/Overlay.pdf").has_value());
    EXPECT_FALSE(store.mapFile("p1/v1/Overlay.pdf").has_value());
    // No bytes, less than one piece, and two whole pieces with 7 bytes over, 2,097,159 in all. The
    // same key is written in each round, so replacing a file by one of another size is covered
    // too.
    for (const std::size_t size : {std::size_t{0}, std::size_t{5}, (std::size_t{1} << 20) * 2 + 7}) {
        std::string bytes(size, '\0');
        // The pattern repeats every 251 bytes, which does not divide the piece size of 1,048,576.
        // Pieces that were swapped or sent twice would therefore not line up and would fail the
        // comparison.
        for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 % 251);
        store.putFile("p1/v1/Overlay.pdf", bytesOf(bytes));
        const auto blob = store.openFile("p1/v1/Overlay.pdf");
        ASSERT_TRUE(blob.has_value());
        EXPECT_EQ((*blob)->size(), size);
        std::string written;
        int pieces = 0;
        EXPECT_TRUE((*blob)->writeTo([&](std::string_view piece) {
            written += piece;
            ++pieces;
            return true;
        }));
        EXPECT_EQ(written, bytes) << size;
        // The size divided by 2^20 and rounded up: 0 bytes give 0 pieces, 5 give 1 and 2,097,159
        // give 3. An empty file is thus written without calling the sink at all.
        EXPECT_EQ(pieces, static_cast<int>((size + (1 << 20) - 1) >> 20)) << size;
        const auto mapped = store.mapFile("p1/v1/Overlay.pdf");
        ASSERT_TRUE(mapped.has_value());
        EXPECT_EQ(std::string(mapped->bytes.begin(), mapped->bytes.end()), bytes) << size;
        // A file a run wrote is stored from the file, a piece at a time.
        const std::filesystem::path runFile = dir.path() / "run file";
        std::ofstream(runFile, std::ios::binary) << bytes;
        store.putFile("p2/v1/Overlay.pdf", Deliverable::file(runFile));
        EXPECT_EQ(textOf(store.getFile("p2/v1/Overlay.pdf")), bytes) << size;
    }
    const auto blob = store.openFile("p1/v1/Overlay.pdf");
    // The sink refuses the first piece, and writeTo reports that the file did not go out whole.
    // The key holds the largest size from the loop, so there is a piece to refuse.
    EXPECT_FALSE((*blob)->writeTo([](std::string_view) { return false; }));
}

TEST(LocalStore, ExportCarriesItemsAndConflictsWholeButOnlyTheNumberOfSheets) {
    TempFolder dir;
    LocalStore store(dir.path());
    Json empty = store.exportRecords("nobody");
    EXPECT_EQ(empty["account_id"], "nobody");
    EXPECT_EQ(empty["plan_sets"], Json::array());
    // The length of a time such as "2026-12-14T23:59:59.999Z". The time itself is the current one
    // and cannot be compared.
    EXPECT_EQ(empty["exported_at"].get<std::string>().size(), 24u);

    StoredPlanSet older = planSet("old", "acct", "2026-12-13T07:00:00.000Z");
    StoredPlanSet newer = planSet("new", "acct", "2026-12-14T07:00:00.000Z");
    newer.versions.push_back(version(1, 3, deliverables("n1")));
    newer.versions.push_back(version(2, 4, deliverables("n2")));
    store.putPlanSet(older);
    store.putPlanSet(newer);
    store.putPlanSet(planSet("other", "someone else", "2026-12-15T07:00:00.000Z"));

    // Called directly with a fixed time, so the result does not depend on the clock. The listing
    // is already limited to the account and sorted, which is why "new" comes first and "other" is
    // absent.
    const Json exported = recordsExport("acct", store.listPlanSets("acct"), "2026-12-14T23:59:59.999Z");
    // Only the key names of this object are used below; its values are never compared.
    const Json expectedVersion = Json::parse(R"({
        "version": 2, "created_at": "2026-12-14T07:44:05.123Z", "delivered": true,
        "files": [], "sheets": 4, "items": [], "conflicts": []})");
    ASSERT_EQ(exported["plan_sets"].size(), 2u);
    const Json& first = exported["plan_sets"][0];
    EXPECT_EQ(first["id"], "new");
    EXPECT_EQ(first["name"], "Plan new");
    EXPECT_EQ(first["file"], "new.pdf");
    EXPECT_EQ(first["created_at"], "2026-12-14T07:00:00.000Z");
    ASSERT_EQ(first["versions"].size(), 2u);
    const Json& v2 = first["versions"][1];
    std::vector<std::string> keys;
    for (const auto& [key, value] : v2.items()) keys.push_back(key);
    std::vector<std::string> expectedKeys;
    for (const auto& [key, value] : expectedVersion.items()) expectedKeys.push_back(key);
    // Comparing the whole list of keys means that a field added to the export by accident, such as
    // the sheets themselves, fails here as much as a missing one.
    EXPECT_EQ(keys, expectedKeys);
    EXPECT_EQ(v2["version"], 2);
    EXPECT_EQ(v2["sheets"], 4);
    EXPECT_EQ(v2["files"], Json(newer.versions[1].files));
    EXPECT_EQ(v2["items"], Json(newer.versions[1].result.items));
    EXPECT_EQ(v2["conflicts"], Json(newer.versions[1].result.conflicts));
    // A plan set without versions is still exported, with an empty array.
    EXPECT_EQ(exported["plan_sets"][1]["versions"], Json::array());

    EXPECT_EQ(recordsExportFileName("2026-12-14T23:59:59.999Z"), "Tessary export 2026-12-14.json");
    const std::string text = recordsExportText(exported);
    // The 19 characters are the brace, the line break, two spaces, the quoted key, the colon and a
    // space. They fix the indentation and that exported_at comes first.
    EXPECT_EQ(text.substr(0, 19), "{\n  \"exported_at\": ");
    EXPECT_EQ(Json::parse(text), exported);
}

TEST(LocalStore, AFolderThatCannotBeMadeFailsEveryOperationWithOneSentence) {
    TempFolder dir;
    std::ofstream(dir.path() / "a file") << "not a folder";
    // A plain file stands where a parent folder would have to be, so the folder cannot be made
    // whatever the permissions. The constructor must not throw: the error belongs to each
    // operation that needs the folder.
    LocalStore store(dir.path() / "a file" / "store");
    const std::string folder = (dir.path() / "a file" / "store").string();
    try {
        store.putFile("p/v1/Overlay.pdf", bytesOf("x"));
        FAIL();
    } catch (const StoreError& e) {
        EXPECT_EQ(std::string(e.what()), "The run could not be stored in " + folder + ".");
    }
    EXPECT_THROW(store.putPlanSet(planSet("p", "acct", "2026-12-14T07:00:00.000Z")), StoreError);
    // Reading fails with a different sentence from writing, and both name the folder.
    try {
        store.listPlanSets("acct");
        FAIL();
    } catch (const StoreError& e) {
        EXPECT_EQ(std::string(e.what()), "The stored runs in " + folder + " could not be read.");
    }
}

TEST(DefaultStoreFolder, DataFolderOverrideThenXdgThenHome) {
    struct Case {
        const char* dataDir;
        const char* xdg;
        const char* expected;
    };
    const Case cases[] = {
        {"/tmp/override", "/xdg", "/tmp/override"},
        {nullptr, "/xdg", "/xdg/tessary"},
        {nullptr, "relative", "/home/someone/.local/share/tessary"},
        {nullptr, nullptr, "/home/someone/.local/share/tessary"},
    };
    const char* home = std::getenv("HOME");
    // Copied into a string because the pointer from getenv may no longer hold once setenv changes
    // the variable.
    const std::string savedHome = home ? home : "";
    setenv("HOME", "/home/someone", 1);
    // Each row sets or unsets both variables, so nothing carries over from the row before. The
    // relative XDG path is passed over in favour of the home folder. A mismatch does not end the
    // test, so the lines that restore the environment still run.
    for (const Case& c : cases) {
        c.dataDir ? setenv("TESSARY_DATA_DIR", c.dataDir, 1) : unsetenv("TESSARY_DATA_DIR");
        c.xdg ? setenv("XDG_DATA_HOME", c.xdg, 1) : unsetenv("XDG_DATA_HOME");
        EXPECT_EQ(defaultStoreFolder(), c.expected);
    }
    unsetenv("TESSARY_DATA_DIR");
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", savedHome.c_str(), 1);
}
