#pragma once

#include "engine/foundation/math/fpVector2.h"
#include "engine/foundation/text/const_string_ref.h"

#include <string>
#include <vector>

namespace vek {

class Simulator;
class World;
class Entity;
class GameObject;
struct UpdateInfo;

// Floats the battle's world texts. A stand-in until world texts exist: it keeps the texts asked for and
// shows none.
class WorldTextSimulator
{
public:
    WorldTextSimulator(Simulator&, World&) {}

    void Update(const UpdateInfo&) {}
    void SpawnWorldText(const Entity&, const_string_ref /*definition*/, const std::string& text,
                        const_string_ref /*icon*/)
    {
        m_texts.push_back(text);
    }
    // At a point, and above an object, with an icon text.
    void SpawnWithIcon(const_string_ref /*definition*/, fpVector2 /*position*/, const std::string& text,
                       const_string_ref /*icon*/)
    {
        m_texts.push_back(text);
    }
    void SpawnForActorWithIcon(const GameObject&, const_string_ref /*definition*/, const std::string& text,
                               const_string_ref /*icon*/)
    {
        m_texts.push_back(text);
    }
    const std::vector<std::string>& GetSpawnedTexts() const { return m_texts; }

private:
    std::vector<std::string> m_texts;
};

} // namespace vek
