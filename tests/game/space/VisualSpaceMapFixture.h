#pragma once

#include "engine/foundation/definitions/DefinitionTableBase.h"
#include "engine/foundation/math/Random.h"
#include "engine/runtime/assets/AssetSet.h"
#include "engine/runtime/assets/AssetTypeRegistry.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/game/GameSession.h"
#include "game/space/SpaceActor.h"
#include "game/space/SpaceMapAsset.h"
#include "game/space/SpaceWorld.h"
#include "game/space/VisualSpaceMap.h"

#include "../../support/FrontEndFixture.h"
#include "../../support/TempFolder.h"

#include <boost/format.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

namespace vek::test {

// One node of a test map.
struct MapNodeSpec
{
    int32_t id = 0;
    fpVector2 position;
    std::string encounter;
};

// The visual map over a fresh session and world on the built bundle, its in-game asset set loaded, the
// camera showing the layout's 1920 x 1080. The bundle is the built one's files, linked, with the maps a test
// writes beside them and three more encounters: "test_challenge", a boarding challenge, and
// "test_bare_raid" and "test_bare_challenge", a raid and a challenge whose space character names no
// definition, so they show no figure.
class VisualSpaceMapFixture : public FrontEndFixture
{
public:
    static constexpr const char* kEncounterOverlay = "Definitions/encounters_visual_map.xml";

    static void SetUpTestSuite()
    {
        Folder() = std::make_unique<TempFolder>();
        LinkBundle(VEK_BUNDLE_DIR, BundlePath());
        WriteBundleFile(kEncounterOverlay, R"(<?xml version="1.0" encoding="utf-8"?>
<EncounterDefinitions>
  <Encounter><Name>test_challenge</Name><Template>base_boarding</Template><IsChallenge>true</IsChallenge>
    <SharedLocationName>challenge_space</SharedLocationName></Encounter>
  <Encounter><Name>test_bare_raid</Name><Template>base_boarding</Template>
    <SpaceCharacter>Space/unlisted</SpaceCharacter><SharedLocationName>bare_space</SharedLocationName></Encounter>
  <Encounter><Name>test_bare_challenge</Name><Template>test_bare_raid</Template><IsChallenge>true</IsChallenge>
    <SharedLocationName>bare_space</SharedLocationName></Encounter>
</EncounterDefinitions>
)");
        FileHandler::Init(BundlePath(), "");
        DefinitionTableBase::LoadTablesOnce(1);
        LoadFrontEndDefinitions();
        LoadInGameDefinitions();
        // Where an earlier suite of the program loaded the tables from another bundle.
        if (!EncounterDefinition::GetTable().FindRecord("test_challenge"))
            EncounterDefinition::GetTable().LoadFile(kEncounterOverlay);
    }
    static void TearDownTestSuite() { Folder().reset(); }

    void SetUp() override
    {
        StartOn(BundlePath());
        RegisterAssetType<SpaceMapAsset>("SpaceMap");
        Random::InitGlobal(7);
        m_ingame = m_assets.Get<AssetSet>(const_string_ref("ingame"));
        session = std::make_unique<GameSession>(persistent);
        world = std::make_unique<SpaceWorld>(*session);
        world->camera.visibleRect = fpRect(0.0f, 0.0f, 1920.0f, 1080.0f);
        world->camera.viewport = world->camera.visibleRect;
        visual = std::make_unique<VisualSpaceMap>(m_assets, *world);
        visual->InitGraphics();
    }
    void TearDown() override
    {
        visual.reset();
        world.reset();
        session.reset();
        m_ingame.reset();
        Random::ShutdownGlobal();
        FrontEndFixture::TearDown();
    }

    // The folders made anew, each file linked to the built one.
    static void LinkBundle(const std::filesystem::path& from, const std::filesystem::path& to)
    {
        namespace fs = std::filesystem;
        fs::create_directories(to);
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(from)) {
            const fs::path target = to / fs::relative(entry.path(), from);
            if (entry.is_directory())
                fs::create_directories(target);
            else
                fs::create_symlink(fs::absolute(entry.path()), target);
        }
    }
    static std::string BundlePath() { return *Folder() / "Bundle"; }
    static void WriteBundleFile(const std::string& path, std::string_view text)
    {
        const std::filesystem::path full = std::filesystem::path(BundlePath()) / path;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary) << text;
    }

    // Loads the nodes and edges as the session's map, every node revealed and open, and, when announced,
    // emits the map's reset, which lets the visual map build its nodes again at the next frame.
    void UseMap(const std::vector<MapNodeSpec>& nodes, const std::vector<std::pair<int32_t, int32_t>>& edges,
                bool announce = true)
    {
        std::string nodeXml, edgeXml;
        for (const MapNodeSpec& node : nodes) {
            nodeXml += (boost::format("<Node><Id>%1%</Id><Name>n%1%</Name><Position>%2% %3%</Position>") %
                        node.id % node.position.x % node.position.y)
                           .str();
            if (!node.encounter.empty())
                nodeXml += "<Encounter>" + node.encounter + "</Encounter>";
            nodeXml += "</Node>";
        }
        for (const auto& [first, second] : edges)
            edgeXml += (boost::format("<Edge First=\"%1%\" Second=\"%2%\"/>") % first % second).str();
        const std::string name = "test_map_" + std::to_string(++m_mapCount);
        WriteBundleFile("SpaceMaps/" + name + ".ge", "<?xml version='1.0'?>\n<SpaceMap><Nodes>" + nodeXml +
                                                         "</Nodes><Edges>" + edgeXml +
                                                         "</Edges></SpaceMap>\n");
        FileHandler::ScanBundle();
        session->spaceMap.Load(name, m_assets);
        for (SpaceMapNode& node : session->spaceMap.GetNodes()) {
            node.revealed = true;
            node.blocked = false;
        }
        if (announce)
            session->spaceMapResetEvent.Emit();
    }

    SpaceMapNode& Node(int32_t id) { return *session->spaceMap.FindNodeById(id); }
    const VisualSpaceMapNode& NodeVisual(int32_t id) { return *visual->FindNodeVisual(id); }

    // The player's ship resting at the node.
    SpaceActor& PlaceShip(int32_t nodeId)
    {
        SpaceActor& ship = world->AddActor("player_ship", Node(nodeId).position);
        world->SetPlayerShip(ship.id);
        ship.node = &Node(nodeId);
        return ship;
    }

    void Frames(int count, float dt = 1.0f / 60.0f)
    {
        for (int frame = 0; frame < count; ++frame)
            visual->Update(dt);
    }

    std::shared_ptr<AssetSet> m_ingame;
    std::shared_ptr<Persistent> persistent = std::make_shared<Persistent>();
    std::unique_ptr<GameSession> session;
    std::unique_ptr<SpaceWorld> world;
    std::unique_ptr<VisualSpaceMap> visual;

private:
    static std::unique_ptr<TempFolder>& Folder()
    {
        static std::unique_ptr<TempFolder> folder;
        return folder;
    }

    int m_mapCount = 0;
};

} // namespace vek::test
