#pragma once

// The "Program options" dialog without its toolkit: what each control holds and whether it is
// enabled, how the controls follow one another, Default, and OK's save with the message for a
// file that cannot be written. The Qt dialog (app/) and the Win32 dialog (winapp/) bind their
// controls to it; neither decides anything itself.

#include "settings/Settings.h"

#include <optional>
#include <span>
#include <string>

namespace spw {

inline constexpr const char* OptionsTitle = "Program options";

// The check boxes, and the hidden radio pair as one value ("use all" checked = on, its partner
// checked = off).
enum class OptionsCheck {
    AlwaysOnTop,
    AlwaysHint,
    MinimizeToTray,
    AlwaysPlayAgain,
    PlaySoundOnStart,
    RefillBucket,
    LowerStakes,
    StockpileMode,
    UseAll,
};

// The drop-down lists; an item's position is the value stored in the settings.
enum class OptionsList { PlayTime, Bet, Choice, Rank };

// The text fields. Their texts are the settings' bytes (UTF-8 for any name the user typed).
enum class OptionsText { SoundFile, TemplatePack };

// The items of a list, in order.
std::span<const char* const> optionsListItems(OptionsList list);
// The caption of a check box (the "use all" radio's for UseAll).
const char* optionsCheckCaption(OptionsCheck check);

// The play-time list's "Never Stop", and the slider's ends: 1 plays fastest, 10 slowest.
inline constexpr int NeverStopIndex = 6;
inline constexpr int FastestSpeed = 1;
inline constexpr int SlowestSpeed = 10;
// The tool tip of the speed group and the slider: what the number in the caption means.
inline constexpr const char* SpeedMeaning =
    "The number is the play speed: 1 plays fastest, 10 slowest (a move about every 0.3 s times "
    "the number).";
inline constexpr const char* SoundPlayTip = "Play the sound";
inline constexpr const char* SoundBrowseTip = "Choose a sound file";
inline constexpr const char* PackBrowseTip = "Choose the folder of a template pack";
inline constexpr const char* PackPlaceholder = "none: the built-in pictures";
inline constexpr const char* PackChooserTitle = "Choose a template pack";

class OptionsModel {
public:
    // The dialog edits `memory` (the program's in-memory settings, settings()) and saves to the
    // file at `settingsPath` (empty: the program's settings file). It starts loaded.
    explicit OptionsModel(Settings& memory, std::string settingsPath = {});
    explicit OptionsModel(std::string settingsPath = {});

    // The settings in memory into the controls. A "PlaySpeed:" outside 1-10 becomes 10, in
    // memory too.
    void load();
    // The default values into the controls; nothing is saved until OK.
    void setDefaults();

    // Each control's value, read and written as the dialog's data exchange does: a setter only
    // stores the value. What follows from a change is done by the reactions below, which the
    // front-end calls after storing the changed control's value.
    bool checked(OptionsCheck check) const;
    void setChecked(OptionsCheck check, bool on);
    // The item a list shows; -1 when it shows none (the setting's value lies outside its items,
    // and that value is kept until the user chooses one). An index outside the items shows none.
    int selection(OptionsList list) const;
    void select(OptionsList list, int index);
    const std::string& text(OptionsText field) const;
    void setText(OptionsText field, std::string text);
    // The text the settings in memory hold for the field: a front-end whose field shows the
    // bytes in another form (not UTF-8) stores this back while the shown text is unedited, so
    // that saving other options never rewrites a path.
    const std::string& textInMemory(OptionsText field) const;

    // "Always play again" was clicked: unchecked after being checked, it selects "Never Stop",
    // since without playing again a time limit means nothing.
    void onPlayAgainToggle();
    // A play time was chosen: "Always play again" is checked.
    void onPlayTimeChange();
    // A file or folder chooser's answer for the field: an empty one (cancelled) leaves the field
    // as it was.
    void choose(OptionsText field, const std::string& chosen);

    int speed() const { return m_values.playSpeed; }
    // Kept within 1-10.
    void setSpeed(int speed);
    // The speed group's caption: "Play Speed", eight spaces, the speed, two spaces.
    std::string speedCaption() const;

    // The sound file field and its play and browse buttons.
    bool soundControlsEnabled() const { return m_values.playSoundOnStart; }
    bool playTimeEnabled() const { return m_values.alwaysPlayAgain; }

    // The file the play button plays, resolved against `programFolder` (soundFilePath); empty
    // (nothing to play) when the field is empty.
    std::string soundToPlay(const std::string& programFolder) const;

    // What the controls hold, as a settings record; the keys the dialog does not show keep their
    // values from memory.
    Settings values() const;

    // OK: writes every setting to the file; on success sets "use all" in memory and makes the
    // engine analyse afresh, and the dialog closes. When the file cannot be written, nothing in
    // memory or in the controls changes, and the answer is the message to show (titled
    // OptionsTitle) while the dialog stays open.
    std::optional<std::string> save();

private:
    Settings& m_memory;
    std::string m_settingsPath;
    // The controls' values; a list showing none holds -1 here.
    Settings m_values;
    // "Always play again" as it was before its last click.
    bool m_previousPlayAgain = false;
};

} // namespace spw
