// Arbitrary bytes as a ".kbz" rigid character: reading must either throw the reader's own error or give a
// character within the limits that animates and draws without faults.
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/characters/RigidCharacter.h"
#include "engine/graphics/characters/RigidCharacterDefinition.h"
#include "engine/graphics/characters/RigidCharacterLoadError.h"
#include "engine/graphics/characters/RigidCharacterReader.h"

#include <cstdlib>
#include <memory>

// Reads the bytes into character data, checks its counts, hands it to a shared definition and
// plays its clips on a rig built from that. Only the reader's own error is caught, so any other
// exception ends the run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using Limits = vek::RigidCharacterLimits;
    try {
        vek::RigidCharacterData character = vek::ReadRigidCharacter(data, size, "fuzz");
        // Checked before the move below, which gives the data away; from there on the clips are
        // read through the definition.
        if (character.bones.size() > Limits::kMaxBones || character.shapes.size() > Limits::kMaxShapes ||
            character.emitters.size() > Limits::kMaxEmitters || character.clips.size() > Limits::kMaxClips)
            std::abort();
        auto definition = std::make_shared<vek::RigidCharacterDefinition>();
        definition->SetData(std::move(character), "fuzz");
        vek::RigidCharacter rig(definition);
        vek::QuadBatch batch(64);
        for (const vek::CharacterClip& clip : definition->GetData().clips) {
            vek::AnimationPlayRequest request;
            request.clipName = clip.name;
            request.playMode = vek::kPlayLoop;
            // The length of the name picks channel 0, 1 or 2, so a four-letter clip plays on
            // channel 1 and several clips can meet on one channel.
            request.channel = static_cast<int32_t>(clip.name.size() % 3);
            rig.GetAnimationPlayer().Play(request);
        }
        for (int frame = 0; frame < 3; ++frame)
            rig.Update(0.3f);
        rig.Draw(batch);
        // The result is dropped; only the computation matters.
        rig.GetBounds(-1);
    } catch (const vek::RigidCharacterLoadError&) {
    }
    return 0;
}
