#include "present/Statistics.h"

#include "play/Actions.h"
#include "present/PlayCore.h"

#include <cstdio>

namespace spw {

bool PlayStatistics::update(const std::string& actions, PlayCore& game) {
    // The machine's green start button or the play-again button: a spin has been played.
    if (!SpotOffered(actions, PlayAgainSpot) && !SpotOffered(actions, GreenButtonSpot)) {
        // Armed once, armed for good: the window system is asked only until then.
        if (!m_coinsArmed && game.IsGameForeground())
            m_coinsArmed = true;
        return false;
    }
    if (!m_coinsArmed)
        return false;
    if (m_coinBaseline == 0)
        m_coinBaseline = game.ReadCoins();
    const int coins = game.ReadCoins();
    if (coins == 0)
        return false;
    if (coins != m_coinBaseline && !game.HasRedMarker())
        ++m_spinCount;
    // Wrapping arithmetic: a misread balance near the limits must not be undefined behaviour.
    m_coinTotal =
        static_cast<int>(static_cast<unsigned>(m_coinTotal) +
                         (static_cast<unsigned>(coins) - static_cast<unsigned>(m_coinBaseline)));
    m_coinBaseline = coins;
    return true;
}

std::string PlayStatistics::spinsText() const {
    char text[32];
    std::snprintf(text, sizeof text, "Spins: %d", m_spinCount);
    return text;
}

std::string PlayStatistics::coinsText() const {
    char text[32];
    std::snprintf(text, sizeof text, "Coins: %d", m_coinTotal);
    return text;
}

} // namespace spw
