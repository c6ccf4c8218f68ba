// spinwright-soak: many hours of automatic play on the simulated desktop, in minutes of real time.
// The program's own game screen, move engine and automatic-play tick play the demo game (SimGame):
// the tick runs on two timers kept here on the simulated desktop's clock, as the main window's run
// on its own. The desktop's clock is manual, so the pauses cost nothing.
// Along the way it samples the process's resident memory, the allocator's bytes in use and the open
// file descriptors; it fails when any of them grows, when the game makes no progress (no screen
// change and no spin) for too long, or when a screen of the game was never reached.
//
//   spinwright-soak [--hours H] [--seed N] [--stuck-minutes M] [--sample-minutes M]
//                   [--reload-minutes M] [--rss-growth-kb K] [--always-play-again 0|1]
//
// With --always-play-again 0 automatic play ends at the first finished game, as the program's does;
// the run then ends there and passes when that game was finished (the machine's green button or
// the play-again button offered).
// Every --reload-minutes the page is loaded afresh, as a player's reload would: back to the door
// with a new seed, and every fifth time (the first page too) with the coins run out and the free
// refill due, so that every screen keeps coming back over the hours.
//
// The program looks for the refill entry only 4 hours and 90 seconds after its last refill visit.
// A game that has nothing left but the refill is therefore allowed to wait that long (plus the
// stuck limit) before it counts as stuck.

#include "game/AutoPlayTick.h"
#include "game/GameScreen.h"
#include "game/PlayStateMachine.h"
#include "game/ScreenAndEngine.h"
#include "game/TimedAutoPlayHost.h"
#include "platform/sim/SimDesktop.h"
#include "play/Actions.h"
#include "play/Engine.h"
#include "play/EngineTestHooks.h"
#include "play/Modes.h"
#include "settings/Settings.h"
#include "tools/soak/SimGame.h"

#include "platform/ProcessStats.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace spw;

struct Options {
    double hours = 24;
    std::uint32_t seed = 1;
    int stuckMinutes = 10;
    int sampleMinutes = 60;
    int reloadMinutes = 60;
    long rssGrowthKb = 2048;
    bool alwaysPlayAgain = true;
};

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc)
            return false;
        const char* v = argv[++i];
        char* end = nullptr;
        const double number = std::strtod(v, &end);
        if (end == v || *end != '\0' || number < 0)
            return false;
        if (a == "--hours")
            o.hours = number;
        else if (a == "--seed")
            o.seed = static_cast<std::uint32_t>(number);
        else if (a == "--stuck-minutes" && number >= 1)
            o.stuckMinutes = static_cast<int>(number);
        else if (a == "--sample-minutes" && number >= 1)
            o.sampleMinutes = static_cast<int>(number);
        else if (a == "--reload-minutes" && number >= 1)
            o.reloadMinutes = static_cast<int>(number);
        else if (a == "--rss-growth-kb")
            o.rssGrowthKb = static_cast<long>(number);
        else if (a == "--always-play-again" && number <= 1)
            o.alwaysPlayAgain = number != 0;
        else
            return false;
    }
    return o.hours > 0;
}

// Coins below the lowest bet: the game offers its free refill.
constexpr int BrokeCoins = 50;
// How long the program waits between visits to the refill entry.
constexpr std::uint64_t RefillWaitMs = 14'490'000;

// The automatic-play tick's owner on the simulated clock, which moves on at once to the next timer.
class SoakHost : public TimedAutoPlayHost {
public:
    // The engine's scans run on a thread of their own, as in the program, but each starts only
    // when the run's clock reaches the poll that waits for it (beforePlayWait). Every tick that
    // starts a scan therefore finds it running, whatever the machine's speed, so the run is the
    // same on every machine and under Wine, however slow, while the simulated clock stands still.
    SoakHost(SimDesktop& sim, GameScreen& screen) : TimedAutoPlayHost(sim, screen), m_sim(sim) {
        setWorkerLauncher([this](std::function<void()> body) {
            m_pendingScan = std::move(body);
            return true;
        });
    }
    ~SoakHost() override {
        runPendingScan();
        setWorkerLauncher({});
    }
    SoakHost(const SoakHost&) = delete;
    SoakHost& operator=(const SoakHost&) = delete;

protected:
    void waitUntil(std::uint32_t due) override {
        const std::uint32_t now = m_sim.tickCount();
        if (static_cast<std::int32_t>(due - now) > 0)
            m_sim.advance(due - now);
    }
    void beforePlayWait() override { runPendingScan(); }

private:
    // Runs the scan that waits, on its own thread, to its end.
    void runPendingScan() {
        if (!m_pendingScan)
            return;
        std::thread worker(std::move(m_pendingScan));
        m_pendingScan = nullptr;
        worker.join();
    }

    SimDesktop& m_sim;
    std::function<void()> m_pendingScan;
};

struct Sample {
    double hours;
    long rssKb;
    long heapKb;
    int fds;
};

double hoursOf(std::uint64_t ms) {
    return static_cast<double>(ms) / 3.6e6;
}

std::uint64_t minutesInMs(int minutes) {
    return static_cast<std::uint64_t>(minutes) * 60'000u;
}

// What a run counts and keeps on its way, for the report.
struct RunRecord {
    std::uint64_t elapsed = 0; // simulated milliseconds
    std::int64_t ticks = 0;
    std::int64_t notLocated = 0;
    std::vector<std::int64_t> notLocatedOn = std::vector<std::int64_t>(11, 0); // per screen id
    std::int64_t engineWaits = 0;
    std::string lastActions;
    std::uint32_t reloads = 0;
    std::vector<Sample> samples;
    bool stuck = false;
    bool stillPlaying = false;
};

// The program's game screen, move engine and automatic-play tick on the simulated desktop, and
// the run's record of them.
class SoakRun {
public:
    SoakRun(const Options& o, SimDesktop& sim, soak::SimGame& game)
        : m_o(o), m_sim(sim), m_game(game), m_core(m_screen, m_engine), m_host(sim, m_screen),
          m_tick(m_core, m_host), m_before(sim.tickCount()) {}

    // Monitoring until the game is located, then automatic play until the simulated hours are
    // up, the game is stuck or automatic play ends.
    void run() {
        waitForLocation();
        startAutoPlay();
        play();
        m_record.stillPlaying = m_host.autoPlayOn();
    }
    const RunRecord& record() const { return m_record; }

private:
    void advanceClock() {
        const std::uint32_t now = m_sim.tickCount();
        m_record.elapsed += now - m_before;
        m_before = now;
    }

    void waitForLocation() {
        while (!m_screen.Locate() && m_record.elapsed < minutesInMs(m_o.stuckMinutes)) {
            m_sim.advance(500);
            m_game.handleInput();
            advanceClock();
        }
    }

    void startAutoPlay() {
        m_host.onActions = [this](const std::string& actions) {
            ++m_record.ticks;
            m_record.lastActions = actions;
            if (!m_screen.IsLocated()) {
                ++m_record.notLocated;
                ++m_record.notLocatedOn[static_cast<std::size_t>(m_game.counters().screen)];
            }
        };
        m_host.onEngineWait = [this] { ++m_record.engineWaits; };
        m_host.toggleAutoPlay();
    }

    void play() {
        const auto simulatedMs = static_cast<std::uint64_t>(m_o.hours * 3'600'000.0);
        m_nextSample = minutesInMs(m_o.sampleMinutes);
        m_nextReload = minutesInMs(m_o.reloadMinutes);
        while (m_record.elapsed < simulatedMs && m_host.autoPlayOn()) {
            const std::int64_t ticksBefore = m_record.ticks;
            if (!m_host.runNextTimer(m_tick))
                break;
            m_game.handleInput();
            advanceClock();
            // The checks below run once per step, after its clicks.
            if (m_record.ticks == ticksBefore)
                continue;
            if (stuck()) {
                m_record.stuck = true;
                break;
            }
            reloadIfDue();
            sampleIfDue();
        }
    }

    // No screen change and no spin for too long.
    bool stuck() {
        const soak::GameCounters& c = m_game.counters();
        const std::int64_t progress = c.screenChanges + c.spins;
        const std::uint64_t elapsed = m_record.elapsed;
        if (progress != m_lastProgress) {
            m_lastProgress = progress;
            m_lastProgressAt = elapsed;
            return false;
        }
        const std::uint64_t stuckMs = minutesInMs(m_o.stuckMinutes);
        const std::uint64_t allowed = m_game.onlyRefillLeft() ? RefillWaitMs + stuckMs : stuckMs;
        if (elapsed - m_lastProgressAt < allowed)
            return false;
        std::printf("STUCK: no screen change and no spin for %d simulated minutes at "
                    "%.2f h; screen %d, coins %lld, bet %d, last action string %s\n",
                    m_o.stuckMinutes, hoursOf(elapsed), c.screen, static_cast<long long>(c.coins),
                    m_game.bet(), m_record.lastActions.c_str());
        return true;
    }

    void reloadIfDue() {
        if (m_record.elapsed < m_nextReload)
            return;
        const std::uint32_t reloads = ++m_record.reloads;
        // Five reloads apart, more than the program's 4 h 90 s between refill visits.
        const bool broke = reloads % 5 == 0;
        m_game.reload(m_o.seed + reloads, broke ? BrokeCoins : 10000, broke);
        m_nextReload += minutesInMs(m_o.reloadMinutes);
    }

    void sampleIfDue() {
        if (m_record.elapsed < m_nextSample)
            return;
        m_record.samples.push_back(
            {hoursOf(m_record.elapsed), residentKb(), heapInUseKb(), openHandles()});
        m_nextSample += minutesInMs(m_o.sampleMinutes);
    }

    const Options& m_o;
    SimDesktop& m_sim;
    soak::SimGame& m_game;
    Engine m_engine;
    GameScreen m_screen;
    ScreenAndEngine m_core;
    SoakHost m_host;
    AutoPlayTick m_tick;
    // The simulated clock at the last look.
    std::uint32_t m_before;
    std::int64_t m_lastProgress = -1;
    std::uint64_t m_lastProgressAt = 0;
    std::uint64_t m_nextSample = 0;
    std::uint64_t m_nextReload = 0;
    RunRecord m_record;
};

void printPerScreen(const char* title, const std::vector<std::int64_t>& perScreen) {
    std::printf("%s", title);
    for (int s = 1; s <= 10; ++s)
        std::printf(" %d:%lld", s, static_cast<long long>(perScreen[static_cast<std::size_t>(s)]));
}

void printTotals(const RunRecord& r, const soak::GameCounters& c, double realSeconds) {
    std::printf("simulated %.2f h of automatic play in %.1f s of real time\n", hoursOf(r.elapsed),
                realSeconds);
    std::printf("ticks %lld (game not located on %lld), engine waits %lld, clicks that "
                "counted %lld\n",
                static_cast<long long>(r.ticks), static_cast<long long>(r.notLocated),
                static_cast<long long>(r.engineWaits), static_cast<long long>(c.clicks));
    printPerScreen("game not located, per screen showing:", r.notLocatedOn);
    std::printf("\npage reloads %u\n", r.reloads);
    std::printf("spins %lld, bonuses %lld, refills %lld, rank %d, coins %lld, tokens %lld\n",
                static_cast<long long>(c.spins), static_cast<long long>(c.bonuses),
                static_cast<long long>(c.refills), c.rank, static_cast<long long>(c.coins),
                static_cast<long long>(c.tokens));
}

// Automatic play that ended before the simulated hours were up passes only where the program
// stops on its own: at a finished game while new games are not wanted.
bool endOfPlayPasses(const RunRecord& r, const soak::GameCounters& c, bool alwaysPlayAgain) {
    const bool finishedGame =
        SpotOffered(r.lastActions, GreenButtonSpot) || SpotOffered(r.lastActions, PlayAgainSpot);
    std::printf("automatic play ended at %.2f h on screen %d, last action string %s%s\n",
                hoursOf(r.elapsed), c.screen, r.lastActions.c_str(),
                finishedGame ? " (a finished game)" : "");
    if (alwaysPlayAgain || !finishedGame) {
        std::printf("FAILED: automatic play ended on its own\n");
        return false;
    }
    return true;
}

// The highest figures of the samples.
Sample highestOf(std::span<const Sample> samples) {
    Sample highest{0, 0, 0, 0};
    for (const Sample& s : samples) {
        highest.rssKb = std::max(highest.rssKb, s.rssKb);
        highest.heapKb = std::max(highest.heapKb, s.heapKb);
        highest.fds = std::max(highest.fds, s.fds);
    }
    return highest;
}

// Prints the samples; false when the memory or the open descriptors grew.
bool samplesPass(const std::vector<Sample>& samples, long allowedGrowthKb) {
    std::printf("%-10s %-12s %-14s %s\n", "hours", "rss-kb", "heap-in-use-kb", "open-fds");
    for (const Sample& s : samples)
        std::printf("%-10.2f %-12ld %-14ld %d\n", s.hours, s.rssKb, s.heapKb, s.fds);
    if (samples.size() < 2)
        return true;
    // The allocator gives pages back and takes them again as the screens come and go, so the
    // resident memory swings by a few megabytes from sample to sample. Growth is the highest
    // figure of the second half of the run above the highest of the first half.
    const std::span<const Sample> all(samples);
    const std::size_t half = samples.size() / 2;
    const Sample early = highestOf(all.first(half));
    const Sample late = highestOf(all.subspan(half));
    std::printf("highest in the first half / second half: rss-kb %ld / %ld (growth %ld, "
                "allowed %ld), heap-in-use-kb %ld / %ld, open-fds %d / %d\n",
                early.rssKb, late.rssKb, late.rssKb - early.rssKb, allowedGrowthKb, early.heapKb,
                late.heapKb, early.fds, late.fds);
    bool passed = true;
    if (late.rssKb - early.rssKb > allowedGrowthKb ||
        late.heapKb - early.heapKb > allowedGrowthKb) {
        std::printf("FAILED: memory grew\n");
        passed = false;
    }
    if (late.fds > early.fds) {
        std::printf("FAILED: open file descriptors grew\n");
        passed = false;
    }
    return passed;
}

// Prints what the run did and judges it: a stuck game, automatic play that ended when it should
// not, a screen never reached, growth. Answers whether the run passed.
bool report(const Options& o, const RunRecord& r, const soak::GameCounters& c, double realSeconds) {
    bool passed = !r.stuck;
    printTotals(r, c, realSeconds);
    if (!r.stillPlaying && passed && !endOfPlayPasses(r, c, o.alwaysPlayAgain))
        passed = false;
    printPerScreen("screens reached:", c.visits);
    std::printf("\n");
    bool everyScreen = true;
    for (int s = 1; s <= 10; ++s)
        everyScreen &= c.visits[static_cast<std::size_t>(s)] > 0;
    // A run that ends at the first finished game does not get round every screen.
    if (!everyScreen && passed && r.stillPlaying) {
        std::printf("FAILED: a screen of the game was never reached\n");
        passed = false;
    }
    if (!samplesPass(r.samples, o.rssGrowthKb))
        passed = false;
    return passed;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(stderr, "usage: spinwright-soak [--hours H] [--seed N] "
                             "[--stuck-minutes M] [--sample-minutes M] [--reload-minutes M] "
                             "[--rss-growth-kb K] [--always-play-again 0|1]\n");
        return 2;
    }
    const auto realStart = std::chrono::steady_clock::now();

    SimDesktop sim({1920, 1080});
    setDesktop(&sim);
    // The rank picture stays in memory: a soak must not write into the user's settings folder.
    setRankImageFile("");
    settings() = defaultSettings();
    settings().alwaysPlayAgain = o.alwaysPlayAgain;
    settings().playTime = 6;

    // The first page: the coins run out and the refill due.
    soak::SimGame game(sim, o.seed, BrokeCoins, true);
    // The game answers the clicks as they happen, while the program paces them.
    sim.setSleepHook([&](std::uint32_t) { game.handleInput(); });

    bool passed = false;
    {
        SoakRun soak(o, sim, game);
        soak.run();
        const double realSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - realStart).count();
        passed = report(o, soak.record(), game.counters(), realSeconds);
        setAutoPlayOn(false);
    }
    sim.setSleepHook({});
    setDesktop(nullptr);
    std::printf("%s\n", passed ? "soak passed" : "soak failed");
    return passed ? 0 : 1;
}
