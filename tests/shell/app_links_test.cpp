/*
 * Checks how a tessary link becomes an address in the app, and which launch arguments count as
 * links. The table runs appAddressForLink against one fixed base: a readable link to welcome keeps
 * its query, a readable link to another place leads to the base's root, and text that is no such
 * link gives no address. linksAmong is tested apart from it and goes by the scheme, so it also
 * picks links that would only open the root.
 */
#include "app_links.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tessary::shell {
namespace {

constexpr const char* kBase = "http://127.0.0.1:8786";

struct LinkCase {
    const char* link;
    std::optional<std::string> address;
};

TEST(AppLinks, EachLinkOpensTheAddressItNames) {
    const LinkCase cases[] = {
        {"tessary://welcome?t=ab12&account=9", "http://127.0.0.1:8786/welcome?t=ab12&account=9"},
        {"tessary://welcome", "http://127.0.0.1:8786/welcome"},
        {"tessary://welcome?", "http://127.0.0.1:8786/welcome?"},
        {"tessary://welcome/ignored/path?x=1#fragment", "http://127.0.0.1:8786/welcome?x=1"},
        {"TESSARY://welcome?t=1", "http://127.0.0.1:8786/welcome?t=1"},
        {"Tessary://welcome?t=1", "http://127.0.0.1:8786/welcome?t=1"},
        {"tessary://Welcome?t=1", "http://127.0.0.1:8786/"},
        {"tessary://WELCOME", "http://127.0.0.1:8786/"},
        {"tessary://other?t=1", "http://127.0.0.1:8786/"},
        {"tessary://", "http://127.0.0.1:8786/"},
        {"tessary:welcome?t=1", "http://127.0.0.1:8786/"},
        {"tessary://user@welcome:99?t=1", "http://127.0.0.1:8786/welcome?t=1"},
        {"  tessary://welcome?t=1\n", "http://127.0.0.1:8786/welcome?t=1"},
        {"tessary://welcome?q=a b\"<>", "http://127.0.0.1:8786/welcome?q=a%20b%22%3C%3E"},
        {"tessary://welcome?name=Caf\xc3\xa9", "http://127.0.0.1:8786/welcome?name=Caf%C3%A9"},
        // Not tessary links, or not URLs at all: no address.
        {"http://127.0.0.1:8786/welcome?t=1", std::nullopt},
        {"tessary-x://welcome", std::nullopt},
        {"welcome?t=1", std::nullopt},
        {"", std::nullopt},
        {"://welcome", std::nullopt},
        {"1tessary://welcome", std::nullopt},
        {"tessary://wel come?t=1", std::nullopt},
        {"tessary://welcome:port?t=1", std::nullopt},
        {"tessary://[welcome?t=1", std::nullopt},
    };
    for (const LinkCase& c : cases)
        EXPECT_EQ(appAddressForLink(kBase, c.link), c.address) << c.link;
}

// Links keep their own spelling and order; "plan:set.pdf" has a colon too, but another scheme.
TEST(AppLinks, LaunchArgumentsThatAreLinksInTheirOrder) {
    EXPECT_EQ(linksAmong({"--automation", "tessary://a", "/tmp/x.pdf", "TESSARY://welcome?t=1",
                          "plan:set.pdf", "http://x", "tessary:"}),
              (std::vector<std::string>{"tessary://a", "TESSARY://welcome?t=1", "tessary:"}));
    EXPECT_TRUE(linksAmong({}).empty());
}

} // namespace
} // namespace tessary::shell
