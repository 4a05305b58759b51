/*
 * Puts each address to isOpenableLink and to a recording opener, which must agree on whether it
 * may be opened. Nothing is launched; the recorder only keeps what it accepted.
 */
#include "platform/LinkOpener.h"

#include <gtest/gtest.h>

namespace mh {
namespace {

struct LinkCase {
    const char* url;
    bool openable;
};

TEST(LinkOpener, OnlyPlainHttpAndHttpsAddressesAreOpenable)
{
    const LinkCase cases[] = {
        {"https://example.com", true},
        {"http://example.com/path?q=1&r=2#top", true},
        {"https://example.com/;rm -rf ~", false},       // a space
        {"https://example.com/$(touch${IFS}x)", true},  // odd but harmless: no shell ever sees it
        {"ftp://example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"https:example.com", false},
        {" https://example.com", false},
        {"-https://example.com", false},
        {"https://exa\nmple.com", false},
        {"https://example.com\t", false},
        {"https://example.com\x7f", false},
        {"", false},
    };
    RecordingLinkOpener recorder;
    for (const auto& c : cases) {
        EXPECT_EQ(isOpenableLink(c.url), c.openable) << c.url;
        // Checked beside the predicate, so an opener that skipped the rule would fail here.
        EXPECT_EQ(recorder.open(c.url), c.openable) << c.url;
    }
    // Three rows are marked openable, so a refused address that was recorded anyway would raise
    // the count.
    EXPECT_EQ(recorder.opened.size(), 3u);
}

}  // namespace
}  // namespace mh
