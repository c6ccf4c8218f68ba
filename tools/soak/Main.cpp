// spinwright-soak: many hours of automatic play on the simulated desktop, in minutes of real time.
// The program's own game screen and move engine play the demo game (SimGame) as the main window's
// automatic-play tick does: one step, the engine's answer, the wait for its worker, the clicks,
// then the pause of the play speed. The desktop's clock is manual, so the pauses cost nothing.
// Along the way it samples the process's resident memory and open file descriptors; it fails when
// either grows, when the game makes no progress (no screen change and no spin) for too long, or
// when a screen of the game was never reached.
//
//   spinwright-soak [--hours H] [--seed N] [--coins C] [--stuck-minutes M] [--sample-minutes M]
//                   [--reload-minutes M] [--rss-growth-kb K]
//
// Every --reload-minutes the page is loaded afresh, as a player's reload would: back to the door
// with a new seed, every other time with the coins run out and the free refill due, so that every
// screen keeps coming back over the hours.

#include "locate/GameScreen.h"
#include "platform/sim/SimDesktop.h"
#include "play/Engine.h"
#include "play/Modes.h"
#include "play/PlayStateMachine.h"
#include "settings/Settings.h"
#include "tools/soak/SimGame.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace spw;

struct Options {
    double hours = 24;
    std::uint32_t seed = 1;
    int coins = 10000;
    int stuckMinutes = 10;
    int sampleMinutes = 60;
    int reloadMinutes = 60;
    long rssGrowthKb = 2048;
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
        else if (a == "--coins")
            o.coins = static_cast<int>(number);
        else if (a == "--stuck-minutes" && number >= 1)
            o.stuckMinutes = static_cast<int>(number);
        else if (a == "--sample-minutes" && number >= 1)
            o.sampleMinutes = static_cast<int>(number);
        else if (a == "--reload-minutes" && number >= 1)
            o.reloadMinutes = static_cast<int>(number);
        else if (a == "--rss-growth-kb")
            o.rssGrowthKb = static_cast<long>(number);
        else
            return false;
    }
    return o.hours > 0;
}

bool chosenPointSet(const ChosenPoints& points) {
    return points.point0.x > -1 && points.point0.y > -1;
}

struct Sample {
    double hours;
    long rssKb;
    int fds;
};

} // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: spinwright-soak [--hours H] [--seed N] [--coins C] "
                     "[--stuck-minutes M] [--sample-minutes M] [--reload-minutes M] "
                     "[--rss-growth-kb K]\n");
        return 2;
    }
    const auto realStart = std::chrono::steady_clock::now();

    SimDesktop sim({1920, 1080});
    setDesktop(&sim);
    // The rank picture stays in memory: a soak must not write into the user's settings folder.
    setRankImageFile("");
    settings() = defaultSettings();
    settings().alwaysPlayAgain = true;
    settings().playTime = 6;
    const std::uint32_t playPeriod = static_cast<std::uint32_t>(settings().playSpeed) * 301u;

    soak::SimGame game(sim, o.seed, o.coins);
    // The game answers the clicks as they happen, while the program paces them.
    sim.setSleepHook([&](std::uint32_t) { game.handleInput(); });

    int status = 0;
    {
        Engine engine;
        GameScreen screen;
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
        setAutoPlayOn(true);
        sim.advance(500);
        advanceClock();

        while (elapsed < simulatedMs) {
            ++ticks;
            const std::string actions = screen.Step();
            lastActions = actions;
            if (!screen.IsLocated()) {
                ++notLocated;
                ++notLocatedOn[static_cast<std::size_t>(game.counters().screen)];
            }
            const ActionList answer = engine.nextMove(actions);
            if (engineBusy()) {
                ++engineWaits;
                while (engineBusy()) {
                    std::this_thread::sleep_for(std::chrono::microseconds(50));
                    sim.advance(20);
                }
                screen.Step();
                if (chosenPointSet(chosenPoints()))
                    screen.PlayActions({ACTION_CHOSEN_POINTS});
            } else {
                screen.PlayActions(answer);
            }
            game.handleInput();
            sim.advance(playPeriod);
            advanceClock();

            const soak::GameCounters& c = game.counters();
            const std::int64_t progress = c.screenChanges + c.spins;
            if (progress != lastProgress) {
                lastProgress = progress;
                lastProgressAt = elapsed;
            } else if (elapsed - lastProgressAt >= stuckMs) {
                std::printf("STUCK: no screen change and no spin for %d simulated minutes at "
                            "%.2f h; screen %d, coins %lld, bet %d, last action string %s\n",
                            o.stuckMinutes, static_cast<double>(elapsed) / 3.6e6, c.screen,
                            static_cast<long long>(c.coins), game.bet(), lastActions.c_str());
                status = 1;
                break;
            }
            if (elapsed >= nextReload) {
                ++reloads;
                const bool broke = reloads % 2 == 1;
                game.reload(o.seed + reloads, broke ? 50 : 10000, broke);
                nextReload += reloadMs;
            }
            if (elapsed >= nextSample) {
                samples.push_back({static_cast<double>(elapsed) / 3.6e6, residentKb(),
                                   openDescriptors()});
                nextSample += sampleMs;
            }
        }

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
        std::printf("screens reached:");
        bool everyScreen = true;
        for (int s = 1; s <= 10; ++s) {
            std::printf(" %d:%lld", s, static_cast<long long>(c.visits[static_cast<std::size_t>(s)]));
            everyScreen &= c.visits[static_cast<std::size_t>(s)] > 0;
        }
        std::printf("\n");
        if (!everyScreen && status == 0) {
            std::printf("FAILED: a screen of the game was never reached\n");
            status = 1;
        }
        std::printf("%-10s %-12s %s\n", "hours", "rss-kb", "open-fds");
        for (const Sample& s : samples)
            std::printf("%-10.2f %-12ld %d\n", s.hours, s.rssKb, s.fds);
        // The first sample is the baseline: by then every picture of the game has been drawn and
        // every cache filled once.
        if (samples.size() >= 2) {
            const Sample& first = samples.front();
            long highest = first.rssKb;
            int mostFds = first.fds;
            for (const Sample& s : samples) {
                highest = std::max(highest, s.rssKb);
                mostFds = std::max(mostFds, s.fds);
            }
            std::printf("rss-kb first sample %ld, last %ld, highest %ld (growth %ld, allowed %ld)\n",
                        first.rssKb, samples.back().rssKb, highest, highest - first.rssKb,
                        o.rssGrowthKb);
            std::printf("open-fds first sample %d, highest %d\n", first.fds, mostFds);
            if (highest - first.rssKb > o.rssGrowthKb) {
                std::printf("FAILED: resident memory grew\n");
                status = 1;
            }
            if (mostFds > first.fds) {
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
