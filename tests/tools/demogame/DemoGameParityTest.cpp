// The demo game exists twice: demo/game/game.js in the browser and tools/demogame in C++ (the
// soak's simulated browser and the stand-in browser for Windows). Here both load the same page
// and are clicked at the same points, and the titles they show after each click must agree. The
// points are the centres and corners of everything clickable on the screen being shown, and the
// first pixels past them, so that a rule, a random draw or a hit area's edge that differs shows.

#include "tests/support/ChildProcess.h"
#include "tests/support/ScratchFolder.h"
#include "tools/artgen/GameLayout.h"
#include "tools/demogame/DemoGame.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace spw {
namespace {

constexpr Rect HomeIcon{812, 30, 834, 52}; // inclusive, as the page's home hit area

// Where a player might click on the screen the game shows now.
std::vector<Point> pointsToTry(int screenId) {
    std::vector<Point> points;
    const auto around = [&points](const Rect& r) {
        points.push_back(r.centre());
        points.push_back({r.left, r.top});
        points.push_back({r.right, r.bottom});
        points.push_back({r.right + 1, r.bottom});
        points.push_back({r.left, r.bottom + 1});
    };
    const art::Screen& s = art::screen(screenId);
    for (const art::Element& e : s.elements)
        if (e.clickable())
            around(e.hit);
    for (const art::SymbolSlots& set : s.slots)
        if (set.clickable)
            for (const Point c : set.centres)
                points.push_back(c);
    around(HomeIcon);
    return points;
}

struct Page {
    std::uint32_t seed;
    int coins;
    bool refillDue;
};

void PrintTo(const Page& page, std::ostream* out) {
    *out << "seed " << page.seed << ", coins " << page.coins << ", refill " << page.refillDue;
}

class DemoGameParity : public testing::TestWithParam<Page> {};

TEST_P(DemoGameParity, PageAndCppGameShowTheSameTitlesClickForClick) {
    const Page page = GetParam();
    demogame::DemoGame game(page.seed, page.coins, page.refillDue);
    std::mt19937 choose(page.seed * 7919u + 13u);
    std::vector<Point> clicks;
    std::vector<std::string> expected{game.title()};
    int screensSeen = 0;
    std::vector<bool> seen(11, false);
    for (int i = 0; i < 1500; ++i) {
        // Mostly something that does a thing (the home icon aside, which would keep the walk at
        // the door), now and then any point, misses and edges included.
        const std::vector<Point> candidates = pointsToTry(game.counters().screen);
        std::vector<Point> doing;
        for (const Point p : candidates)
            if (const std::string hit = game.hitAt(p); !hit.empty() && hit != "home")
                doing.push_back(p);
        const bool any = doing.empty() || choose() % 8 == 0;
        const std::vector<Point>& from = any ? candidates : doing;
        const Point at = from[choose() % from.size()];
        clicks.push_back(at);
        game.leftButton(at, true);
        game.leftButton(at, false);
        expected.push_back(game.title());
        const auto screen = static_cast<std::size_t>(game.counters().screen);
        screensSeen += seen[screen] ? 0 : 1;
        seen[screen] = true;
    }
    // The walk is worth comparing only where it goes round the game.
    ASSERT_GE(screensSeen, 8);
    ASSERT_GT(game.counters().spins, 20);

    test::ScratchFolder folder;
    {
        std::ofstream points(folder.file("points.txt"));
        for (const Point p : clicks)
            points << p.x << ' ' << p.y << '\n';
    }
    const std::string query = "seed=" + std::to_string(page.seed) +
                              "&coins=" + std::to_string(page.coins) +
                              "&refill=" + (page.refillDue ? "1" : "0");
    const int status = test::ChildProcess::run(
        {"node", SPW_PLAY_PAGE_JS, SPW_DEMO_GAME_DIR, query, folder.file("points.txt")},
        folder.file("titles.txt"));
    ASSERT_EQ(status, 0) << "node could not play the page (is nodejs installed?)";
    std::ifstream titles(folder.file("titles.txt"));
    std::vector<std::string> shown;
    for (std::string line; std::getline(titles, line);)
        shown.push_back(line);
    ASSERT_EQ(shown.size(), expected.size()) << (shown.empty() ? "" : shown.back());
    for (std::size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(shown[i], expected[i]) << "after click " << i
                                         << (i > 0 ? " at " + std::to_string(clicks[i - 1].x) +
                                                         "," + std::to_string(clicks[i - 1].y)
                                                   : std::string(" (the page as loaded)"));
}

INSTANTIATE_TEST_SUITE_P(Pages, DemoGameParity,
                         testing::Values(Page{1, 10000, false}, Page{7, 50, true},
                                         Page{424242, 2500, false}));

} // namespace
} // namespace spw
