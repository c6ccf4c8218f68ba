#include "app/CBaseTemplateApp.h"

#include "app/CBaseTemplateDlg.h"
#include "app/LivePlayCore.h"
#include "app/TerminationSignals.h"

namespace spw {

bool CBaseTemplateApp::InitInstance(TerminationSignals* termination,
                                    const std::string& bitmapsFolder) {
    MainWindowOptions options;
    options.bitmapsFolder = bitmapsFolder;
    CBaseTemplateDlg window(std::make_unique<LivePlayCore>(), nullptr, std::move(options));
    if (termination)
        termination->setHandler([&window](int) { window.endOnRequest(); });
    window.DoModal();
    if (termination)
        termination->setHandler({});
    // The window goes here: the display panel, then the game screen object, which writes the
    // rank picture back, then the engine.
    return false;
}

} // namespace spw
