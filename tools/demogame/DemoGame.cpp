#include "tools/demogame/DemoGame.h"

#include "tools/artgen/GameLayout.h"

#include <algorithm>
#include <array>

namespace spw::demogame {

namespace {

constexpr std::array<int, 12> Bets = {100,  200,  300,  400,  500,  800,
                                      1100, 1400, 1700, 2000, 2500, 3000};
constexpr int LowestStake = 1; // the index of 200, where the lower-stakes marker takes the bet
constexpr int Refill = 5000;
const char* const ReelKinds[] = {"cherry", "bell", "seven", "bar", "star", "chest"};
constexpr Rect HomeHit{812, 30, 834, 52};

int symbolValue(const std::string& kind) {
    static const std::map<std::string, int> values = {{"ticket", 250}, {"stub", 100},
                                                      {"gem", 300},    {"pearl", 400},
                                                      {"ball", 150},   {"crown", 600}};
    const auto it = values.find(kind);
    return it == values.end() ? 100 : it->second;
}

} // namespace

double PageRandom::next() {
    m_state += 0x6d2b79f5u;
    std::uint32_t t = m_state;
    t = (t ^ (t >> 15)) * (t | 1u);
    t ^= t + (t ^ (t >> 7)) * (t | 61u);
    return static_cast<double>(t ^ (t >> 14)) / 4294967296.0;
}

DemoGame::DemoGame(std::uint32_t seed, int coins, bool refillDue)
    : m_random(seed), m_refillDue(refillDue) {
    m_counters.coins = coins;
    spinReels();
    m_counters.visits[9] = 1;
    warmUp();
}

void DemoGame::warmUp() {
    // Every picture the page can show is drawn once now, so the pictures the drawing keeps are all
    // there before anyone measures the process's memory.
    for (const art::Screen& s : art::screens()) {
        art::renderBackdrop(s);
        for (const art::Element& e : s.elements)
            for (const art::Look& l : e.looks)
                art::renderElement(s, e, l);
        for (const art::SymbolSlots& set : s.slots)
            for (const art::SymbolKind& kind : set.kinds)
                m_symbolPictures.emplace(std::to_string(s.id) + "/" + set.name + "/" + kind.name,
                                         art::renderSymbol(set, kind));
    }
}

void DemoGame::reload(std::uint32_t seed, int coins, bool refillDue) {
    m_random = PageRandom(seed);
    m_counters.coins = coins;
    m_betIndex = 2;
    m_free = 0;
    m_refillDue = refillDue;
    m_win = 0;
    m_rankUp = false;
    m_lowDismissed = false;
    m_bucketFull = false;
    m_bonusWin = 0;
    m_symbols.clear();
    spinReels();
    go(9);
}

int DemoGame::bet() const {
    return Bets[static_cast<std::size_t>(m_betIndex)];
}

void DemoGame::spinReels() {
    m_reels.clear();
    for (int i = 0; i < 15; ++i)
        m_reels.emplace_back(ReelKinds[m_random.below(6)]);
}

void DemoGame::dealSymbols() {
    const art::SymbolSlots& set = art::screen(m_counters.screen).slots.at(0);
    std::vector<int> slots(set.centres.size());
    for (std::size_t i = 0; i < slots.size(); ++i)
        slots[i] = static_cast<int>(i);
    for (std::size_t i = slots.size() - 1; i > 0; --i)
        std::swap(slots[i],
                  slots[static_cast<std::size_t>(m_random.below(static_cast<int>(i) + 1))]);
    const std::size_t n = 5 + static_cast<std::size_t>(m_random.below(5));
    slots.resize(std::min(n, slots.size()));
    std::sort(slots.begin(), slots.end());
    m_symbols.clear();
    for (const int slot : slots)
        m_symbols.push_back(
            {slot,
             set.kinds[static_cast<std::size_t>(m_random.below(static_cast<int>(set.kinds.size())))]
                 .name});
}

bool DemoGame::onlyRefillLeft() const {
    return m_counters.screen == 7 && m_refillDue && !canSpin();
}

bool DemoGame::lowStakesShown() const {
    return m_free == 0 && !m_lowDismissed && m_betIndex > LowestStake &&
           m_counters.coins < 10LL * bet();
}

bool DemoGame::canSpin() const {
    return m_free > 0 || m_counters.coins >= bet();
}

std::map<std::string, std::string> DemoGame::looks() const {
    std::map<std::string, std::string> l;
    switch (m_counters.screen) {
    case 9:
        return {{"awning", m_refillDue ? "lit" : "plain"}, {"enter", "normal"}};
    case 1:
        return {{"play", "normal"}};
    case 7:
        l = {{"emblem", m_free > 0 ? "plate" : "swirl"},
             {"lamp", m_free > 0 ? "free" : "off"},
             {"plus", m_betIndex < static_cast<int>(Bets.size()) - 1 ? "normal" : "disabled"},
             {"minus", m_betIndex > 0 ? "normal" : "disabled"},
             {"spin", canSpin() ? "normal" : "disabled"}};
        if (m_refillDue)
            l["refill"] = "normal";
        if (lowStakesShown())
            l["lowstakes"] = "normal";
        return l;
    case 8:
        return {{"playagain", "normal"},
                {"lamp", m_bonusWin > 0 ? "bonus" : "off"},
                {"plus", "disabled"},
                {"minus", "disabled"},
                {"spin", "disabled"}};
    case 4:
        return {
            {"chest1", "normal"}, {"chest2", "normal"}, {"chest3", "normal"}, {"chest4", "normal"}};
    case 2:
        l = {{"orb", "normal"}};
        l[m_symbols.empty() ? "next" : "flag"] = "normal";
        return l;
    case 3:
        l = {{"swirl", "normal"}, {"bucket", m_bucketFull ? "full" : "empty"}};
        l[m_bucketFull ? "collect" : "fill"] = "normal";
        return l;
    case 10:
        return {{"ok", "normal"}, {m_rankUp ? "ribbon" : "player", "normal"}};
    default:
        return l;
    }
}

std::string DemoGame::hitAt(Point page) const {
    const art::Screen& s = art::screen(m_counters.screen);
    // The symbols' click areas lie over everything else, the last one on top.
    for (const art::SymbolSlots& set : s.slots) {
        if (!set.clickable)
            continue;
        for (std::size_t i = m_symbols.size(); i-- > 0;) {
            const art::SymbolKind& kind = art::symbolKind(set, m_symbols[i].kind);
            const Point at = art::symbolTopLeft(
                kind, set.centres.at(static_cast<std::size_t>(m_symbols[i].slot)));
            if (Rect{at.x, at.y, at.x + kind.size.width - 1, at.y + kind.size.height - 1}
                    .containsInclusive(page))
                return "symbol:" + std::to_string(i);
        }
    }
    if (HomeHit.containsInclusive(page))
        return "home";
    const auto shown = looks();
    for (auto e = s.elements.rbegin(); e != s.elements.rend(); ++e) {
        const auto look = shown.find(e->name);
        if (e->clickable() && look != shown.end() && look->second == "normal" &&
            e->hit.containsInclusive(page))
            return e->name;
    }
    return "";
}

bool DemoGame::pointerMoved(Point page) {
    const std::string target = hitAt(page);
    if (target == m_hovered)
        return false;
    m_hovered = target;
    return true;
}

bool DemoGame::leftButton(Point page, bool down) {
    const std::string target = hitAt(page);
    if (down) {
        m_pressedOn = target;
    } else {
        if (!target.empty() && target == m_pressedOn)
            click(target);
        m_pressedOn.clear();
    }
    return true;
}

void DemoGame::click(const std::string& target) {
    ++m_counters.clicks;
    if (target == "home")
        return go(9);
    if (target.rfind("symbol:", 0) == 0)
        return collectSymbol(static_cast<std::size_t>(std::stoi(target.substr(7))));
    switch (m_counters.screen) {
    case 9:
        if (target == "enter")
            go(1);
        break;
    case 1:
        if (target == "play")
            go(7);
        break;
    case 7:
        if (target == "refill")
            go(3);
        else if (target == "lowstakes") {
            m_betIndex = LowestStake;
            m_lowDismissed = true;
        } else if (target == "plus" && m_betIndex < static_cast<int>(Bets.size()) - 1)
            ++m_betIndex;
        else if (target == "minus" && m_betIndex > 0)
            --m_betIndex;
        else if (target == "spin")
            spin();
        break;
    case 8:
        if (target == "playagain")
            go(10);
        break;
    case 4:
        if (target.rfind("chest", 0) == 0)
            pick();
        break;
    case 2:
        if (target == "next")
            finishBonus();
        break;
    case 3:
        if (target == "fill")
            m_bucketFull = true;
        else if (target == "collect") {
            m_counters.coins += Refill;
            ++m_counters.refills;
            m_refillDue = false;
            m_lowDismissed = false;
            go(7);
        }
        break;
    case 10:
        if (target == "ok") {
            m_rankUp = false;
            m_win = 0;
            m_bonusWin = 0;
            go(7);
        }
        break;
    default:
        break;
    }
}

void DemoGame::go(int screen) {
    m_counters.screen = screen;
    ++m_counters.screenChanges;
    ++m_counters.visits[static_cast<std::size_t>(screen)];
    if (screen == 3)
        m_bucketFull = false;
    if (screen == 2 || screen == 5 || screen == 6)
        dealSymbols();
    m_hovered.clear();
    m_pressedOn.clear();
}

void DemoGame::spin() {
    if (!canSpin())
        return;
    if (m_free > 0)
        --m_free;
    else
        m_counters.coins -= bet();
    ++m_counters.spins;
    m_lowDismissed = false;
    m_bonusWin = 0;
    spinReels();
    const double r = m_random.next();
    m_win = 0;
    if (r < 0.1) {
        for (std::size_t i = 5; i < 10; i += 2)
            m_reels[i] = "chest";
        return go(4);
    }
    if (r < 0.18) {
        m_free += 5;
        for (std::size_t i = 5; i < 10; i += 2)
            m_reels[i] = "star";
    } else if (r < 0.5) {
        static constexpr int Times[] = {2, 3, 5, 10};
        m_win = static_cast<std::int64_t>(bet()) * Times[m_random.below(4)];
        m_counters.coins += m_win;
        m_reels[6] = m_reels[7] = m_reels[8];
    }
    if (m_free == 0 && m_counters.coins < Bets[0])
        m_refillDue = true;
}

void DemoGame::pick() {
    m_bonusWin = 0;
    static constexpr int Screens[] = {5, 6, 2};
    go(Screens[m_random.below(3)]);
}

void DemoGame::collectSymbol(std::size_t index) {
    if (index >= m_symbols.size())
        return;
    const int amount = symbolValue(m_symbols[index].kind);
    m_symbols.erase(m_symbols.begin() + static_cast<std::ptrdiff_t>(index));
    m_counters.coins += amount;
    m_bonusWin += amount;
    ++m_counters.tokens;
    if (m_symbols.empty() && m_counters.screen != 2)
        finishBonus();
}

void DemoGame::finishBonus() {
    m_win = m_bonusWin;
    ++m_counters.rank;
    ++m_counters.bonuses;
    m_rankUp = true;
    go(8);
}

Image DemoGame::picture() {
    const art::Screen& s = art::screen(m_counters.screen);
    art::SceneState state;
    state.looks = looks();
    // The page shows a button's hover look while the pointer is over it.
    if (const auto it = state.looks.find(m_hovered);
        it != state.looks.end() && it->second == "normal") {
        const art::Element& e = s.element(m_hovered);
        const bool pressed = m_pressedOn == m_hovered;
        for (const art::Look& l : e.looks)
            if (l.name == (pressed ? "pressed" : "hover"))
                it->second = l.name;
    }
    const int screen = m_counters.screen;
    if (screen == 7 || screen == 8) {
        state.texts = {{"coins", std::to_string(m_counters.coins)},
                       {"bet", std::to_string(bet())},
                       {"win", std::to_string(m_win)},
                       {"tokens", std::to_string(m_counters.tokens)}};
    } else if (screen == 10) {
        state.texts[m_rankUp ? "rankB" : "rankA"] = "Rank " + std::to_string(m_counters.rank);
    }
    for (const art::SymbolSlots& set : s.slots) {
        if (set.name == "reels") {
            for (std::size_t i = 0; i < m_reels.size() && i < set.centres.size(); ++i)
                state.symbols.push_back({set.name, static_cast<int>(i), m_reels[i]});
        } else {
            for (const Symbol& sym : m_symbols)
                state.symbols.push_back({set.name, sym.slot, sym.kind});
        }
    }
    // The same composition as art::render, with the symbols' pictures kept: drawing them from
    // their shapes on every change would cost more than the program's whole step.
    Image page = art::renderBackdrop(s);
    const auto paste = [&page](const Image& sprite, Point at) {
        for (int y = 0; y < sprite.height(); ++y)
            for (int x = 0; x < sprite.width(); ++x)
                if (page.contains(at.x + x, at.y + y))
                    page.row(at.y + y)[at.x + x] = sprite.row(y)[x];
    };
    for (const art::Element& e : s.elements)
        if (const auto it = state.looks.find(e.name); it != state.looks.end())
            paste(art::renderElement(s, e, art::look(e, it->second)), {e.box.left, e.box.top});
    for (const art::TextField& f : s.fields)
        if (const auto it = state.texts.find(f.name); it != state.texts.end())
            art::drawText(page, *f.font, it->second, f.at.x, f.at.y);
    for (const art::SceneState::Symbol& sym : state.symbols) {
        const art::SymbolSlots& set = s.slotSet(sym.set);
        const art::SymbolKind& kind = art::symbolKind(set, sym.kind);
        const std::string key = std::to_string(screen) + "/" + sym.set + "/" + sym.kind;
        auto sprite = m_symbolPictures.find(key);
        if (sprite == m_symbolPictures.end())
            sprite = m_symbolPictures.emplace(key, art::renderSymbol(set, kind)).first;
        paste(sprite->second,
              art::symbolTopLeft(kind, set.centres.at(static_cast<std::size_t>(sym.slot))));
    }

    return page;
}

std::string DemoGame::title() const {
    return "Demo Slots | screen " + std::to_string(m_counters.screen) + " | coins " +
           std::to_string(m_counters.coins) + " | bet " + std::to_string(bet()) + " | tokens " +
           std::to_string(m_counters.tokens) + " | spins " + std::to_string(m_counters.spins);
}

} // namespace spw::demogame
