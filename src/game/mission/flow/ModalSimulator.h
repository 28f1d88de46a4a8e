#pragma once

#include "engine/foundation/containers/Event.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vek {

class ModalDefinition;
class Simulator;
class World;

// Shows the mission's modal dialogs by name: a titled text with one button, or two for a question. A reply
// whose requirements fail shows why and then the modal again; an accepted reply runs its effects ("Money",
// "Conversation" and event steps) and then the caller's continuation.
class ModalSimulator
{
public:
    // With the accepted reply's index.
    using Then = std::function<void(int32_t reply)>;

    ModalSimulator(Simulator& owner, World& world) : m_owner(owner), m_world(world) {}

    // False, showing nothing, for an unknown name.
    bool Show(const std::string& name, Then then);

private:
    void Open(std::shared_ptr<const ModalDefinition> modal, Then then);
    void OnAnswer(const std::shared_ptr<const ModalDefinition>& modal, const Then& then, int32_t reply);
    // Some "Money" requirement of the reply asks for more than the campaign holds.
    bool Refuses(const ModalDefinition& modal, int32_t reply) const;
    void RunEffects(const ModalDefinition& modal, int32_t reply);

    Simulator& m_owner;
    World& m_world;
    std::vector<ConnectionHandle> m_connections;
};

} // namespace vek
