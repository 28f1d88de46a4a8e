#pragma once

#include "engine/foundation/text/const_string_ref.h"

#include <string>
#include <vector>

namespace vek {

class Simulator;
class World;
class Entity;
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
    const std::vector<std::string>& GetSpawnedTexts() const { return m_texts; }

private:
    std::vector<std::string> m_texts;
};

} // namespace vek
