// Spinwright: the program. It runs on an X11 desktop: the X11 layer grabs the screen and sends the
// clicks, and Qt draws the window on the same display.

#include "app/CBaseTemplateApp.h"
#include "app/Sound.h"
#include "app/SupportLibrary.h"
#include "app/TerminationSignals.h"
#include "app/X11WindowClass.h"
#include "platform/Files.h"
#include "platform/x11/X11Desktop.h"
#include "settings/Settings.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

#ifndef SPW_VERSION
#define SPW_VERSION "unknown"
#endif

const char* const HelpText =
    "Usage: spinwright [--bitmaps DIR]\n"
    "\n"
    "Watches the slot-machine game in the browser window in front, shows the next move as a hint\n"
    "and plays it on request with mouse clicks. Needs an X11 desktop (DISPLAY).\n"
    "\n"
    "Options:\n"
    "  --bitmaps DIR  take the template pack in DIR in place of the compiled-in pictures\n"
    "                 (before the pack the settings name)\n"
    "  -h, --help     show this help and exit\n"
    "  -v, --version  show the version and exit\n"
    "\n"
    "Files:\n"
    "  The settings file Corvell.ini and the rank picture rank.bmp are kept in one folder. An\n"
    "  installed copy uses $XDG_CONFIG_HOME/spinwright/ (default ~/.config/spinwright/) for\n"
    "  every user, root included; a copy unpacked into a folder of its own that it may write\n"
    "  keeps them beside itself. This copy's folder:\n";

// The rest of the help: where this copy's files are, and where to read more.
std::string helpText() {
    std::string text = HelpText;
    const std::string folder = spw::settingsFolder();
    text += "    " + (folder.empty() ? std::string("(none: no home folder)") : folder) + "\n";
    const std::string guide = spw::instructionsFile(spw::executableFolder());
    text += "\nThe user's guide (Help > Instructions): " +
            (guide.empty() ? std::string("not installed with this copy") : guide) +
            "\nMore in man spinwright.\n";
    return text;
}

// What the command line asks for.
struct CommandLine {
    enum class Action { Run, Help, Version, Refuse } action = Action::Run;
    std::string bitmapsFolder; // empty: the settings' pack, if any
    std::string reason;        // for Refuse: one line, without the program's name
};

const char* const SeeHelp = " (spinwright --help lists the options)";

std::string optionWithDashes(const QString& name) {
    return (name.size() == 1 ? "-" : "--") + name.toStdString();
}

CommandLine parseCommandLine(int argc, char** argv) {
    QStringList words;
    for (int i = 0; i < argc; ++i)
        words << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption bitmaps(QStringLiteral("bitmaps"), QString(), QStringLiteral("DIR"));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOptions({bitmaps, help, version});

    CommandLine line;
    line.action = CommandLine::Action::Refuse;
    if (!parser.parse(words)) {
        const QStringList unknown = parser.unknownOptionNames();
        QString error = parser.errorText();
        if (!unknown.isEmpty()) {
            line.reason = "unknown option " + optionWithDashes(unknown.front()) + SeeHelp;
        } else if (error.startsWith(QStringLiteral("Missing value"))) {
            // the one option that takes a value came without one
            line.reason = "--bitmaps needs the folder of a template pack";
        } else { // a value given to an option that takes none
            if (error.endsWith(QLatin1Char('.')))
                error.chop(1);
            line.reason =
                error.left(1).toLower().toStdString() + error.mid(1).toStdString() + SeeHelp;
        }
        return line;
    }
    if (!parser.positionalArguments().isEmpty()) {
        line.reason = "unexpected argument '" + parser.positionalArguments().front().toStdString() +
                      "'" + SeeHelp;
        return line;
    }
    if (parser.isSet(help)) {
        line.action = CommandLine::Action::Help;
        return line;
    }
    if (parser.isSet(version)) {
        line.action = CommandLine::Action::Version;
        return line;
    }
    if (parser.isSet(bitmaps)) {
        // The last one given counts.
        line.bitmapsFolder = parser.values(bitmaps).back().toLocal8Bit().toStdString();
        if (line.bitmapsFolder.empty()) {
            line.reason = "--bitmaps needs the folder of a template pack";
            return line;
        }
    }
    line.action = CommandLine::Action::Run;
    return line;
}

} // namespace

int main(int argc, char** argv) {
    const CommandLine line = parseCommandLine(argc, argv);
    switch (line.action) {
    case CommandLine::Action::Refuse:
        std::fprintf(stderr, "spinwright: %s\n", line.reason.c_str());
        return 2;
    case CommandLine::Action::Help:
        std::fputs(helpText().c_str(), stdout);
        return 0;
    case CommandLine::Action::Version:
        std::puts("spinwright " SPW_VERSION);
        return 0;
    case CommandLine::Action::Run:
        break;
    }
    const std::string& bitmapsFolder = line.bitmapsFolder;
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        std::fputs("spinwright: no desktop to run on: DISPLAY is not set. Spinwright needs an X11 "
                   "desktop with the game open in a browser.\n",
                   stderr);
        return 1;
    }
    std::string error;
    std::unique_ptr<spw::X11Desktop> x11 = spw::openX11Desktop(nullptr, error);
    if (!x11) {
        std::fprintf(stderr, "spinwright: cannot use the desktop %s: %s\n", display, error.c_str());
        return 1;
    }
    // The window must be an X window on the same display the X11 layer watches, also in a
    // session that would otherwise hand Qt a Wayland connection.
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Spinwright"));
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.spinwright.Spinwright"));
    // The program ends when its main window ends, not when its last window closes: the main
    // window may be hidden in the tray while an options dialog or a message box closes.
    QApplication::setQuitOnLastWindowClosed(false);
    // SIGTERM, SIGINT and SIGHUP close the window as the user would.
    spw::TerminationSignals terminationSignals;
    // Made after the application object and gone before it, with the sound it plays.
    spw::SoundPlayer sounds;

    spw::setDesktop(x11.get());
    x11->setPumpHook([] { QCoreApplication::processEvents(QEventLoop::AllEvents); });
    x11->setMessageBoxHook([](const std::string& text, const std::string& caption) {
        // A message belongs to the dialog that is open, if any, so that it shows above it.
        QMessageBox::warning(QApplication::activeModalWidget(), QString::fromStdString(caption),
                             QString::fromStdString(text));
    });
    spw::setWindowClassSetter(spw::setX11WindowClass);

    // A window destroyed by another client ends the program, which would otherwise run on
    // without one.
    spw::X11DestroyWatch destroyWatch(spw::CBaseTemplateApp::windowDestroyed);
    spw::CBaseTemplateApp application;
    application.InitInstance(terminationSignals.installed() ? &terminationSignals : nullptr,
                             bitmapsFolder);

    // Nothing the program pressed stays held after it.
    x11->releaseHeldInput();
    spw::setDesktop(nullptr);
    return 0;
}
