// Spinwright on Windows: the program's window on the Win32 desktop.

#include "platform/win32/Win32Desktop.h"
#include "winapp/MainWindow.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    std::unique_ptr<spw::Win32Desktop> desktop = spw::openWin32Desktop();
    spw::setDesktop(desktop.get());
    spw::win::MainWindow window;
    if (!window.create())
        return 1;
    window.run();
    spw::setDesktop(nullptr);
    return 0;
}
