#pragma once

// The rules of the demo game, as the web page in demo/game plays them (entry, welcome, the machine
// with its spins, free spins, bonus chests and collecting screens, play again, the rank card, the
// refill bucket, the lower-stakes marker, bet minus and plus, the portal's home icon), and its
// picture drawn with the very sprites the page shows. It knows nothing of windows: the soak's
// simulated browser and the stand-in browser for Windows put it in a window of their own and hand
// it the pointer's moves and the left button in page coordinates. A press and a release over the
// same clickable thing is a click, as in the browser. tests/tools/demogame plays the page and this
// side by side and compares them.

#include "platform/Geometry.h"
#include "platform/Image.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace spw::demogame {

// The seeded generator of the page (mulberry32), so a run repeats exactly.
class PageRandom {
public:
    explicit PageRandom(std::uint32_t seed) : m_state(seed) {}
    double next();
    int below(int n) { return static_cast<int>(next() * n); }

private:
    std::uint32_t m_state;
};

struct GameCounters {
    int screen = 9;
    std::int64_t coins = 10000;
    std::int64_t tokens = 0;
    std::int64_t spins = 0;
    int rank = 7;
    std::int64_t screenChanges = 0;
    std::int64_t clicks = 0;  // clicks that did something
    std::int64_t refills = 0; // refills collected
    std::int64_t bonuses = 0; // bonuses finished
    std::vector<std::int64_t> visits = std::vector<std::int64_t>(11, 0); // per screen id
};

class DemoGame {
public:
    // The page as loaded with ?seed=S&coins=C&refill=0|1: the door, the bet at 300.
    DemoGame(std::uint32_t seed, int coins, bool refillDue);

    const GameCounters& counters() const { return m_counters; }
    int bet() const;
    // The machine shows the free refill and nothing else can be played: the coins do not cover
    // the bet, so only the refill moves the game on.
    bool onlyRefillLeft() const;
    // The page's title: "Demo Slots | screen S | coins C | bet B | tokens T | spins N".
    std::string title() const;

    // The page loaded afresh, as after the browser's reload. The counters go on.
    void reload(std::uint32_t seed, int coins, bool refillDue);

    // The pointer and the left button, in page coordinates. Each answers whether the picture
    // changed (a hover look, a click that did something).
    bool pointerMoved(Point page);
    bool leftButton(Point page, bool down);

    // The page as it shows now, PageWidth x PageHeight.
    Image picture();

    // What a point of the page would click: an element's name, "home", "symbol:<index>" or "".
    std::string hitAt(Point page) const;

private:
    struct Symbol {
        int slot;
        std::string kind;
    };

    void click(const std::string& target);
    void go(int screen);
    void spin();
    void pick();
    void collectSymbol(std::size_t index);
    void finishBonus();
    void dealSymbols();
    void spinReels();
    bool canSpin() const;
    bool lowStakesShown() const;
    std::map<std::string, std::string> looks() const;
    void warmUp();

    PageRandom m_random;
    GameCounters m_counters;

    int m_betIndex = 2;
    int m_free = 0;
    bool m_refillDue = false;
    std::int64_t m_win = 0;
    bool m_rankUp = false;
    bool m_lowDismissed = false;
    bool m_bucketFull = false;
    std::int64_t m_bonusWin = 0;
    std::vector<Symbol> m_symbols;
    std::vector<std::string> m_reels;

    std::string m_pressedOn; // what the left button went down on, while it is down
    std::string m_hovered;
    std::map<std::string, Image> m_symbolPictures; // "screen/set/kind"
};

} // namespace spw::demogame
