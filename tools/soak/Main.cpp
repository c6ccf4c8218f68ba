// spinwright-soak: many hours of automatic play on the simulated desktop, in minutes of real time.
// The program's own game screen, move engine and automatic-play tick play the demo game (SimGame):
// the tick runs on two timers kept here on the simulated desktop's clock, as the main window's run
// on its own. The desktop's clock is manual, so the pauses cost nothing.
// Along the way it samples the process's resident memory, the allocator's bytes in use and the open
// file descriptors; it fails when any of them grows, when the game makes no progress (no screen change and no spin) for too long, or
// when a screen of the game was never reached.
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
#include "game/ScreenAndEngine.h"
#include "game/GameScreen.h"
#include "platform/sim/SimDesktop.h"
#include "play/Engine.h"
#include "play/Modes.h"
#include "game/PlayStateMachine.h"
#include "play/Actions.h"
#include "settings/Settings.h"
#include "tools/soak/SimGame.h"

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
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

long residentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

int openDescriptors() {
    int n = 0;
    std::error_code error;
    for (auto it = std::filesystem::directory_iterator("/proc/self/fd", error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error))
        ++n;
    return n - 1; // the iterator's own
}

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

// The bytes the allocator hands out now: beside the resident memory it tells a leak (both grow)
// from pages the allocator keeps for reuse (only the resident memory grows).
long heapInUseKb() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
}

// The two timers of the automatic-play tick on the simulated clock, and the switch. Nobody holds
// the mouse button here, so the hold-to-stop rule has nothing to do.
class SoakHost : public AutoPlayHost {
public:
    static constexpr std::uint32_t FirstAutoPlayTick = 500;

    SoakHost(SimDesktop& sim, GameScreen& screen) : m_sim(sim), m_screen(screen) {}

    std::function<void(const std::string&)> onActions;
    std::function<void()> onEngineWait;

    bool autoPlayOn() const override { return m_on; }
    bool playHintMode() const override { return false; }
    std::uint32_t playHintStartTick() const override { return 0; }
    void toggleAutoPlay() override {
        if (!m_on && !m_screen.Locate())
            return;
        m_on = !m_on;
        setAutoPlayOn(m_on);
        if (m_on)
            startPlayTimer(PlayTimer::AutoPlay, FirstAutoPlayTick);
        else
            stopPlayTimer(PlayTimer::AutoPlay);
    }
    void actionsSeen(const std::string& actions) override {
        if (onActions)
            onActions(actions);
    }
    void holdToStop() override {}
    void startPlayTimer(PlayTimer timer, std::uint32_t ms) override {
        if (timer == PlayTimer::PlayWait && onEngineWait)
            onEngineWait();
        m_timers[index(timer)] = Timer{m_sim.tickCount() + ms, ms};
    }
    void stopPlayTimer(PlayTimer timer) override { m_timers[index(timer)].reset(); }

    // Moves the clock on to the next timer due and runs its tick (the engine's wait first).
    // Answers false when no timer runs.
    bool runNextTimer(AutoPlayTick& tick) {
        std::optional<PlayTimer> next;
        for (PlayTimer t : {PlayTimer::PlayWait, PlayTimer::AutoPlay}) {
            const auto& timer = m_timers[index(t)];
            if (timer && (!next || static_cast<std::int32_t>(
                                       timer->due - m_timers[index(*next)]->due) < 0))
                next = t;
        }
        if (!next)
            return false;
        Timer& timer = *m_timers[index(*next)];
        const std::uint32_t now = m_sim.tickCount();
        if (static_cast<std::int32_t>(timer.due - now) > 0)
            m_sim.advance(timer.due - now);
        // A timer goes on ticking until its tick stops it.
        timer.due = m_sim.tickCount() + timer.period;
        if (*next == PlayTimer::AutoPlay) {
            tick.onAutoPlayTimer();
        } else {
            // The engine's worker runs on real time.
            if (engineBusy())
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            tick.onPlayWaitTimer();
        }
        return true;
    }

private:
    struct Timer {
        std::uint32_t due;
        std::uint32_t period;
    };
    static std::size_t index(PlayTimer timer) { return timer == PlayTimer::AutoPlay ? 0 : 1; }

    SimDesktop& m_sim;
    GameScreen& m_screen;
    bool m_on = false;
    std::array<std::optional<Timer>, 2> m_timers;
};

struct Sample {
    double hours;
    long rssKb;
    long heapKb;
    int fds;
};

} // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: spinwright-soak [--hours H] [--seed N] "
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

    int status = 0;
    {
        Engine engine;
        GameScreen screen;
        ScreenAndEngine core(screen, engine);
        SoakHost host(sim, screen);
        AutoPlayTick tick(core, host);
        const std::uint64_t simulatedMs = static_cast<std::uint64_t>(o.hours * 3'600'000.0);
        const std::uint64_t stuckMs = static_cast<std::uint64_t>(o.stuckMinutes) * 60'000u;
        const std::uint64_t sampleMs = static_cast<std::uint64_t>(o.sampleMinutes) * 60'000u;
        const std::uint64_t reloadMs = static_cast<std::uint64_t>(o.reloadMinutes) * 60'000u;
        std::uint64_t elapsed = 0, lastProgressAt = 0, nextSample = sampleMs, nextReload = reloadMs;
        std::uint32_t reloads = 0;
        std::vector<std::int64_t> notLocatedOn(11, 0);
        std::int64_t lastProgress = -1;
        std::int64_t ticks = 0, notLocated = 0, engineWaits = 0;
        std::string lastActions;
        std::vector<Sample> samples;
        std::uint32_t before = sim.tickCount();
        const auto advanceClock = [&] {
            const std::uint32_t now = sim.tickCount();
            elapsed += now - before;
            before = now;
        };

        // Monitoring until the game is located, then automatic play.
        while (!screen.Locate() && elapsed < stuckMs) {
            sim.advance(500);
            game.handleInput();
            advanceClock();
        }
        host.onActions = [&](const std::string& actions) {
            ++ticks;
            lastActions = actions;
            if (!screen.IsLocated()) {
                ++notLocated;
                ++notLocatedOn[static_cast<std::size_t>(game.counters().screen)];
            }
        };
        host.onEngineWait = [&] { ++engineWaits; };
        host.toggleAutoPlay();

        while (elapsed < simulatedMs && host.autoPlayOn()) {
            const std::int64_t ticksBefore = ticks;
            if (!host.runNextTimer(tick))
                break;
            game.handleInput();
            advanceClock();
            // The checks below run once per step, after its clicks.
            if (ticks == ticksBefore)
                continue;

            const soak::GameCounters& c = game.counters();
            const std::int64_t progress = c.screenChanges + c.spins;
            if (progress != lastProgress) {
                lastProgress = progress;
                lastProgressAt = elapsed;
            } else if (elapsed - lastProgressAt >= (game.onlyRefillLeft() ? RefillWaitMs + stuckMs
                                                                          : stuckMs)) {
                std::printf("STUCK: no screen change and no spin for %d simulated minutes at "
                            "%.2f h; screen %d, coins %lld, bet %d, last action string %s\n",
                            o.stuckMinutes, static_cast<double>(elapsed) / 3.6e6, c.screen,
                            static_cast<long long>(c.coins), game.bet(), lastActions.c_str());
                status = 1;
                break;
            }
            if (elapsed >= nextReload) {
                ++reloads;
                // Five reloads apart, more than the program's 4 h 90 s between refill visits.
                const bool broke = reloads % 5 == 0;
                game.reload(o.seed + reloads, broke ? BrokeCoins : 10000, broke);
                nextReload += reloadMs;
            }
            if (elapsed >= nextSample) {
                samples.push_back({static_cast<double>(elapsed) / 3.6e6, residentKb(),
                                   heapInUseKb(), openDescriptors()});
                nextSample += sampleMs;
            }
        }

        const bool stillPlaying = host.autoPlayOn();
        const double realSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - realStart).count();
        const soak::GameCounters& c = game.counters();
        std::printf("simulated %.2f h of automatic play in %.1f s of real time\n",
                    static_cast<double>(elapsed) / 3.6e6, realSeconds);
        std::printf("ticks %lld (game not located on %lld), engine waits %lld, clicks that "
                    "counted %lld\n",
                    static_cast<long long>(ticks), static_cast<long long>(notLocated),
                    static_cast<long long>(engineWaits), static_cast<long long>(c.clicks));
        std::printf("game not located, per screen showing:");
        for (int s = 1; s <= 10; ++s)
            std::printf(" %d:%lld", s, static_cast<long long>(notLocatedOn[static_cast<std::size_t>(s)]));
        std::printf("\npage reloads %u\n", reloads);
        std::printf("spins %lld, bonuses %lld, refills %lld, rank %d, coins %lld, tokens %lld\n",
                    static_cast<long long>(c.spins), static_cast<long long>(c.bonuses),
                    static_cast<long long>(c.refills), c.rank, static_cast<long long>(c.coins),
                    static_cast<long long>(c.tokens));
        if (!stillPlaying && status == 0) {
            const bool finishedGame = SpotOffered(lastActions, GreenButtonSpot) ||
                                      SpotOffered(lastActions, PlayAgainSpot);
            std::printf("automatic play ended at %.2f h on screen %d, last action string %s%s\n",
                        static_cast<double>(elapsed) / 3.6e6, game.counters().screen,
                        lastActions.c_str(), finishedGame ? " (a finished game)" : "");
            if (o.alwaysPlayAgain || !finishedGame) {
                std::printf("FAILED: automatic play ended on its own\n");
                status = 1;
            }
        }
        std::printf("screens reached:");
        bool everyScreen = true;
        for (int s = 1; s <= 10; ++s) {
            std::printf(" %d:%lld", s, static_cast<long long>(c.visits[static_cast<std::size_t>(s)]));
            everyScreen &= c.visits[static_cast<std::size_t>(s)] > 0;
        }
        std::printf("\n");
        // A run that ends at the first finished game does not get round every screen.
        if (!everyScreen && status == 0 && stillPlaying) {
            std::printf("FAILED: a screen of the game was never reached\n");
            status = 1;
        }
        std::printf("%-10s %-12s %-14s %s\n", "hours", "rss-kb", "heap-in-use-kb", "open-fds");
        for (const Sample& s : samples)
            std::printf("%-10.2f %-12ld %-14ld %d\n", s.hours, s.rssKb, s.heapKb, s.fds);
        // The allocator gives pages back and takes them again as the screens come and go, so the
        // resident memory swings by a few megabytes from sample to sample. Growth is the highest
        // figure of the second half of the run above the highest of the first half.
        if (samples.size() >= 2) {
            const std::size_t half = samples.size() / 2;
            Sample early{0, 0, 0, 0}, late{0, 0, 0, 0};
            for (std::size_t i = 0; i < samples.size(); ++i) {
                Sample& into = i < half ? early : late;
                into.rssKb = std::max(into.rssKb, samples[i].rssKb);
                into.heapKb = std::max(into.heapKb, samples[i].heapKb);
                into.fds = std::max(into.fds, samples[i].fds);
            }
            std::printf("highest in the first half / second half: rss-kb %ld / %ld (growth %ld, "
                        "allowed %ld), heap-in-use-kb %ld / %ld, open-fds %d / %d\n",
                        early.rssKb, late.rssKb, late.rssKb - early.rssKb, o.rssGrowthKb,
                        early.heapKb, late.heapKb, early.fds, late.fds);
            if (late.rssKb - early.rssKb > o.rssGrowthKb ||
                late.heapKb - early.heapKb > o.rssGrowthKb) {
                std::printf("FAILED: memory grew\n");
                status = 1;
            }
            if (late.fds > early.fds) {
                std::printf("FAILED: open file descriptors grew\n");
                status = 1;
            }
        }
        setAutoPlayOn(false);
    }
    sim.setSleepHook({});
    setDesktop(nullptr);
    std::printf("%s\n", status == 0 ? "soak passed" : "soak failed");
    return status;
}
