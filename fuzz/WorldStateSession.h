#pragma once

#include "../tests/support/SampleEntityKinds.h"
#include "engine/foundation/math/Random.h"
#include "game/script/Sequence.h"
#include "game/session/game/GameSession.h"
#include "game/session/campaign/Persistent.h"

#include <memory>

// The session a fuzzed world state is read into: the sample entity kinds and one fake sequence kind, made
// once per process.
inline vek::GameSession& WorldStateSession()
{
    static vek::GameSession* session = [] {
        vek::Random::InitGlobal(1);
        vek::test::LoadSampleEntityKinds();
        vek::RegisterSequenceType("wait", [] { return std::make_shared<vek::Sequence>("wait"); });
        return new vek::GameSession(std::make_shared<vek::Persistent>());
    }();
    return *session;
}
