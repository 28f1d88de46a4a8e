#pragma once

#include "engine/runtime/assets/AssetTypeRegistry.h"
#include "engine/ui/indicators/IndicatorBar.h"
#include "engine/ui/widgets/Label.h"
#include "game/menus/mission/MissionDescriptionScreen.h"
#include "game/menus/mission/MissionInfoIcon.h"
#include "game/menus/mission/MissionInfoPanel.h"
#include "game/space/SpaceMapAsset.h"
#include "game/space/SpaceWorld.h"

#include "../crew/CrewFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace vek::test {

// Nodes of the sample map.
constexpr int32_t kHomeDock = 10;
constexpr int32_t kPirateDen = 12;
constexpr int32_t kRustyBar = 14;
constexpr int32_t kAsteroidField = 15;
constexpr int32_t kDerelict = 17;

// The node's exit out of the territory.
inline void MakeExit(SpaceMap& map, const char* nodeName)
{
    const ExitDestination exit{const_string_ref(nodeName), const_string_ref("ice_belt"),
                               const_string_ref("outer_rim_north")};
    map.SetExits(std::span(&exit, 1));
}

// Over a crew fixture (plain or drawing): the sample map "outer_rim" in a fresh session, every node revealed,
// with a world whose player ship rests at the home dock (node 10) and whose camera shows map units as screen
// units.
template <class Base> class MissionFixtureOn : public Base
{
protected:
    void SetUp() override
    {
        Base::SetUp();
        RegisterAssetType<SpaceMapAsset>("SpaceMap");
        this->m_session->spaceMap.Load("outer_rim", this->m_assets);
        for (SpaceMapNode& node : this->m_session->spaceMap.GetNodes())
            node.revealed = true;
        m_world = std::make_unique<SpaceWorld>(*this->m_session);
        m_world->SetPlayerShip(m_world->AddActor("player_ship", {}).id);
        StandAt(kHomeDock);
    }
    void TearDown() override
    {
        m_world.reset();
        Base::TearDown();
    }

    SpaceMapNode& Node(int32_t id) { return *this->m_session->spaceMap.FindNodeById(id); }
    // The ship rests on the node, which becomes the current one.
    void StandAt(int32_t id)
    {
        this->m_persistent->SpaceMapNode = id;
        m_world->GetPlayerShip()->position = Node(id).position;
        m_world->GetPlayerShip()->moving = false;
    }
    void MakeExit(const char* nodeName) { test::MakeExit(this->m_session->spaceMap, nodeName); }

    std::unique_ptr<MissionDescriptionScreen>
    MakeScreen(int32_t mode = MissionDescriptionScreen::kSpaceMapMode)
    {
        return std::make_unique<MissionDescriptionScreen>(&this->m_menu, mode, *this->m_session,
                                                          m_world.get());
    }

    static MenuItem& Bubble(const MissionDescriptionScreen& screen)
    {
        return *screen.FindChild<MenuItem>("panel_mission_menu");
    }
    static std::string Title(const MissionDescriptionScreen& screen)
    {
        return Bubble(screen).FindChild<Label>("label_header")->GetDisplayText();
    }
    static std::string Description(const MissionDescriptionScreen& screen)
    {
        return Bubble(screen).FindChild<Label>("label_description")->GetDisplayText();
    }
    // The accept entry's text id, or "(invisible)".
    static std::string AcceptText(const MissionDescriptionScreen& screen)
    {
        const IndicatorBarEntry& entry = screen.GetBar()->GetEntries().at(1);
        return entry.invisible ? "(invisible)" : entry.textId;
    }
    // The row from its left end: "*" a lit icon, "o" an unlit one, each group's sprite initial before it.
    static std::string Row(const MissionInfoPanel& panel)
    {
        std::vector<MissionInfoPanel::IconEntry> icons = panel.GetIcons();
        std::ranges::sort(icons, [](const auto& a, const auto& b) { return a.offset > b.offset; });
        std::string row;
        for (const auto& entry : icons) {
            const std::string& name = entry.icon->GetSprite()->GetName();
            row += name == "mission_stars" ? 's' : name == "summary_crew" ? 'c' : 'k';
            row += entry.icon->IsLit() ? '*' : 'o';
        }
        return row;
    }

    std::unique_ptr<SpaceWorld> m_world;
};

using MissionFixture = MissionFixtureOn<CrewFixture>;

} // namespace vek::test
