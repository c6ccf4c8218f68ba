#include "app/CBaseTemplateApp.h"

#include "app/CBaseTemplateDlg.h"
#include "app/TerminationSignals.h"
#include "present/LivePlayCore.h"

#include <QWindow>

#include <cstdio>

namespace spw {

namespace {
// The main window while InitInstance runs it.
CBaseTemplateDlg* g_running = nullptr;
} // namespace

void CBaseTemplateApp::windowDestroyed(WindowId window) {
    // Qt destroys a window of its own only after taking it out of use, so the main window's
    // current native window going is always someone else's doing.
    if (g_running != nullptr && window != 0 && !g_running->ended() &&
        g_running->windowHandle() != nullptr &&
        static_cast<WindowId>(g_running->windowHandle()->winId()) == window) {
        std::fprintf(stderr, "spinwright: the window was destroyed by another program; ending\n");
        g_running->endOnRequest();
    }
}

bool CBaseTemplateApp::InitInstance(TerminationSignals* termination,
                                    const std::string& bitmapsFolder) {
    MainWindowOptions options;
    options.bitmapsFolder = bitmapsFolder;
    CBaseTemplateDlg window(std::make_unique<LivePlayCore>(), nullptr, std::move(options));
    if (termination)
        termination->setHandler([&window](int) { window.endOnRequest(); });
    g_running = &window;
    window.DoModal();
    g_running = nullptr;
    if (termination)
        termination->setHandler({});
    // The window goes here: the display panel, then the game screen object, which writes the
    // rank picture back, then the engine.
    return false;
}

} // namespace spw
