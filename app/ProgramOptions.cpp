#include "app/ProgramOptions.h"

#include "app/Sound.h"
#include "platform/Desktop.h"
#include "platform/Files.h"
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

QString fromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}

QStringList listItems(OptionsList list) {
    QStringList items;
    for (const char* item : optionsListItems(list))
        items << QString::fromUtf8(item);
    return items;
}

QCheckBox* checkBox(OptionsCheck check, QWidget* parent) {
    return new QCheckBox(QString::fromUtf8(optionsCheckCaption(check)), parent);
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
    return QFileDialog::getExistingDirectory(parent, QString::fromUtf8(PackChooserTitle), current);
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

// A control at its place in dialog units. Text controls grow to the right, and about their
// middle line in height, when the font needs more room than the place gives, so that no caption
// is cut (the template's 8-unit check boxes are lower than a check box with its mark).
template <class Control> Control* place(Control* control, int x, int y, int width, int height) {
    QRect rect = dialogUnitsRect(x, y, width, height);
    if (qobject_cast<QCheckBox*>(control) || qobject_cast<QLabel*>(control) ||
        qobject_cast<QRadioButton*>(control)) {
        const QSize hint = control->sizeHint();
        rect.setWidth(std::max(rect.width(), hint.width()));
        if (hint.height() > rect.height())
            rect.adjust(0, -(hint.height() - rect.height()) / 2, 0,
                        (hint.height() - rect.height() + 1) / 2);
    }
    control->setGeometry(rect);
    return control;
}

} // namespace

void CProgramOptions::setSoundFileChooser(std::function<QString(QWidget* parent)> chooser) {
    soundFileChooser() = std::move(chooser);
}

void CProgramOptions::setPackFolderChooser(std::function<QString(QWidget* parent)> chooser) {
    packFolderChooser() = std::move(chooser);
}

CProgramOptions::CProgramOptions(QWidget* parent, std::string settingsPath)
    : QDialog(parent), m_model(std::move(settingsPath)) {
    setWindowTitle(QString::fromUtf8(OptionsTitle));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    setFont(font);
    // Group boxes as the dialog's template draws them: the caption sits in the frame's top line.
    setStyleSheet(QStringLiteral(
        "QGroupBox { border: 1px solid palette(mid); border-radius: 2px; margin-top: 6px; }"
        "QGroupBox::title { subcontrol-origin: margin; left: 6px; padding: 0 2px; }"));
    build();
    nameControls();

    m_speedSlider->setRange(FastestSpeed, SlowestSpeed);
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
    m_packFolder->setPlaceholderText(QString::fromUtf8(PackPlaceholder));
    m_packBrowseButton = place(new QPushButton(this), 182, 237, 15, 13);
    m_packBrowseButton->setToolTip(QString::fromUtf8(PackBrowseTip));
    m_ok = place(new QPushButton(QStringLiteral("OK"), this), 23, 262, 50, 14);
    m_ok->setDefault(true);
    m_default = place(new QPushButton(QStringLiteral("Default"), this), 83, 262, 50, 14);
    m_cancel = place(new QPushButton(QStringLiteral("Cancel"), this), 143, 262, 50, 14);
}

// General, Auto play, Sound and the hidden reserve choice.
void CProgramOptions::buildUpperGroups() {
    place(new QGroupBox(QStringLiteral("General"), this), 7, 7, 83, 43);
    m_alwaysOnTop = place(checkBox(OptionsCheck::AlwaysOnTop, this), 13, 16, 66, 10);
    m_alwaysHint = place(checkBox(OptionsCheck::AlwaysHint, this), 13, 27, 66, 10);
    m_minimizeToTray = place(checkBox(OptionsCheck::MinimizeToTray, this), 13, 38, 71, 8);

    place(new QGroupBox(QStringLiteral("Auto play"), this), 93, 7, 112, 43);
    m_alwaysPlayAgain = place(checkBox(OptionsCheck::AlwaysPlayAgain, this), 99, 18, 79, 10);
    place(new QLabel(QStringLiteral("Play Time"), this), 100, 33, 33, 10);
    m_playTimeList = new QComboBox(this);
    m_playTimeList->addItems(listItems(OptionsList::PlayTime));
    // A drop-down list's height in the template includes its open list; the closed box is one
    // line high.
    place(m_playTimeList, 139, 31, 57, 12);

    place(new QGroupBox(QStringLiteral("Sound"), this), 7, 52, 198, 39);
    m_playSound = place(checkBox(OptionsCheck::PlaySoundOnStart, this), 18, 61, 88, 10);
    m_soundFile = place(new QLineEdit(this), 17, 74, 138, 12);
    m_playButton = place(new QPushButton(this), 162, 74, 15, 13);
    m_playButton->setToolTip(QString::fromUtf8(SoundPlayTip));
    m_browseButton = place(new QPushButton(this), 182, 74, 15, 13);
    m_browseButton->setToolTip(QString::fromUtf8(SoundBrowseTip));

    // The reserve choice: never shown, its value is kept.
    place(new QGroupBox(QStringLiteral("Reserve"), this), 117, 59, 49, 9)->hide();
    m_useAll =
        place(new QRadioButton(QString::fromUtf8(optionsCheckCaption(OptionsCheck::UseAll)), this),
              187, 60, 8, 8);
    m_reserve = place(new QRadioButton(QStringLiteral("reserve"), this), 173, 60, 8, 8);
    m_useAll->hide();
    m_reserve->hide();
}

// Play Speed, Betting, Play options and the hidden play mode.
void CProgramOptions::buildLowerGroups() {
    m_speedGroup = place(new QGroupBox(QStringLiteral("Play Speed"), this), 7, 95, 198, 28);
    m_speedSlider = place(new QSlider(Qt::Horizontal, this), 37, 104, 140, 14);
    // The number in the caption is the slider's position; what it means is said here.
    const QString speedMeaning = QString::fromUtf8(SpeedMeaning);
    m_speedGroup->setToolTip(speedMeaning);
    m_speedSlider->setToolTip(speedMeaning);
    place(new QLabel(QStringLiteral("fast"), this), 21, 108, 14, 8);
    place(new QLabel(QStringLiteral("slow"), this), 177, 108, 14, 8);

    place(new QGroupBox(QStringLiteral("Betting"), this), 8, 128, 198, 37);
    place(new QLabel(QStringLiteral("Bet"), this), 37, 145, 16, 8);
    m_betList = new QComboBox(this);
    m_betList->addItems(listItems(OptionsList::Bet));
    place(m_betList, 56, 143, 48, 12);
    place(new QLabel(QStringLiteral("Lines"), this), 145, 145, 33, 8)->hide();
    m_choiceList = new QComboBox(this);
    m_choiceList->addItems(listItems(OptionsList::Choice));
    place(m_choiceList, 183, 144, 16, 12)->hide();

    place(new QGroupBox(QStringLiteral("Play options"), this), 7, 169, 198, 42);
    m_refill = place(checkBox(OptionsCheck::RefillBucket, this), 22, 182, 138, 10);
    m_lowerStakes = place(checkBox(OptionsCheck::LowerStakes, this), 22, 195, 157, 10);

    place(new QGroupBox(QStringLiteral("Play mode"), this), 7, 213, 8, 9)->hide();
    m_stockpile = place(checkBox(OptionsCheck::StockpileMode, this), 32, 216, 8, 8);
    m_stockpile->hide();
    place(new QLabel(QStringLiteral("Rank"), this), 42, 216, 8, 8)->hide();
    m_rankList = new QComboBox(this);
    m_rankList->addItems(listItems(OptionsList::Rank));
    place(m_rankList, 182, 213, 16, 12)->hide();
}

std::array<std::pair<OptionsCheck, QAbstractButton*>, 9> CProgramOptions::checkControls() const {
    return {{{OptionsCheck::AlwaysOnTop, m_alwaysOnTop},
             {OptionsCheck::AlwaysHint, m_alwaysHint},
             {OptionsCheck::MinimizeToTray, m_minimizeToTray},
             {OptionsCheck::AlwaysPlayAgain, m_alwaysPlayAgain},
             {OptionsCheck::PlaySoundOnStart, m_playSound},
             {OptionsCheck::RefillBucket, m_refill},
             {OptionsCheck::LowerStakes, m_lowerStakes},
             {OptionsCheck::StockpileMode, m_stockpile},
             {OptionsCheck::UseAll, m_useAll}}};
}

std::array<std::pair<OptionsList, QComboBox*>, 4> CProgramOptions::listControls() const {
    return {{{OptionsList::PlayTime, m_playTimeList},
             {OptionsList::Bet, m_betList},
             {OptionsList::Choice, m_choiceList},
             {OptionsList::Rank, m_rankList}}};
}

void CProgramOptions::takeControls(OptionsModel& model) const {
    for (const auto& [check, box] : checkControls())
        model.setChecked(check, box->isChecked());
    for (const auto& [list, box] : listControls())
        model.select(list, box->currentIndex());
    model.setText(OptionsText::SoundFile,
                  keptBytes(m_soundFile->text(), model.textInMemory(OptionsText::SoundFile)));
    model.setText(OptionsText::TemplatePack,
                  keptBytes(m_packFolder->text(), model.textInMemory(OptionsText::TemplatePack)));
    model.setSpeed(m_speedSlider->value());
}

void CProgramOptions::showModel() {
    for (const auto& [check, box] : checkControls())
        box->setChecked(m_model.checked(check));
    m_reserve->setChecked(!m_model.checked(OptionsCheck::UseAll));
    for (const auto& [list, box] : listControls())
        box->setCurrentIndex(m_model.selection(list));
    // A field is set only when it holds something else, so that its cursor stays where it is.
    const std::pair<OptionsText, QLineEdit*> fields[] = {{OptionsText::SoundFile, m_soundFile},
                                                         {OptionsText::TemplatePack, m_packFolder}};
    for (const auto& [field, edit] : fields)
        if (keptBytes(edit->text(), m_model.textInMemory(field)) != m_model.text(field))
            edit->setText(fromUtf8(m_model.text(field)));
    {
        const QSignalBlocker quiet(m_speedSlider);
        m_speedSlider->setValue(m_model.speed());
    }
    m_speedGroup->setTitle(fromUtf8(m_model.speedCaption()));

    const bool sound = m_model.soundControlsEnabled();
    m_soundFile->setEnabled(sound);
    m_playButton->setEnabled(sound);
    m_browseButton->setEnabled(sound);
    m_playTimeList->setEnabled(m_model.playTimeEnabled());
}

QString CProgramOptions::speedCaption() const {
    OptionsModel shown = m_model;
    takeControls(shown);
    return fromUtf8(shown.speedCaption());
}

void CProgramOptions::loadControls() {
    m_model.load();
    showModel();
}

void CProgramOptions::onSpeedScroll() {
    takeControls(m_model);
    showModel();
}

void CProgramOptions::onSoundToggle() {
    takeControls(m_model);
    showModel();
}

void CProgramOptions::onPlayAgainToggle() {
    takeControls(m_model);
    m_model.onPlayAgainToggle();
    showModel();
}

void CProgramOptions::onPlayTimeChange() {
    takeControls(m_model);
    m_model.onPlayTimeChange();
    showModel();
}

void CProgramOptions::onPlaySound() {
    takeControls(m_model);
    const std::string file = m_model.soundToPlay(executableFolder());
    if (!file.empty())
        playSoundFile(file);
}

void CProgramOptions::onBrowse() {
    const QString chosen =
        soundFileChooser() ? soundFileChooser()(this) : systemSoundFileDialog(this);
    takeControls(m_model);
    m_model.choose(OptionsText::SoundFile, chosen.toStdString());
    showModel();
}

void CProgramOptions::onBrowsePack() {
    const QString chosen = packFolderChooser() ? packFolderChooser()(this)
                                               : systemPackFolderDialog(this, m_packFolder->text());
    takeControls(m_model);
    m_model.choose(OptionsText::TemplatePack, chosen.toStdString());
    showModel();
}

void CProgramOptions::onDefault() {
    m_model.setDefaults();
    showModel();
}

Settings CProgramOptions::valuesFromControls() const {
    OptionsModel shown = m_model;
    takeControls(shown);
    return shown.values();
}

void CProgramOptions::onOK() {
    takeControls(m_model);
    if (const std::optional<std::string> failure = m_model.save()) {
        // The warning belongs to this dialog, so that it shows above it (the main window may
        // stay on top of everything else).
        QMessageBox warning(QMessageBox::Warning, QString::fromUtf8(OptionsTitle),
                            fromUtf8(*failure), QMessageBox::Ok, this);
        warning.exec();
        return;
    }
    accept();
}

} // namespace spw
