#pragma once

namespace vek {

class Simulator;
class World;
class Entity;
struct UpdateInfo;

// The game objects carried on others' characters. A stand-in until attachments exist: nothing is attached.
class AttachmentSimulator
{
public:
    AttachmentSimulator(Simulator&, World&) {}

    void Update(const UpdateInfo&) {}
    bool IsAttached(const Entity&) const { return false; }
    void SpawnAttachments(Entity&) {}
};

} // namespace vek
