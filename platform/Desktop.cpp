#include "platform/Desktop.h"

#include <cstdio>
#include <cstdlib>

namespace spw {

namespace {
Desktop* g_desktop = nullptr;
} // namespace

void Desktop::messageBox(const std::string& text, const std::string& caption) {
    if (m_messageBoxHook) {
        m_messageBoxHook(text, caption);
        return;
    }
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

Desktop& desktop() {
    if (g_desktop == nullptr) {
        std::fputs("spinwright: the desktop was used before it was set\n", stderr);
        std::abort();
    }
    return *g_desktop;
}

void setDesktop(Desktop* instance) {
    g_desktop = instance;
}

} // namespace spw
