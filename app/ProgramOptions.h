#pragma once

#include "present/OptionsModel.h"
#include "settings/Settings.h"

#include <QDialog>
#include <QString>

#include <array>
#include <functional>
#include <string>
#include <utility>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;

namespace spw {

// The "Program options" dialog: every setting of the settings file, shown from the settings in
// memory and written to the file only by OK. Default puts the default values into the controls;
// Cancel changes nothing. A few controls are hidden, but their values are loaded and saved like
// the others. The Qt widgets of the options' model (OptionsModel): each handler takes the values
// from the controls into the model, lets the model react, and shows the model again.
class CProgramOptions : public QDialog {
    Q_OBJECT
public:
    // `settingsPath` empty: the program's settings file.
    explicit CProgramOptions(QWidget* parent = nullptr, std::string settingsPath = {});
    ~CProgramOptions() override;

    // The settings in memory into the controls, with the enabled states that follow from them.
    void loadControls();
    void onDefault();
    // Saves, makes the engine analyse afresh and closes with OK. When the file cannot be written
    // the user is told so and the dialog stays open, so that no choice is lost.
    void onOK();
    void onPlaySound();
    void onBrowse();
    // The folder chooser of the template pack: the chosen folder goes into the field as it is.
    void onBrowsePack();
    void onSoundToggle();
    void onPlayAgainToggle();
    void onPlayTimeChange();
    void onSpeedScroll();

    // What the controls hold, as a settings record (the keys the dialog does not show keep their
    // values from memory).
    Settings valuesFromControls() const;
    QString speedCaption() const;

    // Replaces the file-open dialog of the browse button (tests answer with a path, or an empty
    // text for a cancelled dialog); an empty function puts the system's dialog back.
    static void setSoundFileChooser(std::function<QString(QWidget* parent)> chooser);
    // The same for the template pack's folder chooser.
    static void setPackFolderChooser(std::function<QString(QWidget* parent)> chooser);

private:
    void build();
    void buildUpperGroups();
    void buildLowerGroups();
    // Object names for the controls, by their roles (tests find them by these).
    void nameControls();
    // The controls' values into `model` (the dialog's data exchange), and the model's values and
    // enabled states into the controls.
    void takeControls(OptionsModel& model) const;
    void showModel();
    // The widgets of the model's check boxes and lists, for the exchange both ways.
    std::array<std::pair<OptionsCheck, QAbstractButton*>, 9> checkControls() const;
    std::array<std::pair<OptionsList, QComboBox*>, 4> listControls() const;

    OptionsModel m_model;
    // Members in the order of the dialog: lists, buttons, slider, then the exchanged values.
    QComboBox* m_betList = nullptr;
    QComboBox* m_choiceList = nullptr;
    QPushButton* m_browseButton = nullptr;
    QPushButton* m_playButton = nullptr;
    QSlider* m_speedSlider = nullptr;
    QComboBox* m_playTimeList = nullptr;
    QCheckBox* m_alwaysOnTop = nullptr;
    QCheckBox* m_alwaysHint = nullptr;
    QCheckBox* m_minimizeToTray = nullptr;
    QCheckBox* m_alwaysPlayAgain = nullptr;
    QCheckBox* m_playSound = nullptr;
    QLineEdit* m_soundFile = nullptr;
    QCheckBox* m_lowerStakes = nullptr;
    QCheckBox* m_refill = nullptr;
    QCheckBox* m_stockpile = nullptr;
    QComboBox* m_rankList = nullptr;
    QLineEdit* m_packFolder = nullptr;
    QPushButton* m_packBrowseButton = nullptr;

    QGroupBox* m_speedGroup = nullptr;
    QRadioButton* m_useAll = nullptr;
    QRadioButton* m_reserve = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_default = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace spw
