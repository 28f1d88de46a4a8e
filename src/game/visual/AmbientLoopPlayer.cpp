#include "game/visual/AmbientLoopPlayer.h"

#include "game/session/game/GameSession.h"
#include "game/world/World.h"

namespace vek {

void AmbientLoopPlayer::Update(const UpdateInfo&)
{
    m_world.GetSession().soundRequests.clear();
}

} // namespace vek
