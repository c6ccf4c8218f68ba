#pragma once

// The demo game (tools/demogame) in a browser-like window of a SimDesktop: it answers the clicks
// the program makes there and shows the page below a browser's bar.

#include "platform/sim/SimDesktop.h"
#include "tools/demogame/DemoGame.h"

#include <cstdint>

namespace spw::soak {

using demogame::GameCounters;

class SimGame {
public:
    // The page sits at `PageOffset` inside the window (the browser's own bar above it).
    static constexpr Point PageOffset{0, 86};

    SimGame(SimDesktop& desktop, std::uint32_t seed, int coins, bool refillDue);

    WindowId window() const { return m_window; }
    const GameCounters& counters() const { return m_game.counters(); }
    int bet() const { return m_game.bet(); }
    bool onlyRefillLeft() const { return m_game.onlyRefillLeft(); }

    // The page loaded afresh, as after the browser's reload: the door, a new seed, the given coins
    // and a refill due or not. The counters go on.
    void reload(std::uint32_t seed, int coins, bool refillDue);

    // Reads the input the program sent since the last call, plays the clicks it makes on the page,
    // and draws the page again where it changed (hover included). Clears the desktop's input log.
    void handleInput();

private:
    void draw();

    SimDesktop& m_desktop;
    WindowId m_window = 0;
    demogame::DemoGame m_game;
    bool m_dirty = true;
    Size m_drawnSize;
};

} // namespace spw::soak
