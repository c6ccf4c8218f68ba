#include "app/ProgramOptions.h"

#include "app/Sound.h"
#include "platform/Desktop.h"
#include "platform/Files.h"
#include "play/Engine.h"
#include "settings/Config.h"
#include "skin/DialogUnits.h"
#include "skin/QtImage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

namespace spw {

namespace {

// A field shows a setting's bytes as text, and bytes that are not UTF-8 (a file name in another
// encoding) show as U+FFFD. While the text is what the setting's bytes showed, the bytes are
// kept as they were, so that saving other options never rewrites a path.
std::string keptBytes(const QString& text, const std::string& loaded) {
    return text == QString::fromStdString(loaded) ? loaded : text.toStdString();
}

constexpr int PlayIcon = 133;
constexpr int BrowseIcon = 134;
constexpr int NeverStop = 6;

const QStringList& playTimeItems() {
    static const QStringList items = {"1 hour",  "2 hour",  "4 hour",    "8 hour",
                                      "16 hour", "24 hour", "Never Stop"};
    return items;
}
const QStringList& betItems() {
    static const QStringList items = {"Current", "200",  "300",  "400",  "500",  "800",   "1100",
                                      "1400",    "1700", "2000", "2500", "3000", "Random"};
    return items;
}
const QStringList& choiceItems() {
    static const QStringList items = {"Random", "Left", "Middle left", "Middle right", "Right"};
    return items;
}
const QStringList& rankItems() {
    static const QStringList items = {"Auto", "0-9", "10-19", "20-29", "30-39", "40-49", "50+"};
    return items;
}

std::function<QString(QWidget*)>& soundFileChooser() {
    static std::function<QString(QWidget*)> chooser;
    return chooser;
}

std::function<QString(QWidget*)>& packFolderChooser() {
    static std::function<QString(QWidget*)> chooser;
    return chooser;
}

QString systemPackFolderDialog(QWidget* parent, const QString& current) {
    return QFileDialog::getExistingDirectory(parent, QStringLiteral("Choose a template pack"),
                                             current);
}

QString systemSoundFileDialog(QWidget* parent) {
    QFileDialog dialog(parent);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setDefaultSuffix(QStringLiteral("wav"));
    dialog.selectFile(QStringLiteral("*.wav"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

// A control at its place in dialog units. Text controls grow to the right when the font needs
// more room than the place gives, so that no caption is cut.
template <class Control> Control* place(Control* control, int x, int y, int width, int height) {
    QRect rect = dialogUnitsRect(x, y, width, height);
    if (qobject_cast<QCheckBox*>(control) || qobject_cast<QLabel*>(control) ||
        qobject_cast<QRadioButton*>(control))
        rect.setWidth(std::max(rect.width(), control->sizeHint().width()));
    control->setGeometry(rect);
    return control;
}

void setList(QComboBox* list, int index) {
    list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
}

// The list's choice; a list showing nothing (the value read was outside its items, and the user
// chose nothing) keeps that value.
int selected(const QComboBox* list, int loaded) {
    return list->currentIndex() >= 0 ? list->currentIndex() : loaded;
}

} // namespace

void CProgramOptions::setSoundFileChooser(std::function<QString(QWidget* parent)> chooser) {
    soundFileChooser() = std::move(chooser);
}

void CProgramOptions::setPackFolderChooser(std::function<QString(QWidget* parent)> chooser) {
    packFolderChooser() = std::move(chooser);
}

CProgramOptions::CProgramOptions(QWidget* parent, std::string settingsPath)
    : QDialog(parent), m_settingsPath(std::move(settingsPath)) {
    setWindowTitle(QStringLiteral("Program options"));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    setFont(font);
    // Group boxes as the dialog's template draws them: the caption sits in the frame's top line.
    setStyleSheet(QStringLiteral(
        "QGroupBox { border: 1px solid palette(mid); border-radius: 2px; margin-top: 6px; }"
        "QGroupBox::title { subcontrol-origin: margin; left: 6px; padding: 0 2px; }"));
    build();
    nameControls();

    m_speedSlider->setRange(1, 10);
    m_speedSlider->setTickPosition(QSlider::TicksBothSides);
    m_speedSlider->setTickInterval(1);
    m_speedSlider->setPageStep(1);
    m_playButton->setIcon(QIcon(iconPixmap(PlayIcon)));
    m_browseButton->setIcon(QIcon(iconPixmap(BrowseIcon)));
    m_packBrowseButton->setIcon(QIcon(iconPixmap(BrowseIcon)));
    loadControls();

    connect(m_default, &QPushButton::clicked, this, [this] { onDefault(); });
    connect(m_ok, &QPushButton::clicked, this, [this] { onOK(); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_playButton, &QPushButton::clicked, this, [this] { onPlaySound(); });
    connect(m_browseButton, &QPushButton::clicked, this, [this] { onBrowse(); });
    connect(m_packBrowseButton, &QPushButton::clicked, this, [this] { onBrowsePack(); });
    connect(m_playSound, &QCheckBox::clicked, this, [this] { onSoundToggle(); });
    connect(m_alwaysPlayAgain, &QCheckBox::clicked, this, [this] { onPlayAgainToggle(); });
    connect(m_playTimeList, &QComboBox::activated, this, [this] { onPlayTimeChange(); });
    connect(m_speedSlider, &QSlider::valueChanged, this, [this] { onSpeedScroll(); });
}

CProgramOptions::~CProgramOptions() = default;

void CProgramOptions::nameControls() {
    m_alwaysOnTop->setObjectName(QStringLiteral("alwaysOnTop"));
    m_alwaysHint->setObjectName(QStringLiteral("alwaysHint"));
    m_minimizeToTray->setObjectName(QStringLiteral("minimizeToTray"));
    m_alwaysPlayAgain->setObjectName(QStringLiteral("alwaysPlayAgain"));
    m_playTimeList->setObjectName(QStringLiteral("playTimeList"));
    m_playSound->setObjectName(QStringLiteral("playSoundOnStart"));
    m_soundFile->setObjectName(QStringLiteral("soundFileField"));
    m_playButton->setObjectName(QStringLiteral("playButton"));
    m_browseButton->setObjectName(QStringLiteral("browseButton"));
    m_useAll->setObjectName(QStringLiteral("useAllRadio"));
    m_reserve->setObjectName(QStringLiteral("reserveRadio"));
    m_speedGroup->setObjectName(QStringLiteral("speedGroup"));
    m_speedSlider->setObjectName(QStringLiteral("speedSlider"));
    m_betList->setObjectName(QStringLiteral("betList"));
    m_choiceList->setObjectName(QStringLiteral("choiceList"));
    m_refill->setObjectName(QStringLiteral("refillBucket"));
    m_lowerStakes->setObjectName(QStringLiteral("lowerStakes"));
    m_stockpile->setObjectName(QStringLiteral("stockpileMode"));
    m_rankList->setObjectName(QStringLiteral("rankList"));
    m_ok->setObjectName(QStringLiteral("okButton"));
    m_default->setObjectName(QStringLiteral("defaultButton"));
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_packFolder->setObjectName(QStringLiteral("templatePackField"));
    m_packBrowseButton->setObjectName(QStringLiteral("templatePackBrowseButton"));
}

void CProgramOptions::build() {
    setFixedSize(dialogUnitsX(214), dialogUnitsY(286));
    // The controls are made in the template's order, which is also the order of the Tab key.
    buildUpperGroups();
    buildLowerGroups();
    // The template pack: a folder of pictures that replace the compiled-in ones; empty for none.
    place(new QGroupBox(QStringLiteral("Template pack"), this), 7, 226, 198, 28);
    m_packFolder = place(new QLineEdit(this), 17, 237, 160, 12);
    m_packFolder->setPlaceholderText(QStringLiteral("none: the built-in pictures"));
    m_packBrowseButton = place(new QPushButton(this), 182, 237, 15, 13);
    m_packBrowseButton->setToolTip(QStringLiteral("Choose the folder of a template pack"));
    m_ok = place(new QPushButton(QStringLiteral("OK"), this), 23, 262, 50, 14);
    m_ok->setDefault(true);
    m_default = place(new QPushButton(QStringLiteral("Default"), this), 83, 262, 50, 14);
    m_cancel = place(new QPushButton(QStringLiteral("Cancel"), this), 143, 262, 50, 14);
}

// General, Auto play, Sound and the hidden reserve choice.
void CProgramOptions::buildUpperGroups() {
    place(new QGroupBox(QStringLiteral("General"), this), 7, 7, 83, 43);
    m_alwaysOnTop = place(new QCheckBox(QStringLiteral("Always on top"), this), 13, 16, 66, 10);
    m_alwaysHint = place(new QCheckBox(QStringLiteral("Always hint"), this), 13, 27, 66, 10);
    m_minimizeToTray =
        place(new QCheckBox(QStringLiteral("Minimize to tray"), this), 13, 38, 71, 8);

    place(new QGroupBox(QStringLiteral("Auto play"), this), 93, 7, 112, 43);
    m_alwaysPlayAgain =
        place(new QCheckBox(QStringLiteral("Always play again"), this), 99, 18, 79, 10);
    place(new QLabel(QStringLiteral("Play Time"), this), 100, 33, 33, 10);
    m_playTimeList = new QComboBox(this);
    m_playTimeList->addItems(playTimeItems());
    // A drop-down list's height in the template includes its open list; the closed box is one
    // line high.
    place(m_playTimeList, 139, 31, 57, 12);

    place(new QGroupBox(QStringLiteral("Sound"), this), 7, 52, 198, 39);
    m_playSound =
        place(new QCheckBox(QStringLiteral("Play sound on startup"), this), 18, 61, 88, 10);
    m_soundFile = place(new QLineEdit(this), 17, 74, 138, 12);
    m_playButton = place(new QPushButton(this), 162, 74, 15, 13);
    m_playButton->setToolTip(QStringLiteral("Play the sound"));
    m_browseButton = place(new QPushButton(this), 182, 74, 15, 13);
    m_browseButton->setToolTip(QStringLiteral("Choose a sound file"));

    // The reserve choice: never shown, its value is kept.
    place(new QGroupBox(QStringLiteral("Reserve"), this), 117, 59, 49, 9)->hide();
    m_useAll = place(new QRadioButton(QStringLiteral("use all"), this), 187, 60, 8, 8);
    m_reserve = place(new QRadioButton(QStringLiteral("reserve"), this), 173, 60, 8, 8);
    m_useAll->hide();
    m_reserve->hide();
}

// Play Speed, Betting, Play options and the hidden play mode.
void CProgramOptions::buildLowerGroups() {
    m_speedGroup = place(new QGroupBox(QStringLiteral("Play Speed"), this), 7, 95, 198, 28);
    m_speedSlider = place(new QSlider(Qt::Horizontal, this), 37, 104, 140, 14);
    place(new QLabel(QStringLiteral("fast"), this), 21, 108, 14, 8);
    place(new QLabel(QStringLiteral("slow"), this), 177, 108, 14, 8);

    place(new QGroupBox(QStringLiteral("Betting"), this), 8, 128, 198, 37);
    place(new QLabel(QStringLiteral("Bet"), this), 37, 145, 16, 8);
    m_betList = new QComboBox(this);
    m_betList->addItems(betItems());
    place(m_betList, 56, 143, 48, 12);
    place(new QLabel(QStringLiteral("Lines"), this), 145, 145, 33, 8)->hide();
    m_choiceList = new QComboBox(this);
    m_choiceList->addItems(choiceItems());
    place(m_choiceList, 183, 144, 16, 12)->hide();

    place(new QGroupBox(QStringLiteral("Play options"), this), 7, 169, 198, 42);
    m_refill = place(new QCheckBox(QStringLiteral("Refill bucket with free coins"), this), 22, 182,
                     138, 10);
    m_lowerStakes =
        place(new QCheckBox(QStringLiteral("Lower stakes to minimum, when out of coins"), this), 22,
              195, 157, 10);

    place(new QGroupBox(QStringLiteral("Play mode"), this), 7, 213, 8, 9)->hide();
    m_stockpile = place(new QCheckBox(QStringLiteral("Stockpile mode"), this), 32, 216, 8, 8);
    m_stockpile->hide();
    place(new QLabel(QStringLiteral("Rank"), this), 42, 216, 8, 8)->hide();
    m_rankList = new QComboBox(this);
    m_rankList->addItems(rankItems());
    place(m_rankList, 182, 213, 16, 12)->hide();
}

QString CProgramOptions::speedCaption() const {
    // Eight spaces before the number and two after it.
    return QStringLiteral("Play Speed        %1  ").arg(m_speedSlider->value());
}

void CProgramOptions::loadControls() {
    Settings& values = settings();
    m_alwaysHint->setChecked(values.alwaysHint);
    m_minimizeToTray->setChecked(values.minimizeToTray);
    m_alwaysOnTop->setChecked(values.alwaysOnTop);
    m_alwaysPlayAgain->setChecked(values.alwaysPlayAgain);
    setList(m_playTimeList, values.playTime);
    m_playSound->setChecked(values.playSoundOnStart);
    m_soundFile->setText(QString::fromStdString(values.soundFile));
    m_packFolder->setText(QString::fromStdString(values.templatePack));
    setList(m_rankList, values.stockpileRank);
    m_stockpile->setChecked(values.stockpileMode);
    m_refill->setChecked(values.refillBucket);
    m_lowerStakes->setChecked(values.lowerStakes);
    setList(m_choiceList, values.lines);
    setList(m_betList, values.betPer);

    if (values.playSpeed < 1 || values.playSpeed > 10)
        values.playSpeed = 10;
    {
        const QSignalBlocker quiet(m_speedSlider);
        m_speedSlider->setValue(values.playSpeed);
    }
    m_speedGroup->setTitle(speedCaption());

    m_previousPlayAgain = m_alwaysPlayAgain->isChecked();
    onSoundToggle();
    onPlayAgainToggle();
    m_useAll->setChecked(values.useAll);
    m_reserve->setChecked(!values.useAll);
}

void CProgramOptions::onSpeedScroll() {
    m_speedGroup->setTitle(speedCaption());
}

void CProgramOptions::onSoundToggle() {
    const bool on = m_playSound->isChecked();
    m_soundFile->setEnabled(on);
    m_playButton->setEnabled(on);
    m_browseButton->setEnabled(on);
}

void CProgramOptions::onPlayAgainToggle() {
    const bool wasOn = m_previousPlayAgain;
    const bool on = m_alwaysPlayAgain->isChecked();
    m_previousPlayAgain = on;
    m_playTimeList->setEnabled(on);
    // Without playing again a time limit means nothing.
    if (wasOn && !on)
        m_playTimeList->setCurrentIndex(NeverStop);
}

void CProgramOptions::onPlayTimeChange() {
    m_alwaysPlayAgain->setChecked(true);
    m_previousPlayAgain = true;
}

void CProgramOptions::onPlaySound() {
    const std::string file = m_soundFile->text().toStdString();
    if (file.empty())
        return;
    playSoundFile(resolveAgainstFolder(executableFolder(), file));
}

void CProgramOptions::onBrowse() {
    const QString chosen =
        soundFileChooser() ? soundFileChooser()(this) : systemSoundFileDialog(this);
    if (!chosen.isEmpty())
        m_soundFile->setText(chosen);
}

void CProgramOptions::onBrowsePack() {
    const QString chosen = packFolderChooser() ? packFolderChooser()(this)
                                               : systemPackFolderDialog(this, m_packFolder->text());
    if (!chosen.isEmpty())
        m_packFolder->setText(chosen);
}

void CProgramOptions::onDefault() {
    m_alwaysHint->setChecked(true);
    m_minimizeToTray->setChecked(false);
    m_alwaysOnTop->setChecked(true);
    m_alwaysPlayAgain->setChecked(true);
    m_playTimeList->setCurrentIndex(NeverStop);
    m_playSound->setChecked(false);
    m_soundFile->setText(
        QString::fromUtf8(DefaultSoundFile.data(), static_cast<int>(DefaultSoundFile.size())));
    m_packFolder->clear();
    m_rankList->setCurrentIndex(0);
    {
        const QSignalBlocker quiet(m_speedSlider);
        m_speedSlider->setValue(10);
    }
    m_stockpile->setChecked(false);
    m_refill->setChecked(true);
    m_lowerStakes->setChecked(true);
    m_choiceList->setCurrentIndex(0);
    m_betList->setCurrentIndex(0);
    m_speedGroup->setTitle(speedCaption());
    onSoundToggle();
    onPlayAgainToggle();
    m_useAll->setChecked(true);
    m_reserve->setChecked(false);
}

Settings CProgramOptions::valuesFromControls() const {
    Settings values = settings();
    values.playSpeed = m_speedSlider->value();
    values.alwaysHint = m_alwaysHint->isChecked();
    values.minimizeToTray = m_minimizeToTray->isChecked();
    values.alwaysOnTop = m_alwaysOnTop->isChecked();
    values.alwaysPlayAgain = m_alwaysPlayAgain->isChecked();
    values.playTime = selected(m_playTimeList, values.playTime);
    values.playSoundOnStart = m_playSound->isChecked();
    values.soundFile = keptBytes(m_soundFile->text(), values.soundFile);
    values.templatePack = keptBytes(m_packFolder->text(), values.templatePack);
    values.stockpileRank = selected(m_rankList, values.stockpileRank);
    values.stockpileMode = m_stockpile->isChecked();
    values.refillBucket = m_refill->isChecked();
    values.lowerStakes = m_lowerStakes->isChecked();
    values.useAll = m_useAll->isChecked();
    values.lines = selected(m_choiceList, values.lines);
    values.betPer = selected(m_betList, values.betPer);
    return values;
}

void CProgramOptions::onOK() {
    settings().useAll = m_useAll->isChecked();
    CConfig config = m_settingsPath.empty() ? CConfig() : CConfig(m_settingsPath);
    if (!saveSettings(valuesFromControls(), config)) {
        // The warning belongs to this dialog, so that it shows above it (the main window may
        // stay on top of everything else).
        QMessageBox warning(QMessageBox::Warning, QStringLiteral("Program options"),
                            QStringLiteral("Spinwright could not save the options to\n%1\n\n"
                                           "Check that the folder exists and can be written, then "
                                           "press OK again, or press Cancel to leave them as they "
                                           "were.")
                                .arg(QString::fromStdString(config.path())),
                            QMessageBox::Ok, this);
        warning.exec();
        return;
    }
    setForceReanalysis();
    accept();
}

} // namespace spw
