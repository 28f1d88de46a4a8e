// Eyes that blink and a head and jaw that move while the actor speaks.
#include "engine/foundation/math/Random.h"
#include "engine/foundation/math/SimplexNoise.h"
#include "engine/graphics/characters/RigidCharacter.h"
#include "engine/graphics/characters/RigidCharacterDefinition.h"
#include "game/battle/presentation/RigidCharacterSimulator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace vek {
namespace {

// The eyes stay shut this long once the timer runs out.
constexpr float kBlinkLength = 0.1f;
constexpr float kTalkFadeSeconds = 0.2f;

// The first interval is drawn at the first update: characters are also made on the build thread, which
// must not draw from the global generator.
constexpr float kIntervalNotDrawn = -std::numeric_limits<float>::infinity();

void SetEyeHidden(RigidCharacter::HiddenMask& hidden, int32_t shape)
{
    if (shape >= 0 && size_t(shape) < hidden.size())
        hidden.set(size_t(shape));
}

// A turn in the drawing plane.
std::array<float, 9> TurnAboutZ(float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return {c, s, 0.0f, -s, c, 0.0f, 0.0f, 0.0f, 1.0f};
}

// A turn about the horizontal axis, which shortens the bone's y as seen from the front.
std::array<float, 9> TurnAboutX(float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return {1.0f, 0.0f, 0.0f, 0.0f, c, s, 0.0f, -s, c};
}

} // namespace

float RigidCharacterSimulator::NextBlinkInterval()
{
    // Long intervals are the more frequent: 12 - 9 r^2 lies in [3, 12].
    const float r = Random::GetGlobal().NextFloat();
    return 12.0f - 9.0f * r * r;
}

void RigidCharacterSimulator::StartBlinking(CharacterRecord& record)
{
    record.rightEyeShape = -1;
    record.leftEyeShape = -1;
    if (record.character) {
        const RigidCharacterDefinition& definition = record.character->GetDefinition();
        record.rightEyeShape = definition.FindShape("Eye.R").value_or(-1);
        record.leftEyeShape = definition.FindShape("Eye.L").value_or(-1);
    }
    record.blinkTimer = kIntervalNotDrawn;
}

void RigidCharacterSimulator::UpdateBlink(CharacterRecord& record, float dt)
{
    record.blinkTimer -= dt;
    if (record.blinkTimer < -kBlinkLength)
        record.blinkTimer = NextBlinkInterval();
    if (record.blinkTimer <= 0.0f && record.character) {
        RigidCharacter::HiddenMask& hidden = record.character->GetHiddenMask();
        SetEyeHidden(hidden, record.rightEyeShape);
        SetEyeHidden(hidden, record.leftEyeShape);
    }
}

void RigidCharacterSimulator::UpdateTalk(CharacterRecord& record, bool speaking, double clock, float dt)
{
    const float before = record.talkBlend;
    const float change = dt / kTalkFadeSeconds;
    record.talkBlend = std::clamp(before + (speaking ? change : -change), 0.0f, 1.0f);
    if (!record.character)
        return;
    RigidCharacter& character = *record.character;
    if (record.talkBlend <= 0.0f) {
        if (before > 0.0f) {
            character.ClearBoneOverride("Head");
            character.ClearBoneOverride("Jaw");
        }
        return;
    }
    const float blend = record.talkBlend;
    const float nod = FractalNoise1(4, float(clock / 2.8), 0.9f);
    const float open = std::clamp(FractalNoise1(4, float(clock / 1.3), 1.0f), 0.0f, 1.0f);
    character.SetBoneOverride("Head", TurnAboutZ((nod - 0.5f) * blend));
    character.SetBoneOverride("Jaw", TurnAboutX(-blend * (open - 0.25f) * (open - 0.25f)));
}

} // namespace vek
