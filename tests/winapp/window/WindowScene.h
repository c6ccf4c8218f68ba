#pragma once

// One state of the main window that the Qt window (Linux) and the Win32 window (Windows) both
// show, for comparing their pictures: the display panel with a spot's picture, and texts in the
// status strip and the statistics. The game answers without a desktop: it is located, nothing
// moves, and the panel's picture is drawn here in code.

#include "platform/Image.h"
#include "present/MainWindowCore.h"
#include "present/PlayCore.h"

#include <string>

namespace spw::test {

// A 100 x 40 button-like picture on white: the white corner is left out when the panel draws it.
inline Image scenePicture() {
    Image picture = Image::trueColour(100, 40, PixelRgbMask);
    for (int y = 4; y < 36; ++y)
        for (int x = 6; x < 94; ++x)
            picture.setPixel(
                x, y, ((x + y) / 6) % 2 == 0 ? makePixel(40, 90, 210) : makePixel(230, 200, 40));
    return picture;
}

// The screen action string of the scene: spot 0's action offered.
inline std::string sceneActions() {
    std::string actions(ActionStringLength, '.');
    actions[0] = 'X';
    return actions;
}

class SceneGame : public PlayCore {
public:
    bool located = true;
    int steps = 0;
    // Set when the game goes (the program's own writes the rank picture then).
    bool* gone = nullptr;

    ~SceneGame() override {
        if (gone != nullptr)
            *gone = true;
    }

    bool Locate() override { return located; }
    bool IsLocated() override { return located; }
    bool IsWindowFound() override { return located; }
    bool IsGameForeground() override { return true; }
    void BringGameToFront() override {}
    bool zoomResetPending() override { return false; }
    std::string locationNote() override { return {}; }
    std::string locationNoteDetail() override { return {}; }
    // Every look sees spot 0's action offered, so the panel keeps its picture.
    std::string Step() override {
        ++steps;
        return sceneActions();
    }
    bool PlayActions(const ActionList&) override { return true; }
    int ReadCoins() override { return 0; }
    bool HasRedMarker() override { return false; }
    ActionList nextMove(const std::string&) override { return {}; }
    bool engineBusy() override { return false; }
    void publishModes(bool, bool) override {}
    const Image* rankImage() const override { return nullptr; }
    const Image* spotSnapshot(int spot) const override { return spot == 0 ? &m_picture : nullptr; }
    const Image* displayImage() const override { return nullptr; }
    Rect displayRegion() const override { return {}; }
    ChosenPoints chosenPoints() const override { return {}; }

private:
    Image m_picture = scenePicture();
};

// The texts of the scene, slot by slot (3 and 5 stay empty).
inline const char* const SceneTexts[6] = {"Monitoring game...", "00:00:42", "Spins: 3", "",
                                          "Coins: -150",        ""};

// Puts the scene's picture into the panel: spot 0's action is offered.
inline void showScenePanel(MainWindowCore& core) {
    core.panel().setActionString(sceneActions());
}

} // namespace spw::test
