#include "app/CBaseTemplateApp.h"

#include "app/CBaseTemplateDlg.h"
#include "app/LivePlayCore.h"

namespace spw {

bool CBaseTemplateApp::InitInstance() {
    CBaseTemplateDlg window(std::make_unique<LivePlayCore>());
    window.DoModal();
    return false;
}

} // namespace spw
