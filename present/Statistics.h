#pragma once

#include <string>

namespace spw {

class PlayCore;

// The two statistics of the run: spins seen and the net coins won or lost. Counting starts once
// the game has been in front on a screen that offers neither the play-again button (spot 16) nor
// the green start button (spot 13); from then on every step that offers one of them reads the
// balance, adds its change to the total and counts a spin unless the red marker shows. An
// unreadable balance (0) skips the count. Nothing is reset or saved during the run.
class PlayStatistics {
public:
    // Counts one step's screen action string. True when the texts changed (slots 2 and 4 are to
    // be set again).
    bool update(const std::string& actions, PlayCore& game);

    bool coinsArmed() const { return m_coinsArmed; }
    int coinBaseline() const { return m_coinBaseline; }
    int spinCount() const { return m_spinCount; }

    std::string spinsText() const;
    std::string coinsText() const;

private:
    bool m_coinsArmed = false;
    int m_coinBaseline = 0;
    int m_spinCount = 0;
    int m_coinTotal = 0;
};

} // namespace spw
