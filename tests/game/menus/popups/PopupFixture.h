/*
 * Sets up a front end whose popups and cues a test can watch. Tests pass m_menu to the menus they
 * build; it points at m_cues and at the base fixture's assets and fonts, so these must outlive
 * whatever is built from it.
 */
#pragma once

#include "../../../support/FrontEndFixture.h"
#include "../../../support/CueRecorder.h"

#include "engine/runtime/popups/PopupStack.h"
#include "engine/ui/menus/MenuComponents.h"
#include "engine/ui/menus/MenuItemFactory.h"
#include "game/menus/GameWidgetTypes.h"
#include "game/session/game/GameTypeRegistrar.h"

namespace vek::test {

// The sample bundle with the game's widget types, a cue recorder and an empty popup stack.
class PopupFixture : public FrontEndFixture
{
protected:
    void SetUp() override
    {
        FrontEndFixture::SetUp();
        MenuItemFactory::RegisterBuiltins();
        RegisterGameWidgetTypes(EngineRegistrar());
        ClearPopupStack();
    }
    void TearDown() override
    {
        ClearPopupStack();
        FrontEndFixture::TearDown();
    }

    // The stack outlives the fixture, so a leftover popup would reach the next test.
    static void ClearPopupStack()
    {
        while (!GetPopupStack().empty())
            RemovePopup(GetPopupStack().front());
    }

    CueRecorder m_cues;
    MenuComponents m_menu{&m_assets, nullptr, &m_cues, &m_fonts, "menu_ok", "menu_cancel"};
};

} // namespace vek::test
