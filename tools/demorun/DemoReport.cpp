#include "tools/demorun/DemoReport.h"

#include "tools/artgen/Draw.h"
#include "tools/artgen/StrokeFont.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace spw::demo {

namespace {

// "key N" after the separator; false when the part is not that key with a whole number.
bool readField(const std::string& part, const char* key, long long& value) {
    std::istringstream in(part);
    std::string word;
    std::string rest;
    if (!(in >> word) || word != key || !(in >> value))
        return false;
    return !(in >> rest);
}

// The sample nearest the moment, if one lies within a few seconds of it.
const ProcessSample* sampleAt(const std::vector<ProcessSample>& samples, double seconds) {
    const ProcessSample* best = nullptr;
    for (const ProcessSample& s : samples)
        if (best == nullptr || std::fabs(s.seconds - seconds) < std::fabs(best->seconds - seconds))
            best = &s;
    if (best == nullptr || std::fabs(best->seconds - seconds) > 5)
        return nullptr;
    return best;
}

std::optional<double> cpuPercent(const std::vector<ProcessSample>& samples, double from,
                                 double to) {
    const ProcessSample* a = sampleAt(samples, from);
    const ProcessSample* b = sampleAt(samples, to);
    if (a == nullptr || b == nullptr || b->seconds - a->seconds < 1)
        return std::nullopt;
    return (b->cpuSeconds - a->cpuSeconds) / (b->seconds - a->seconds) * 100;
}

// The last state seen at or before the moment, else the first one seen after it.
const GameState* stateAt(const std::vector<StateSample>& states, double seconds) {
    const GameState* found = nullptr;
    for (const StateSample& s : states) {
        if (s.seconds <= seconds || found == nullptr)
            found = &s.state;
        if (s.seconds > seconds)
            break;
    }
    return found;
}

template <class T> void addOnce(std::vector<T>& list, T value) {
    if (std::find(list.begin(), list.end(), value) == list.end())
        list.push_back(value);
}

std::string fixed1(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// --- the picture ---------------------------------------------------------------------------------

constexpr int Width = 1280;
constexpr int Height = 560;
constexpr int PlotLeft = 110;
constexpr int PlotRight = Width - 30;
constexpr Pixel Background = makePixel(250, 250, 247);
constexpr Pixel Ink = makePixel(40, 44, 52);
constexpr Pixel Faint = makePixel(150, 154, 160);
constexpr Pixel Grid = makePixel(226, 228, 230);
constexpr Pixel CoinLine = makePixel(200, 140, 0);
constexpr Pixel SpinTick = makePixel(30, 120, 60);
constexpr Pixel ClickTick = makePixel(90, 110, 150);
constexpr Pixel StrayClick = makePixel(220, 30, 30);
constexpr Pixel Monitoring = makePixel(215, 218, 222);

struct ScreenLook {
    int screen;
    const char* name;
    Pixel colour;
};
constexpr ScreenLook ScreenLooks[] = {
    {9, "DOOR", makePixel(176, 52, 52)},        {1, "WELCOME", makePixel(60, 110, 200)},
    {7, "MACHINE", makePixel(46, 160, 90)},     {4, "CHESTS", makePixel(140, 90, 40)},
    {5, "TICKETS", makePixel(150, 150, 160)},   {6, "GEMS", makePixel(90, 190, 220)},
    {2, "TREASURE", makePixel(120, 70, 170)},   {3, "REFILL", makePixel(230, 190, 40)},
    {8, "PLAY AGAIN", makePixel(240, 130, 40)}, {10, "RANK", makePixel(200, 90, 160)},
};

Pixel screenColour(int screen) {
    for (const ScreenLook& look : ScreenLooks)
        if (look.screen == screen)
            return look.colour;
    return Faint;
}

void text(Image& image, const std::string& words, double x, double y, Pixel colour,
          double capHeight = 9) {
    art::TextStyle style;
    style.capHeight = capHeight;
    style.weight = capHeight >= 12 ? 2.0 : 1.5;
    style.tracking = 0.6;
    art::fill(image, art::textShape(words, x, y, style), art::solid(colour));
}

double textWidth(const std::string& words, double capHeight = 9) {
    art::TextStyle style;
    style.capHeight = capHeight;
    style.weight = capHeight >= 12 ? 2.0 : 1.5;
    style.tracking = 0.6;
    return art::textWidth(words, style);
}

void box(Image& image, int left, int top, int right, int bottom, Pixel colour) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, image.width() - 1);
    bottom = std::min(bottom, image.height() - 1);
    if (left <= right && top <= bottom)
        art::fillRect(image, {left, top, right, bottom}, colour);
}

void line(Image& image, double x0, double y0, double x1, double y1, Pixel colour, double width) {
    art::fill(image, art::stroke({{x0, y0}, {x1, y1}}, width), art::solid(colour), 2);
}

std::string signedNumber(long long value) {
    return value > 0 ? std::string("+").append(std::to_string(value)) : std::to_string(value);
}

} // namespace

std::optional<GameState> parseGameTitle(const std::string& title) {
    static const std::string prefix = "Demo Slots | ";
    if (title.rfind(prefix, 0) != 0)
        return std::nullopt;
    std::vector<std::string> parts;
    std::size_t from = prefix.size();
    while (true) {
        const std::size_t bar = title.find(" | ", from);
        parts.push_back(title.substr(from, bar == std::string::npos ? bar : bar - from));
        if (bar == std::string::npos)
            break;
        from = bar + 3;
    }
    if (parts.size() != 5)
        return std::nullopt;
    // The browser appends its own name to the last part: " - Chromium", or after an em dash
    // " \u2014 Mozilla Firefox".
    std::string& last = parts.back();
    for (const char* dash : {" - ", " \xe2\x80\x94 "})
        if (const std::size_t at = last.find(dash); at != std::string::npos)
            last.erase(at);
    long long screen = 0, bet = 0;
    GameState state;
    if (!readField(parts[0], "screen", screen) || !readField(parts[1], "coins", state.coins) ||
        !readField(parts[2], "bet", bet) || !readField(parts[3], "tokens", state.tokens) ||
        !readField(parts[4], "spins", state.spins))
        return std::nullopt;
    if (screen < 1 || screen > 10 || bet < 0 || bet > 1000000)
        return std::nullopt;
    state.screen = static_cast<int>(screen);
    state.bet = static_cast<int>(bet);
    return state;
}

std::string clockText(double seconds) {
    const long total = std::lround(std::max(seconds, 0.0));
    char out[32];
    std::snprintf(out, sizeof out, "%ld:%02ld", total / 60, total % 60);
    return out;
}

Size hiddenGameArea(const Rect& inside, Point pageOffset, Size screen) {
    const int left = inside.left + pageOffset.x, top = inside.top + pageOffset.y;
    const int right = left + GameAreaSize.width, bottom = top + GameAreaSize.height;
    const int seenWidth =
        std::min({right, inside.right, screen.width}) - std::max({left, inside.left, 0});
    const int seenHeight =
        std::min({bottom, inside.bottom, screen.height}) - std::max({top, inside.top, 0});
    return {GameAreaSize.width - std::clamp(seenWidth, 0, GameAreaSize.width),
            GameAreaSize.height - std::clamp(seenHeight, 0, GameAreaSize.height)};
}

int countRefusedClicks(std::istream& programLog) {
    int count = 0;
    for (std::string line; std::getline(programLog, line);)
        if (line.starts_with("spinwright: click refused"))
            ++count;
    return count;
}

Summary summarise(const RunRecord& run) {
    Summary s;
    if (const GameState* start = stateAt(run.states, run.playStart)) {
        s.coinsStart = start->coins;
        s.coinsEnd = run.states.back().state.coins;
        s.spins = run.states.back().state.spins - start->spins;
    }
    for (const StateSample& sample : run.states) {
        addOnce(s.screens, sample.state.screen);
        addOnce(s.betLevels, sample.state.bet);
        if (s.screens.size() == 10 && !s.allScreensSeconds)
            s.allScreensSeconds = std::max(sample.seconds - run.playStart, 0.0);
    }
    for (const ClickEvent& click : run.clicks) {
        if (click.own)
            continue;
        ++s.clicks;
        if (click.outside)
            ++s.clicksOutside;
    }
    s.cpuMonitoringPercent = cpuPercent(run.process, run.monitorStart, run.playStart);
    s.cpuPlayingPercent = cpuPercent(run.process, run.playStart, run.end);
    // Half a second of slack: the last sample is taken as the run stops.
    const double played = run.end - run.playStart;
    if (played >= 59.5)
        if (const ProcessSample* p = sampleAt(run.process, run.playStart + 60))
            s.rssKbAt1Min = p->rssKb;
    if (played >= 599.5)
        if (const ProcessSample* p = sampleAt(run.process, run.playStart + 600))
            s.rssKbAt10Min = p->rssKb;
    for (const ProcessSample& p : run.process)
        s.rssKbMax = std::max(s.rssKbMax.value_or(0), p.rssKb);
    if (run.pageOffset && run.browserStart)
        s.gameHiddenStart = hiddenGameArea(*run.browserStart, *run.pageOffset, run.screen);
    if (run.pageOffset && run.browserEnd)
        s.gameHiddenEnd = hiddenGameArea(*run.browserEnd, *run.pageOffset, run.screen);
    return s;
}

std::string summaryText(const RunRecord& run, const Summary& s) {
    std::ostringstream out;
    auto list = [](const std::vector<int>& values) {
        std::string text;
        for (int v : values)
            text += (text.empty() ? "" : ", ") + std::to_string(v);
        return text.empty() ? std::string("none") : text;
    };
    out << "Spinwright demo run\n";
    out << "started: " << run.started << "\n";
    out << "monitoring-seconds: " << fixed1(run.playStart - run.monitorStart) << "\n";
    out << "playing-seconds: " << fixed1(run.end - run.playStart) << "\n";
    if (run.playSpeed > 0)
        out << "play-speed: " << run.playSpeed << "\n";
    out << "spins: " << s.spins << "\n";
    if (s.coinsStart && s.coinsEnd) {
        out << "coins-start: " << *s.coinsStart << "\n";
        out << "coins-end: " << *s.coinsEnd << "\n";
        out << "coins-won-or-lost: " << signedNumber(*s.coinsEnd - *s.coinsStart) << "\n";
    }
    out << "bet-levels: " << list(s.betLevels) << "\n";
    out << "screens-seen: " << list(s.screens) << "\n";
    if (s.allScreensSeconds)
        out << "all-screens-seen-after-seconds: " << fixed1(*s.allScreensSeconds) << "\n";
    out << "clicks: " << s.clicks << "\n";
    out << "clicks-outside-game: " << s.clicksOutside << "\n";
    if (run.refusedClicks)
        out << "clicks-refused-by-guard: " << *run.refusedClicks << "\n";
    if (s.cpuMonitoringPercent)
        out << "cpu-monitoring-percent: " << fixed1(*s.cpuMonitoringPercent) << "\n";
    if (s.cpuPlayingPercent)
        out << "cpu-playing-percent: " << fixed1(*s.cpuPlayingPercent) << "\n";
    if (s.rssKbAt1Min)
        out << "rss-kb-at-1-min: " << *s.rssKbAt1Min << "\n";
    if (s.rssKbAt10Min)
        out << "rss-kb-at-10-min: " << *s.rssKbAt10Min << "\n";
    if (s.rssKbMax)
        out << "rss-kb-max: " << *s.rssKbMax << "\n";
    auto window = [](const Rect& r) {
        return std::to_string(r.width()) + "x" + std::to_string(r.height()) + " at (" +
               std::to_string(r.left) + ", " + std::to_string(r.top) + ")";
    };
    auto hidden = [](const Size& h) {
        return std::to_string(h.width) + " columns, " + std::to_string(h.height) + " rows";
    };
    if (run.pageOffset)
        out << "page-origin-in-browser: " << run.pageOffset->x << ", " << run.pageOffset->y << "\n";
    if (run.browserStart)
        out << "browser-inside-start: " << window(*run.browserStart) << "\n";
    if (run.browserEnd)
        out << "browser-inside-end: " << window(*run.browserEnd) << "\n";
    if (s.gameHiddenStart)
        out << "game-area-hidden-start: " << hidden(*s.gameHiddenStart) << "\n";
    if (s.gameHiddenEnd)
        out << "game-area-hidden-end: " << hidden(*s.gameHiddenEnd) << "\n";
    out << "screenshots: " << run.screenshots << "\n";
    if (s.clicksOutside > 0) {
        out << "\nClicks outside the game:\n";
        for (const ClickEvent& c : run.clicks)
            if (c.outside)
                out << "  at " << clockText(c.seconds) << ": (" << c.point.x << ", " << c.point.y
                    << ") button " << c.button << " on " << c.where << "\n";
    }
    if (!run.problems.empty()) {
        out << "\nProblems:\n";
        for (const std::string& p : run.problems)
            out << "  " << p << "\n";
    }
    return out.str();
}

Image drawTimeline(const RunRecord& run, const Summary& s) {
    Image image = Image::trueColour(Width, Height, Background);
    const double t0 = run.monitorStart;
    const double t1 = std::max(run.end, t0 + 1);
    auto xOf = [&](double seconds) {
        return PlotLeft + (std::clamp(seconds, t0, t1) - t0) / (t1 - t0) * (PlotRight - PlotLeft);
    };

    // The headline.
    std::string headline = "SPINWRIGHT DEMO RUN   " + clockText(run.end - run.playStart) +
                           " OF AUTOPLAY   " + std::to_string(s.spins) + " SPINS";
    if (s.coinsStart && s.coinsEnd)
        headline += "   COINS " + std::to_string(*s.coinsStart) + " TO " +
                    std::to_string(*s.coinsEnd) + " (" + signedNumber(*s.coinsEnd - *s.coinsStart) +
                    ")";
    text(image, headline, 20, 16, Ink, 14);
    text(image,
         std::to_string(s.clicks) + " CLICKS   " + std::to_string(s.clicksOutside) +
             " OUTSIDE THE GAME",
         20, 44, s.clicksOutside == 0 ? SpinTick : StrayClick, 11);

    // Rows: screens, coins, spins, clicks; the monitoring period shaded behind all of them.
    const int bandTop = 80, bandBottom = 124;
    const int coinTop = 150, coinBottom = 400;
    const int spinTop = 414, spinBottom = 430;
    const int clickTop = 440, clickBottom = 456;
    box(image, static_cast<int>(xOf(t0)), bandTop - 6, static_cast<int>(xOf(run.playStart)),
        clickBottom + 4, Monitoring);
    if (xOf(run.playStart) - xOf(t0) > 70)
        text(image, "MONITORING", xOf(t0) + 4, coinTop + 4, Faint, 8);
    text(image, "SCREEN", 20, bandTop + 16, Ink);
    text(image, "COINS", 20, (coinTop + coinBottom) / 2 - 5, Ink);
    text(image, "SPINS", 20, spinTop + 2, Ink);
    text(image, "CLICKS", 20, clickTop + 2, Ink);

    // Time axis, from the start of monitoring: a grid line and a label every 10 s, 30 s, minute
    // or five minutes, as the run's length asks.
    const double span = t1 - t0;
    const double step = span <= 90 ? 10 : span <= 300 ? 30 : span <= 900 ? 60 : 300;
    for (double t = 0; t <= span + 0.01; t += step) {
        const int x = static_cast<int>(xOf(t0 + t));
        box(image, x, coinTop, x, coinBottom, Grid);
        const std::string label = clockText(t);
        text(image, label, x - textWidth(label) / 2, clickBottom + 12, Faint);
    }

    // Screens as coloured bands, one stretch per visit, labelled where it is wide enough.
    for (std::size_t i = 0; i < run.states.size();) {
        std::size_t next = i + 1;
        while (next < run.states.size() &&
               run.states[next].state.screen == run.states[i].state.screen)
            ++next;
        const double from = std::max(run.states[i].seconds, t0);
        const double to = next < run.states.size() ? run.states[next].seconds : run.end;
        const int screen = run.states[i].state.screen;
        i = next;
        if (to <= from)
            continue;
        const int left = static_cast<int>(xOf(from));
        const int right = std::max(left, static_cast<int>(xOf(to)) - 1);
        box(image, left, bandTop, right, bandBottom, screenColour(screen));
        const std::string label = std::to_string(screen);
        if (right - left > textWidth(label) + 6)
            text(image, label, (left + right) / 2.0 - textWidth(label) / 2,
                 (bandTop + bandBottom) / 2.0 - 6, makePixel(255, 255, 255));
    }

    // Coins as a step line between the lowest and highest balance seen.
    if (!run.states.empty()) {
        long long low = run.states.front().state.coins, high = low;
        for (const StateSample& st : run.states) {
            low = std::min(low, st.state.coins);
            high = std::max(high, st.state.coins);
        }
        if (high == low)
            ++high;
        auto yOf = [&](long long coins) {
            return coinBottom - 8 -
                   static_cast<double>(coins - low) / static_cast<double>(high - low) *
                       (coinBottom - coinTop - 16);
        };
        box(image, PlotLeft - 4, static_cast<int>(yOf(high)), PlotLeft - 1,
            static_cast<int>(yOf(high)), Faint);
        box(image, PlotLeft - 4, static_cast<int>(yOf(low)), PlotLeft - 1,
            static_cast<int>(yOf(low)), Faint);
        text(image, std::to_string(high), PlotLeft - 8 - textWidth(std::to_string(high)),
             yOf(high) - 5, Faint);
        text(image, std::to_string(low), PlotLeft - 8 - textWidth(std::to_string(low)),
             yOf(low) - 5, Faint);
        double x = xOf(run.states.front().seconds);
        double y = yOf(run.states.front().state.coins);
        for (std::size_t i = 1; i < run.states.size(); ++i) {
            if (run.states[i].state.coins == run.states[i - 1].state.coins)
                continue;
            const double nx = xOf(run.states[i].seconds);
            const double ny = yOf(run.states[i].state.coins);
            line(image, x, y, nx, y, CoinLine, 2.2);
            line(image, nx, y, nx, ny, CoinLine, 2.2);
            x = nx;
            y = ny;
        }
        line(image, x, y, xOf(run.end), y, CoinLine, 2.2);
    }

    // A tick for every spin and every click.
    for (std::size_t i = 1; i < run.states.size(); ++i)
        if (run.states[i].state.spins > run.states[i - 1].state.spins) {
            const int x = static_cast<int>(xOf(run.states[i].seconds));
            box(image, x, spinTop, x + 1, spinBottom, SpinTick);
        }
    for (const ClickEvent& c : run.clicks) {
        const int x = static_cast<int>(xOf(c.seconds));
        box(image, x, clickTop, x, clickBottom, c.own ? Ink : ClickTick);
    }
    // Stray clicks on top, wider, so that one among hundreds is seen.
    for (const ClickEvent& c : run.clicks)
        if (c.outside) {
            const int x = static_cast<int>(xOf(c.seconds));
            box(image, x - 2, clickTop - 4, x + 2, clickBottom + 4, StrayClick);
        }

    // The legend: the screens this run saw.
    double lx = PlotLeft;
    const int ly = Height - 40;
    text(image, "SCREENS", 20, ly + 2, Ink);
    for (const ScreenLook& look : ScreenLooks) {
        if (std::find(s.screens.begin(), s.screens.end(), look.screen) == s.screens.end())
            continue;
        box(image, static_cast<int>(lx), ly, static_cast<int>(lx) + 14, ly + 14, look.colour);
        const std::string label = std::to_string(look.screen) + " " + look.name;
        text(image, label, lx + 20, ly + 2, Ink);
        lx += 20 + textWidth(label) + 24;
    }
    return image;
}

} // namespace spw::demo
