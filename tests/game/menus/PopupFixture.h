/*
 * Shared ground for tests that open popups: it registers the widget types, hands out a
 * MenuComponents wired to a cue recorder, and empties the global popup stack before and after each
 * test so that no popup leaks into the next one.
 */
#pragma once

#include "FrontEndFixture.h"

#include "engine/audio/ISoundPlayer.h"
#include "engine/runtime/PopupStack.h"
#include "engine/ui/MenuComponents.h"
#include "engine/ui/MenuItemFactory.h"
#include "game/menus/GameWidgetTypes.h"

#include <string>
#include <vector>

namespace vek::test {

// Keeps the cue names in the order they were played. Every sound gets handle 0 and none ever
// counts as playing.
class CueRecorder : public ISoundPlayer
{
public:
    SoundHandle Play(std::string_view cue, int32_t, const fpVector3&, float, float) override
    {
        cues.emplace_back(cue);
        return 0;
    }
    void Stop(SoundHandle) override {}
    void StopAll() override {}
    void SetPitch(SoundHandle, float) override {}
    void SetVolumeAndPosition(SoundHandle, const fpVector3&, float) override {}
    bool IsPlaying(SoundHandle) override { return false; }

    std::vector<std::string> cues;
};

// The sample bundle with the game's widget types, a cue recorder and an empty popup stack.
class PopupFixture : public FrontEndFixture
{
protected:
    void SetUp() override
    {
        FrontEndFixture::SetUp();
        MenuItemFactory::RegisterBuiltins();
        RegisterGameWidgetTypes();
        ClearPopupStack();
    }
    void TearDown() override
    {
        // Popups go while the base fixture's assets and fonts are still set up.
        ClearPopupStack();
        FrontEndFixture::TearDown();
    }

    static void ClearPopupStack()
    {
        // The front is read anew each round because removing a popup changes the stack.
        while (!GetPopupStack().empty())
            RemovePopup(GetPopupStack().front());
    }

    CueRecorder m_cues;
    // Holds the address of m_cues, which is declared before it and therefore outlives it.
    MenuComponents m_menu{&m_assets, nullptr, &m_cues, &m_fonts, "menu_ok", "menu_cancel"};
};

} // namespace vek::test
