#pragma once

namespace vek {

class Simulator;
class World;
struct UpdateInfo;

// Chooses the battle's music. A stand-in until the music logic exists.
class MusicSimulator
{
public:
    MusicSimulator(Simulator&, World&) {}

    void Update(const UpdateInfo&) {}
};

} // namespace vek
