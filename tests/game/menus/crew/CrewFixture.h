#pragma once

#include "engine/foundation/definitions/DefinitionTableBase.h"
#include "engine/runtime/assets/AssetSet.h"
#include "engine/runtime/input/UserInput.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/ui/menus/MenuItem.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/game/GameSession.h"

#include "../popups/PopupFixture.h"

#include <memory>
#include <string>

namespace vek::test {

// A popup fixture (the plain one, or one that draws) with the sample definitions, the "ingame" asset set
// held (the perk icons and portraits the crew screens find in the cache) and a fresh campaign with a state
// for every sample persona.
template <class Base> class CrewFixtureOn : public Base
{
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override
    {
        Base::SetUp();
        // The asset sets are read at the game's first stage.
        DefinitionTableBase::LoadTablesOnce(1);
        LoadFrontEndDefinitions();
        LoadInGameDefinitions();
        m_ingame = this->m_assets.template Get<AssetSet>(const_string_ref("ingame"));
        m_persistent = std::make_shared<Persistent>();
        m_session = std::make_unique<GameSession>(m_persistent);
    }
    void TearDown() override
    {
        m_session.reset();
        m_persistent.reset();
        m_ingame.reset();
        Base::TearDown();
    }

    PersonaState& Nova() { return *m_persistent->PersonaStates.Find("nova"); }

    static void Run(MenuItem& item, int frames, float dt = kFrame)
    {
        UpdateInfo info;
        info.dt = dt;
        for (int i = 0; i < frames; ++i)
            item.Update(info);
    }

    // An input event with one action pressed this frame.
    static UserInput Pressed(const char* action)
    {
        UserInput input;
        input.GetAction(action).flags = kActionPressed;
        return input;
    }

    // A press and release at the point within one frame.
    static UserInput TapAt(const fpRect& rect)
    {
        UserInput input;
        input.pointer.position = {rect.x + rect.width / 2.0f, rect.y + rect.height / 2.0f};
        input.pointer.pressPosition = input.pointer.position;
        input.pointer.hover = input.pointer.pressed = input.pointer.released = input.pointer.tap = true;
        return input;
    }

    std::shared_ptr<AssetSet> m_ingame;
    std::shared_ptr<Persistent> m_persistent;
    std::unique_ptr<GameSession> m_session;
};

using CrewFixture = CrewFixtureOn<PopupFixture>;

} // namespace vek::test
