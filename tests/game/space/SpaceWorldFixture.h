#pragma once

#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/game/GameSession.h"
#include "game/space/SpaceWorld.h"

#include "../../support/ArchiveBytes.h"
#include "../definitions/SampleBundle.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vek::test {

// One saved actor of the actors record.
struct SavedActor
{
    std::string definition = "player_ship";
    uint32_t id = 1;
    fpVector2 facing{1.0f, 0.0f};
    float angle = 0.0f;
    uint32_t version = 0;
};

// The actors record written field by field, so that each field can be made wrong.
inline Bytes ActorsRecord(uint32_t lastId, uint32_t playerShipId, const std::vector<SavedActor>& actors,
                          uint32_t version = 0)
{
    return WrittenBytes([&](OutputArchive& out) {
        out.WriteVarint(version);
        out.WriteRaw(lastId);
        out.WriteRaw(playerShipId);
        out.WriteVarint(actors.size());
        for (const SavedActor& actor : actors) {
            out.WriteString(actor.definition);
            out.WriteVarint(actor.version);
            out.WriteRaw(actor.id);
            out.WriteRaw(actor.facing);
            out.WriteRaw(actor.angle);
        }
    });
}

// One of a world's records under the name LoadError calls.
struct WorldRecord
{
    SpaceWorld& world;
    void (SpaceWorld::*load)(InputArchive&);
    void Load(InputArchive& in) { (world.*load)(in); }
};

// A world over a fresh session and the sample definitions, which records the ids it announces.
class SpaceWorldTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { LoadSampleDefinitions(); }

    // The CorruptData message of loading the bytes as one of the world's records, or "(no error)".
    std::string LoadActorsError(const Bytes& bytes)
    {
        return LoadRecordError(bytes, &SpaceWorld::LoadActors);
    }
    std::string LoadCameraError(const Bytes& bytes)
    {
        return LoadRecordError(bytes, &SpaceWorld::LoadCamera);
    }

    std::string LoadRecordError(const Bytes& bytes, void (SpaceWorld::*load)(InputArchive&))
    {
        WorldRecord record{world, load};
        return LoadError(bytes, record);
    }

    Bytes SavedActors() const
    {
        return WrittenBytes([&](OutputArchive& out) { world.SaveActors(out); });
    }

    std::shared_ptr<Persistent> persistent = std::make_shared<Persistent>();
    GameSession session{persistent};
    SpaceWorld world{session};
    std::vector<uint32_t> added;
    std::vector<uint32_t> removed;
    ConnectionHandle addedConnection =
        world.actorAddedEvent.Connect([this](SpaceActor& actor) { added.push_back(actor.id); });
    ConnectionHandle removedConnection =
        world.actorRemovedEvent.Connect([this](SpaceActor& actor) { removed.push_back(actor.id); });
};

} // namespace vek::test
