// spinwright-windowshot: paints the Qt main window in one fixed state (the scene the Win32
// window's picture test shows too) into PNG files, expanded and collapsed, without a display:
//
//   spinwright-windowshot OUT_FOLDER     writes OUT_FOLDER/expanded.png and collapsed.png
//
// The Windows build's test compares its own window with these pictures.

#include "app/CBaseTemplateDlg.h"
#include "game/RankPicture.h"
#include "platform/sim/SimDesktop.h"
#include "tests/winapp/window/WindowScene.h"

#include <QApplication>
#include <QImage>

#include <cstdio>
#include <memory>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: spinwright-windowshot OUT_FOLDER\n", stderr);
        return 2;
    }
    const std::string folder = argv[1];
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    spw::SimDesktop desktop;
    spw::setDesktop(&desktop);
    // Nothing of the user's is read or written: no settings file (the defaults), no rank picture.
    spw::setRankImageFile("");
    spw::MainWindowOptions options;
    options.settingsPath = folder + "/no-settings.ini";
    options.dpi = 96;
    options.useTray = false;
    int status = 0;
    {
        spw::CBaseTemplateDlg window(std::make_unique<spw::test::SceneGame>(), nullptr, options);
        window.OnInitDialog();
        spw::test::showScenePanel(window.core());
        for (unsigned slot = 0; slot < 6; ++slot)
            window.setSlotText(slot, QString::fromUtf8(spw::test::SceneTexts[slot]), true);
        if (!window.renderClient().save(QString::fromStdString(folder + "/expanded.png")))
            status = 1;
        window.onCollapseExpand();
        if (!window.renderClient().save(QString::fromStdString(folder + "/collapsed.png")))
            status = 1;
    }
    spw::setDesktop(nullptr);
    if (status != 0)
        std::fprintf(stderr, "spinwright-windowshot: cannot write into %s\n", folder.c_str());
    return status;
}
