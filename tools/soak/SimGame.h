#pragma once

// The demo game played on the simulated desktop: the same rules as the web page in demo/game
// (entry, welcome, the machine with its spins, free spins, bonus chests and collecting screens,
// play again, the rank card, the refill bucket, the lower-stakes marker, bet minus and plus, the
// portal's home icon), drawn with the very pictures the page shows. It sits in a browser-like
// window of a SimDesktop and answers the clicks the program makes there: a left button pressed
// and released over the same clickable thing is a click, as in the browser.

#include "platform/sim/SimDesktop.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace spw::soak {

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

class SimGame {
public:
    // The page sits at `pageOffset` inside the window (the browser's own bar above it).
    static constexpr Point PageOffset{0, 86};

    SimGame(SimDesktop& desktop, std::uint32_t seed, int coins, bool refillDue);

    WindowId window() const { return m_window; }
    const GameCounters& counters() const { return m_counters; }
    int bet() const;
    // The machine shows the free refill and nothing else can be played: the coins do not cover
    // the bet, so only the refill moves the game on.
    bool onlyRefillLeft() const;

    // The page loaded afresh, as after the browser's reload: the door, a new seed, the given coins
    // and a refill due or not. The counters go on.
    void reload(std::uint32_t seed, int coins, bool refillDue);

    // Reads the input the program sent since the last call, plays the clicks it makes on the page,
    // and draws the page again where it changed (hover included). Clears the desktop's input log.
    void handleInput();

private:
    struct Symbol {
        int slot;
        std::string kind;
    };

    // What a point of the page would click: an element's name, "home", "symbol:<index>" or "".
    std::string hitAt(Point page) const;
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
    void draw();
    void updateTitle();

    SimDesktop& m_desktop;
    WindowId m_window = 0;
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
    bool m_dirty = true;
    Size m_drawnSize;
};

} // namespace spw::soak
