#pragma once

#include "engine/foundation/math/fpVector2.h"
#include "engine/foundation/text/const_string_ref.h"

#include <string>
#include <unordered_set>

namespace vek {

class GameObject;
class Simulator;
class World;
class WorldText;
class WorldTextDefinition;
struct UpdateInfo;

// Spawns the battle's floating texts (damage numbers, action names, spoken lines), staggers those above
// one object in time, and moves, scales, pushes apart, fades and removes them every frame. The texts are
// entities of the world; a definition name the table lacks gives no text and one log line.
class WorldTextSimulator
{
public:
    WorldTextSimulator(Simulator& owner, World& world);

    // At a point, added at once; null when it cannot be made.
    WorldText* Spawn(const_string_ref definition, fpVector2 position, const std::string& text);
    WorldText* SpawnWithIcon(const_string_ref definition, fpVector2 position, const std::string& text,
                             const_string_ref icon);
    // Above the object, one after another: null when the object's texts are already too far behind.
    // SpawnAtActor keeps the definition's own text.
    WorldText* SpawnAtActor(GameObject& object, const_string_ref definition);
    WorldText* SpawnForActor(GameObject& object, const_string_ref definition, const std::string& text);
    WorldText* SpawnForActorWithIcon(GameObject& object, const_string_ref definition, const std::string& text,
                                     const_string_ref icon);

    void Update(const UpdateInfo& frame);

private:
    const WorldTextDefinition* FindDefinition(const_string_ref name);
    WorldText* SpawnAbove(GameObject& object, const_string_ref definition);
    void Move(WorldText& text, float dt) const;
    void PushApart(WorldText& text, float dt) const;

    Simulator& m_owner;
    World& m_world;
    std::unordered_set<std::string> m_reportedMissing;
};

} // namespace vek
