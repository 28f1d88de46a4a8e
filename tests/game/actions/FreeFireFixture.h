#pragma once

#include "engine/graphics/characters/RigidCharacter.h"
#include "game/actions/ActionContext.h"
#include "game/actions/attacks/ActionFreeFire.h"
#include "game/battle/physics/PhysicsSimulator.h"
#include "game/battle/presentation/RigidCharacterSimulator.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/definitions/actors/ActorDefinition.h"

#include "../../support/CharacterFixture.h"
#include "../../support/HeadlessBattle.h"

#include <functional>
#include <memory>

namespace vek::test {

// The headless battle in combat with the first crew member's turn begun: shots fly at chest height, and the
// first enemy wears a chain character whose hit box the shots meet.
class FreeFireFixture : public HeadlessBattle
{
protected:
    static constexpr float kChestHeight = 30.0f;

    void SetUp() override
    {
        HeadlessBattle::SetUp();
        ASSERT_NO_FATAL_FAILURE(BeginFirstTurn());
        crew = Current();
        enemy = world->Registry.FindActor(enemyIds.front());
        // Shots leave from the pivot at chest height: the measured curves are put aside.
        for (Actor* actor : {crew, enemy}) {
            actor->AimCurve = AimCurve();
            actor->AimCurve.pivotHeight = kChestHeight;
        }
        Dress(*enemy);
        crew->Facing = {1.0f, 0.0f};
        crew->AimAngle = crew->AimGoal = 0.0f;
    }
    // A hit box round the chest, as the rigid characters give one.
    void Dress(Actor& actor)
    {
        auto character = std::make_shared<RigidCharacter>(ChainDefinition());
        character->position = actor.Body.GetPosition() - fpVector2(0.0f, kChestHeight);
        character->Update(0.0f);
        RigidCharacterSimulator::CharacterRecord& record = world->Characters->Registry[actor.Id];
        record.character = std::move(character);
        // Held where it was put: the first pass leaves records of hanging entities alone.
        record.attached = true;
        simulator->GetPhysicsSimulator().SetCollisionBox(actor, {-20.0f, -60.0f, 80.0f, 60.0f});
    }
    static void RedefineActor(Actor& actor, const std::function<void(ActorDefinition&)>& change)
    {
        auto copy = std::make_shared<ActorDefinition>(*actor.ActorDef);
        change(*copy);
        actor.ActorDef = copy;
        actor.Definition = std::move(copy);
    }
    // The sample definition with the properties set.
    static std::shared_ptr<ActionDefinition>
    Changed(const char* name, const std::vector<std::pair<const char*, const char*>>& values)
    {
        auto definition = std::make_shared<ActionDefinition>(*ActionDefinition::GetTable().Find(name));
        for (const auto& [key, value] : values)
            definition->properties.GetOrAdd(key) = Variant(value);
        return definition;
    }
    ActionContext Context(Actor& actor) const { return ActionContext{*simulator, *world, actor}; }
    ActionFreeFire* CurrentFreeFire(const Actor& actor) const
    {
        return dynamic_cast<ActionFreeFire*>(actor.CurrentAction.get());
    }
    // Frames until the condition holds; false when it did not within the limit.
    bool StepUntil(const std::function<bool()>& done, int32_t limit = 300)
    {
        for (int32_t frame = 0; frame < limit; ++frame) {
            if (done())
                return true;
            Step();
        }
        return done();
    }

    Actor* crew = nullptr;
    Actor* enemy = nullptr;
};

} // namespace vek::test
