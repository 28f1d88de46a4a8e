/*
 * Plays the cutscene named in the settings, then requests the application state that the settings
 * give as the next one. The constructor looks the name up and makes a player only if a definition
 * is found; input, updates and drawing pass straight through to that player.
 */
#include "game/session/states/Intro.h"

#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/foundation/text/const_string_ref.h"
#include "engine/runtime/system/SystemComponents.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "game/definitions/presentation/CutsceneDefinition.h"
#include "game/session/states/CutscenePlayer.h"

namespace vek {
namespace {

constexpr const char* kNameSetting = "Cutscene.Name";
constexpr const char* kNextStateSetting = "Cutscene.SystemState";
constexpr int32_t kSwitchWithFade = 1;

} // namespace

Intro::Intro(System::MessageHandler sendMessage, SystemComponents& components)
    : m_sendMessage(std::move(sendMessage))
{
    const const_string_ref name(SettingsHandler::Instance()->TakeString(kNameSetting));
    const std::shared_ptr<CutsceneDefinition> definition = CutsceneDefinition::GetTable().Find(name);
    if (!definition) {
        // Without a player no finished event can fire, so the request is sent from here, and the
        // null m_player turns the other calls into no-ops.
        OnCutsceneFinished();
        return;
    }
    m_player = std::make_unique<CutscenePlayer>(components, *definition);
    m_finished = m_player->finished.Connect(this, &Intro::OnCutsceneFinished);
}

Intro::~Intro() = default;

void Intro::OnCutsceneFinished()
{
    m_sendMessage({kSwitchWithFade, SettingsHandler::Instance()->ResetToDefault(kNextStateSetting)});
}

bool Intro::HandleInput(UserInput& input)
{
    return m_player && m_player->HandleInput(input);
}

void Intro::Update(const UpdateInfo& info)
{
    if (m_player)
        m_player->Update(info.dt);
}

void Intro::Draw(DrawContext& context)
{
    if (m_player)
        m_player->Draw(context);
}

} // namespace vek
