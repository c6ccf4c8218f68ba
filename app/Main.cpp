// Spinwright: the program. It runs on an X11 desktop, where the X11 layer grabs the screen and
// sends the clicks and Qt draws the window on the same display; or, in a Wayland session where the
// browser is no X11 window, on the desktop portal (the shared monitor's frames and input), its
// own window then a native Wayland window where there is no X server.

#include "app/CBaseTemplateApp.h"
#include "app/DesktopBackend.h"
#include "app/Sound.h"
#include "app/SupportLibrary.h"
#include "app/TerminationSignals.h"
#include "app/X11WindowClass.h"
#include "locate/BrowserUpkeep.h"
#include "locate/WindowDiscovery.h"
#include "platform/Files.h"
#include "platform/portal/PortalDesktop.h"
#include "platform/x11/X11Desktop.h"
#include "settings/Settings.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QMessageBox>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

#ifndef SPW_VERSION
#define SPW_VERSION "unknown"
#endif

const char* const HelpText =
    "Usage: spinwright [--bitmaps DIR] [--watch-only]\n"
    "\n"
    "Watches the slot-machine game in the browser window in front, shows the next move as a hint\n"
    "and plays it on request with mouse clicks. Runs on an X11 desktop (DISPLAY), or in a Wayland\n"
    "session through the desktop portal, which asks once a run for the permission to share the\n"
    "screen and use the mouse.\n"
    "\n"
    "Options:\n"
    "  --bitmaps DIR  take the template pack in DIR in place of the compiled-in pictures\n"
    "                 (before the pack the settings name)\n"
    "  --watch-only   on the desktop portal: hints only, never a click; asks to share the screen\n"
    "                 alone, and remembers the answer in the settings folder\n"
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
    bool watchOnly = false;    // the portal's ScreenCast alone: hints, no clicks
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
    const QCommandLineOption watchOnly(QStringLiteral("watch-only"));
    parser.addOptions({bitmaps, help, version, watchOnly});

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
    line.watchOnly = parser.isSet(watchOnly);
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
    const bool haveX11 = display != nullptr && *display != '\0';
    std::string error;
    // Asked once: the question may start the portal on the session bus.
    const bool portalHere = spw::PortalDesktop::available(!line.watchOnly);
    std::unique_ptr<spw::X11Desktop> x11;
    if (haveX11) {
        x11 = spw::openX11Desktop(nullptr, error);
        if (!x11 && !portalHere) {
            std::fprintf(stderr, "spinwright: cannot use the desktop %s: %s\n", display,
                         error.c_str());
            return 1;
        }
    }
    // The portal where the session is Wayland and the X server (if any) shows no browser window:
    // the browser then runs as a native Wayland window.
    bool onPortal = false;
    if (portalHere) {
        if (x11) {
            spw::setDesktop(x11.get());
            std::vector<spw::WindowId> candidates;
            spw::EnumCandidateWindows(candidates);
            const bool x11Browser =
                std::any_of(candidates.begin(), candidates.end(), spw::IsZoomResettableBrowser);
            onPortal = !x11Browser || line.watchOnly;
            spw::setDesktop(nullptr);
        } else {
            onPortal = true;
        }
    } else if (!haveX11) {
        std::fputs("spinwright: no desktop to run on: DISPLAY is not set and this is no Wayland "
                   "session with a desktop portal. Spinwright needs an X11 desktop or a Wayland "
                   "session, with the game open in a browser.\n",
                   stderr);
        return 1;
    }
    if (line.watchOnly && !onPortal) {
        std::fputs("spinwright: --watch-only needs a Wayland session whose desktop portal offers "
                   "a screen cast\n",
                   stderr);
        return 1;
    }
    std::unique_ptr<spw::PortalDesktop> portal;
    if (onPortal) {
        spw::PortalOptions options;
        options.input = !line.watchOnly;
        // Watching only, the portal may remember the user's choice: its token is kept beside the
        // settings.
        const std::string folder = line.watchOnly ? spw::settingsFolder() : std::string();
        if (!folder.empty() && spw::makeSettingsFolder(folder))
            options.restoreTokenFile = folder + "/portal-restore-token";
        portal = spw::openPortalDesktop(options, error);
        if (!portal) {
            std::fprintf(stderr, "spinwright: cannot use the desktop portal: %s\n", error.c_str());
            return 1;
        }
        x11.reset();
    }
    spw::Desktop& chosen = portal ? static_cast<spw::Desktop&>(*portal) : *x11;
    // The window is an X window on the display the X11 layer watches, also in a session that
    // would otherwise hand Qt a Wayland connection; on the portal it is a native Wayland window
    // where there is no X server.
    qputenv("QT_QPA_PLATFORM", haveX11 ? "xcb" : "wayland");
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

    spw::setDesktop(&chosen);
    spw::setPortalDesktop(portal.get());
    chosen.setPumpHook([] { QCoreApplication::processEvents(QEventLoop::AllEvents); });
    chosen.setMessageBoxHook([](const std::string& text, const std::string& caption) {
        // A message belongs to the dialog that is open, if any, so that it shows above it.
        QMessageBox::warning(QApplication::activeModalWidget(), QString::fromStdString(caption),
                             QString::fromStdString(text));
    });
    if (haveX11)
        spw::setWindowClassSetter(spw::setX11WindowClass);

    // A window destroyed by another client ends the program, which would otherwise run on
    // without one.
    spw::X11DestroyWatch destroyWatch(spw::CBaseTemplateApp::windowDestroyed);
    spw::CBaseTemplateApp application;
    application.InitInstance(terminationSignals.installed() ? &terminationSignals : nullptr,
                             bitmapsFolder);

    // Nothing the program pressed stays held after it.
    if (x11)
        x11->releaseHeldInput();
    spw::setPortalDesktop(nullptr);
    spw::setDesktop(nullptr);
    return 0;
}
