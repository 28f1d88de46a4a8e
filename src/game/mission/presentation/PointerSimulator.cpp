/*
 * ShowPointer creates or refreshes an entry in the world's pointer map and marks it as kept alive,
 * while Update advances the entries and erases those without the mark. The definition table
 * decides whether a pointer can be shown and which of two rivals wins.
 */
#include "game/mission/presentation/PointerSimulator.h"

#include "engine/foundation/settings/LogHandler.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "game/definitions/presentation/PointerDefinition.h"
#include "game/hud/PointerVisual.h"
#include "game/world/World.h"

#include <boost/format.hpp>

namespace vek {

void PointerSimulator::ShowPointer(const std::string& name, uint32_t targetId, const std::string& definition,
                                   fpVector2 target, bool announce)
{
    std::shared_ptr<const PointerDefinition> record = PointerDefinition::GetTable().Find(definition);
    if (!record) {
        if (m_unknownDefinitions.insert(definition).second)
            LogHandler::Log(
                LogChannel::kDefinitions, LogHandler::kWarning,
                (boost::format("Pointer '%1%' has no definition; it is not shown") % definition).str());
        return;
    }
    // Indexing inserts an empty slot for a new key. It is filled below before the function
    // returns, which matters because Update dereferences the entries without a null check.
    std::unique_ptr<PointerVisual>& slot = m_world.Pointers[World::PointerKey(name, targetId)];
    const bool replaces = slot && &slot->GetDefinition() != record.get();
    // An equal priority also loses. The refused request does not keep the existing pointer alive.
    if (replaces && record->Priority <= slot->GetDefinition().Priority)
        return;
    if (!slot || replaces) {
        slot = std::make_unique<PointerVisual>(record);
        // Only a pointer made here is announced: a requester refreshing it every frame would sound every
        // frame.
        if (announce)
            m_world.PlaySoundAt(record->Sound, target, 1.0f, 1.0f);
        else
            slot->SetPhaseScale(1.0f);
    }
    slot->KeepAlive();
    slot->SetTarget(target);
}

void PointerSimulator::Update(const UpdateInfo& frame)
{
    for (auto it = m_world.Pointers.begin(); it != m_world.Pointers.end();) {
        PointerVisual& pointer = *it->second;
        // The mark is read before the pointer's own update, and erase supplies the next iterator,
        // so removal does not break the loop.
        const bool requested = pointer.IsKeptAlive();
        pointer.SetView(m_world.Camera.visibleRect, m_world.Camera.view);
        pointer.Update(frame);
        it = requested ? std::next(it) : m_world.Pointers.erase(it);
    }
}

} // namespace vek
