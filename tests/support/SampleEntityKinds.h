#pragma once

#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"
#include "engine/foundation/definitions/DefinitionTableBase.h"
#include "engine/foundation/files/FileHandler.h"
#include "game/actions/ActionFactory.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/definitions/presentation/AnimationDefinition.h"
#include "game/mission/perks/PerkData.h"

#include "TempFolder.h"

#include <memory>
#include <string>

namespace vek::test {

// A perk kind whose record is one byte, its level.
class FakePerk : public PerkData
{
public:
    using PerkData::PerkData;

    void Save(OutputArchive& out) const override { out.WriteByte(level); }
    void Load(InputArchive& in) override { level = in.ReadByte(); }

    uint8_t level = 0;
};

class FakeAction : public Action
{
public:
    using Action::Action;
};

// The sample bundle's definition stages 2 and 3 in the registered tables, their animation machines (every
// rig's machine checked to exist), and fake kinds for the sample perk and action classes. Once per process;
// entities may then be made from the sample definitions.
inline void LoadSampleEntityKinds()
{
    static const bool loaded = [] {
        static TempFolder user;
        FileHandler::Init(std::string(VEK_SOURCE_DIR) + "/content/Bundle", user / "user");
        DefinitionTableBase::LoadTables(2);
        DefinitionTableBase::LoadTables(3);
        BuildAnimationMachines(AnimationDefinition::GetTable(), GetAnimationMachines());
        CheckRigAnimations(GameObjectDefinition::GetTable(), GetAnimationMachines());
        CheckRigAnimations(ActorDefinition::GetTable(), GetAnimationMachines());
        for (const char* perkClass : {"PerkStatChange", "PerkWhileModified"})
            PerkData::RegisterType(perkClass, [](std::shared_ptr<const PerkDefinition> definition) {
                return std::make_shared<FakePerk>(std::move(definition));
            });
        for (const char* actionClass : {"Move", "Shoot", "Throw"})
            RegisterActionCreator(actionClass, [](std::shared_ptr<const ActionDefinition> definition) {
                return ActionPtr(new FakeAction(std::move(definition)));
            });
        return true;
    }();
    (void)loaded;
}

} // namespace vek::test
