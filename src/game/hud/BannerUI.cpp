/*
 * Fills a banner's two labels once, then counts its life down in idle frames and asks the menu to
 * close when it runs out.
 */
#include "game/hud/BannerUI.h"

#include "engine/runtime/system/UpdateInfo.h"
#include "engine/ui/widgets/Label.h"
#include "game/definitions/presentation/BannerDefinition.h"

namespace vek {

BannerUI::BannerUI(MenuComponents* context, const BannerDefinition& definition, const std::string& title,
                   const std::string& text)
    : Menu(context, "UI/ui", definition.sprite), m_id(definition.GetName().str()), m_life(definition.life)
{
    // Starts the layout's animation over before the texts are set.
    if (Sprite* layout = GetLayoutNode())
        layout->Reset();
    if (Label* header = FindChild<Label>("label_header"))
        header->SetText(title);
    if (Label* body = FindChild<Label>("label_text"))
        body->SetText(text);
}

bool BannerUI::IsIdle() const
{
    const std::string segment = GetAnimationName();
    if (HasAnimation("idle"))
        return segment == "idle";
    return segment != "intro" && segment != "outro";
}

void BannerUI::Update(const UpdateInfo& info)
{
    Menu::Update(info);
    // Intro time costs no life: a banner with 3 seconds and a one-second intro begins its outro
    // after about 4.
    if (closed || !IsIdle())
        return;
    m_life -= info.dt;
    if (m_life <= 0.0f)
        Close();
}

void BannerUI::SetLife(float seconds)
{
    // Zero passes this test, so a banner told to close can still be given new life until an idle
    // frame takes it below zero.
    if (m_life >= 0.0f)
        m_life = seconds;
}

} // namespace vek
