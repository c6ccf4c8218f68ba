#include "present/OptionsModel.h"

#include "play/Engine.h"
#include "present/SoundFiles.h"
#include "settings/Config.h"

#include <algorithm>
#include <array>

namespace spw {

namespace {

constexpr std::array<const char*, 7> PlayTimeItems = {"1 hour",  "2 hour",  "4 hour",    "8 hour",
                                                      "16 hour", "24 hour", "Never Stop"};
constexpr std::array<const char*, 13> BetItems = {"Current", "200",  "300",   "400",  "500",
                                                  "800",     "1100", "1400",  "1700", "2000",
                                                  "2500",    "3000", "Random"};
constexpr std::array<const char*, 5> ChoiceItems = {"Random", "Left", "Middle left", "Middle right",
                                                    "Right"};
constexpr std::array<const char*, 7> RankItems = {"Auto",  "0-9",   "10-19", "20-29",
                                                  "30-39", "40-49", "50+"};

// Each control's setting, for a record or a constant one.
template <class Values> auto& flag(Values& values, OptionsCheck check) {
    switch (check) {
    case OptionsCheck::AlwaysOnTop:
        return values.alwaysOnTop;
    case OptionsCheck::AlwaysHint:
        return values.alwaysHint;
    case OptionsCheck::MinimizeToTray:
        return values.minimizeToTray;
    case OptionsCheck::AlwaysPlayAgain:
        return values.alwaysPlayAgain;
    case OptionsCheck::PlaySoundOnStart:
        return values.playSoundOnStart;
    case OptionsCheck::RefillBucket:
        return values.refillBucket;
    case OptionsCheck::LowerStakes:
        return values.lowerStakes;
    case OptionsCheck::StockpileMode:
        return values.stockpileMode;
    case OptionsCheck::UseAll:
        break;
    }
    return values.useAll;
}

template <class Values> auto& index(Values& values, OptionsList list) {
    switch (list) {
    case OptionsList::PlayTime:
        return values.playTime;
    case OptionsList::Bet:
        return values.betPer;
    case OptionsList::Choice:
        return values.lines;
    case OptionsList::Rank:
        break;
    }
    return values.stockpileRank;
}

template <class Values> auto& field(Values& values, OptionsText text) {
    return text == OptionsText::SoundFile ? values.soundFile : values.templatePack;
}

// A list shows the setting's item, or none when the value lies outside its items.
int shown(OptionsList list, int value) {
    const auto count = static_cast<int>(optionsListItems(list).size());
    return value >= 0 && value < count ? value : -1;
}

constexpr std::array AllLists = {OptionsList::PlayTime, OptionsList::Bet, OptionsList::Choice,
                                 OptionsList::Rank};

} // namespace

std::span<const char* const> optionsListItems(OptionsList list) {
    switch (list) {
    case OptionsList::PlayTime:
        return PlayTimeItems;
    case OptionsList::Bet:
        return BetItems;
    case OptionsList::Choice:
        return ChoiceItems;
    case OptionsList::Rank:
        break;
    }
    return RankItems;
}

const char* optionsCheckCaption(OptionsCheck check) {
    switch (check) {
    case OptionsCheck::AlwaysOnTop:
        return "Always on top";
    case OptionsCheck::AlwaysHint:
        return "Always hint";
    case OptionsCheck::MinimizeToTray:
        return "Minimize to tray";
    case OptionsCheck::AlwaysPlayAgain:
        return "Always play again";
    case OptionsCheck::PlaySoundOnStart:
        return "Play sound on startup";
    case OptionsCheck::RefillBucket:
        return "Refill bucket with free coins";
    case OptionsCheck::LowerStakes:
        return "Lower stakes to minimum, when out of coins";
    case OptionsCheck::StockpileMode:
        return "Stockpile mode";
    case OptionsCheck::UseAll:
        break;
    }
    return "use all";
}

OptionsModel::OptionsModel(Settings& memory, std::string settingsPath)
    : m_memory(memory), m_settingsPath(std::move(settingsPath)) {
    load();
}

OptionsModel::OptionsModel(std::string settingsPath)
    : OptionsModel(settings(), std::move(settingsPath)) {}

void OptionsModel::load() {
    if (m_memory.playSpeed < FastestSpeed || m_memory.playSpeed > SlowestSpeed)
        m_memory.playSpeed = SlowestSpeed;
    m_values = m_memory;
    for (const OptionsList list : AllLists)
        index(m_values, list) = shown(list, index(m_values, list));
    m_previousPlayAgain = m_values.alwaysPlayAgain;
}

void OptionsModel::setDefaults() {
    m_values.alwaysHint = true;
    m_values.minimizeToTray = false;
    m_values.alwaysOnTop = true;
    m_values.alwaysPlayAgain = true;
    m_values.playTime = NeverStopIndex;
    m_values.playSoundOnStart = false;
    m_values.soundFile = std::string(DefaultSoundFile);
    m_values.templatePack.clear();
    m_values.stockpileRank = 0;
    m_values.playSpeed = SlowestSpeed;
    m_values.stockpileMode = false;
    m_values.refillBucket = true;
    m_values.lowerStakes = true;
    m_values.lines = 0;
    m_values.betPer = 0;
    m_values.useAll = true;
    m_previousPlayAgain = true;
}

bool OptionsModel::checked(OptionsCheck check) const {
    return flag(m_values, check);
}

void OptionsModel::setChecked(OptionsCheck check, bool on) {
    flag(m_values, check) = on;
}

int OptionsModel::selection(OptionsList list) const {
    return index(m_values, list);
}

void OptionsModel::select(OptionsList list, int chosen) {
    index(m_values, list) = shown(list, chosen);
}

void OptionsModel::onPlayAgainToggle() {
    if (m_previousPlayAgain && !m_values.alwaysPlayAgain)
        m_values.playTime = NeverStopIndex;
    m_previousPlayAgain = m_values.alwaysPlayAgain;
}

void OptionsModel::onPlayTimeChange() {
    m_values.alwaysPlayAgain = true;
    m_previousPlayAgain = true;
}

const std::string& OptionsModel::text(OptionsText which) const {
    return field(m_values, which);
}

void OptionsModel::setText(OptionsText which, std::string text) {
    field(m_values, which) = std::move(text);
}

const std::string& OptionsModel::textInMemory(OptionsText which) const {
    return field(m_memory, which);
}

void OptionsModel::choose(OptionsText which, const std::string& chosen) {
    if (!chosen.empty())
        field(m_values, which) = chosen;
}

void OptionsModel::setSpeed(int speed) {
    m_values.playSpeed = std::clamp(speed, FastestSpeed, SlowestSpeed);
}

std::string OptionsModel::speedCaption() const {
    return "Play Speed        " + std::to_string(m_values.playSpeed) + "  ";
}

std::string OptionsModel::soundToPlay(const std::string& programFolder) const {
    if (m_values.soundFile.empty())
        return {};
    return soundFilePath(programFolder, m_values.soundFile);
}

Settings OptionsModel::values() const {
    Settings values = m_values;
    // A list showing none keeps the value it was loaded with.
    for (const OptionsList list : AllLists)
        if (index(values, list) < 0)
            index(values, list) = index(m_memory, list);
    values.highestRank = m_memory.highestRank;
    return values;
}

std::optional<std::string> OptionsModel::save() {
    CConfig config = m_settingsPath.empty() ? CConfig() : CConfig(m_settingsPath);
    const Settings chosen = values();
    if (!saveSettings(chosen, config)) {
        // The reason is the one the file layer gave (a file too large, a link to nowhere, a
        // folder that cannot be written ...).
        const std::string reason = config.lastError().empty()
                                       ? "Check that the folder exists and can be written."
                                       : config.lastError();
        return "Spinwright could not save the options to\n" + config.path() + "\n\n" + reason +
               "\n\nMend that, then press OK again, or press Cancel to leave them as they were.";
    }
    // The program reloads the whole file after OK; "use all" is in memory at once.
    m_memory.useAll = chosen.useAll;
    setForceReanalysis();
    return std::nullopt;
}

} // namespace spw
