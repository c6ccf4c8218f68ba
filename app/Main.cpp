// Spinwright: the program. It runs on an X11 desktop: the X11 layer grabs the screen and sends the
// clicks, and Qt draws the window on the same display.

#include "app/CBaseTemplateApp.h"
#include "app/Sound.h"
#include "app/SupportLibrary.h"
#include "app/TerminationSignals.h"
#include "app/X11WindowClass.h"
#include "platform/x11/X11Desktop.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace {

// The folder after --bitmaps (or in --bitmaps=FOLDER); empty when the option is not given. False
// when it is given without a folder.
bool bitmapsOption(int argc, char** argv, std::string& folder) {
    constexpr std::string_view Option = "--bitmaps";
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        if (word == Option) {
            if (i + 1 >= argc || *argv[i + 1] == '\0')
                return false;
            folder = argv[i + 1];
        } else if (word.starts_with(std::string(Option) + "=")) {
            folder = std::string(word.substr(Option.size() + 1));
            if (folder.empty())
                return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::string bitmapsFolder;
    if (!bitmapsOption(argc, argv, bitmapsFolder)) {
        std::fputs("spinwright: --bitmaps needs the folder of a template pack\n", stderr);
        return 2;
    }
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

    spw::CBaseTemplateApp application;
    application.InitInstance(terminationSignals.installed() ? &terminationSignals : nullptr,
                             bitmapsFolder);

    // Nothing the program pressed stays held after it.
    x11->releaseHeldInput();
    spw::setDesktop(nullptr);
    return 0;
}
