/*
 * Pins how folderNameFor turns a plan set's name into a folder name: separators collapse and the
 * ends are trimmed, names left empty or made only of one or two dots fall back to "Plan set", and
 * the length is capped.
 */
#include <gtest/gtest.h>

#include "app/folders/folder_name.hpp"

using namespace tessary;

TEST(FolderNameFor, ForbiddenCharactersAndWhiteSpaceCollapseToOneSpace) {
    const std::pair<std::string, std::string> cases[] = {
        {"Lot 7: \"North/South\" <Phase 2>", "Lot 7 North South Phase 2"},
        {"Harbor Plaza", "Harbor Plaza"},
        {"  a\\b*c?d|e  ", "a b c d e"},
        {"\\/:*?\"<>|  ", "Plan set"},
        {"", "Plan set"},
        {".", "Plan set"},
        {"..", "Plan set"},
        {" .. ", "Plan set"},
        {"../..", ".. .."}, // the slash becomes a space: an ordinary name
        {"Site\nplan\tset", "Site plan set"},
        {"Bell\x07ringer", "Bell ringer"},
        {"Caf\xC3\xA9\xC2\xA0Nord", "Caf\xC3\xA9 Nord"},
        {"...hidden", "...hidden"},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(folderNameFor(name), expected) << name;
}

// The cap counts code points, not bytes: each é is two bytes, so the accented result is 160 bytes
// long and no character is cut in half.
TEST(FolderNameFor, KeepsTheFirstEightyCharactersWholeCodePoints) {
    EXPECT_EQ(folderNameFor(std::string(100, 'x')), std::string(80, 'x'));
    std::string accented;
    for (int i = 0; i < 100; ++i)
        accented += "\xC3\xA9";
    std::string first80;
    for (int i = 0; i < 80; ++i)
        first80 += "\xC3\xA9";
    EXPECT_EQ(folderNameFor(accented), first80);
}
