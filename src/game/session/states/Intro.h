#pragma once

#include "engine/foundation/containers/Event.h"
#include "engine/runtime/system/StateSurface.h"
#include "engine/runtime/system/SystemMessage.h"

#include <memory>

namespace vek {

class CutscenePlayer;
struct SystemComponents;

// Application state 3: plays the cutscene the setting "Cutscene.Name" names, then asks for the state that
// "Cutscene.SystemState" holds; both settings return to their defaults once read. A name no cutscene has
// skips straight to the request, sent from the constructor. Main thread only.
class Intro : public StateSurface
{
public:
    Intro(System::MessageHandler sendMessage, SystemComponents& components);
    ~Intro() override;

    bool HandleInput(UserInput& input) override;
    void Update(const UpdateInfo& info) override;
    void Draw(DrawContext& context) override;

    const CutscenePlayer* GetPlayer() const { return m_player.get(); }

private:
    void OnCutsceneFinished();

    System::MessageHandler m_sendMessage;
    ConnectionHandle m_finished;
    std::unique_ptr<CutscenePlayer> m_player;
};

} // namespace vek
