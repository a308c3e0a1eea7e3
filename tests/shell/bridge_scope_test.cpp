/*
 * Checks where files and folders may be written and which addresses may be opened. A fixture
 * builds a fresh folder tree for each of its tests, with a root and a symbolic link inside it that
 * leads out, and removes the tree afterwards. The tests ask a WriteScope made on that root about
 * paths; the answer follows where a path really leads, plus the files allowed one by one through
 * allowChosenFile. openableUrl needs no tree and goes by the scheme.
 */
#include "bridge_scope.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace tessary::shell {
namespace {

namespace fs = std::filesystem;

class BridgeScope : public ::testing::Test {
protected:
    void SetUp() override {
        base =
            fs::temp_directory_path() /
            ("tessary-scope-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run left behind; creating the symbolic link below would throw
        // if it already existed.
        fs::remove_all(base);
        root = base / "Documents" / "Tessary";
        fs::create_directories(root);
        fs::create_directories(base / "elsewhere");
        fs::create_directory_symlink(base / "elsewhere", root / "link-out");
    }
    void TearDown() override { fs::remove_all(base); }

    fs::path base;
    fs::path root;
};

TEST_F(BridgeScope, FoldersOnlyInsideTheRoot) {
    const WriteScope scope(root);
    struct Case {
        fs::path folder;
        bool allowed;
    };
    // Paths are judged after ".." and links are resolved, and by whole folder names: "Tessary2"
    // begins with the root's text yet lies outside. Folders need not exist yet.
    const Case cases[] = {
        {root, true},
        {root / "Lakeside Lot F" / "v1", true},
        {root / "a" / ".." / "b", true},
        {root / ".." / "Tessary" / "x", true},
        {root / "..", false},
        {root / ".." / "Tessary-other", false},
        {base / "Documents" / "Tessary2", false},
        {root / "link-out" / "v1", false},
        {"relative/Tessary", false},
        {"/", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scope.mayMakeFolder(c.folder), c.allowed) << c.folder;
}

TEST_F(BridgeScope, FilesInsideTheRootOrChosenInTheSaveDialog) {
    WriteScope scope(root);
    const fs::path chosen = base / "elsewhere" / "Overlay copy.pdf";
    EXPECT_TRUE(scope.mayWriteFile(root / "Lakeside Lot F" / "v1" / "Overlay.pdf"));
    EXPECT_FALSE(scope.mayWriteFile(root));
    EXPECT_FALSE(scope.mayWriteFile(root / "link-out" / "Overlay.pdf"));
    EXPECT_FALSE(scope.mayWriteFile(base / ".bashrc"));
    EXPECT_FALSE(scope.mayWriteFile(chosen));
    // The permission covers this one file, however its path is spelled, and not its neighbours in
    // the same folder.
    scope.allowChosenFile(chosen);
    EXPECT_TRUE(scope.mayWriteFile(chosen));
    EXPECT_TRUE(scope.mayWriteFile(base / "elsewhere" / "." / "Overlay copy.pdf"));
    EXPECT_FALSE(scope.mayWriteFile(base / "elsewhere" / "Summary copy.pdf"));
}

TEST(OpenableUrl, WebMailAndTelephoneOnly) {
    for (const char* url : {"http://example.com", "https://example.com/x", "HTTPS://example.com",
                            "mailto:a@b.c", "tel:+15551234"})
        EXPECT_TRUE(openableUrl(url)) << url;
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "tessary://welcome",
                            "ftp://x", "example.com", ""})
        EXPECT_FALSE(openableUrl(url)) << url;
}

} // namespace
} // namespace tessary::shell
