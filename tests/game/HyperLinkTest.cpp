/*
 * Taps link buttons on the settings page of a headless game and compares what the session's link
 * opener recorded with each button's Link, first as the scene ships them, then with addresses put
 * in by hand.
 */
#include "FightFixture.h"

#include "frontend/HyperLink.h"
#include "platform/LinkOpener.h"

namespace mh::test {
namespace {

TEST(HyperLink, TheSettingsLinksOpenTheirAddresses)
{
    Fight game;
    game.frames(1);
    game.tap("Player/OpenSettings");
    auto& opened = static_cast<RecordingLinkOpener&>(game.session->links()).opened;
    std::vector<std::string> links;
    for (const char* path : {"Settings/Options/Links/SDL", "Settings/Options/Links/DejaVu"}) {
        // The address is read from the button itself, so the test follows the scene data and
        // checks only that taps arrive in order.
        links.push_back(game.node(path)->get<HyperLink>()->Link);
        game.tap(path);
    }
    EXPECT_EQ(opened, links);
}

TEST(HyperLink, OnlyWebAddressesReachTheOpener)
{
    struct Case {
        const char* link;
        bool opened;
    };
    const Case cases[] = {
        {"https://www.libsdl.org/", true},
        {"http://example.org/a?b=c", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://example.org/ --new-window", false},
        {"-https://example.org", false},
        {"", false},
    };
    Fight game;
    game.frames(1);
    game.tap("Player/OpenSettings");
    auto& opened = static_cast<RecordingLinkOpener&>(game.session->links()).opened;
    Node* button = game.node("Settings/Options/Links/SDL");
    for (const Case& c : cases) {
        // opened refers to the opener's own list, so clearing it makes each count 0 or 1 for this
        // tap alone.
        opened.clear();
        button->get<HyperLink>()->Link = c.link;
        game.tap(button);
        EXPECT_EQ(opened.size(), c.opened ? 1u : 0u) << c.link;
    }
}

}  // namespace
}  // namespace mh::test
