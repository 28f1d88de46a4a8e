/*
 * Keeps two labels current: one shows the money, the other is tinted along a sine wave. The
 * constructor looks up the world and the labels once, and the later methods test those pointers,
 * so a missing one turns off just its own part. Each update runs the base widget first, then the
 * money, then the pulse.
 */
#include "game/menus/crew/StatusBar.h"

#include "engine/graphics/sprites/Sprite.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/ui/widgets/Label.h"
#include "game/hud/GameUIComponents.h"
#include "game/world/World.h"

#include <cmath>

namespace vek {

StatusBar::StatusBar(MenuComponents* context, MenuItem* parent, const MenuItemDesc& desc, Sprite* node)
    : MenuItem(context, parent, desc, node, kNeverFocusable)
{
    if (GameUIComponents* components = GameUIComponents::From(context))
        m_world = &components->world;
    m_moneyLabel = FindChild<Label>("label_money");
    m_infoLabel = FindChild<Label>("label_info");
    // The layout's own colour is kept as one end of the pulse, as UpdatePulse overwrites the
    // node's colour.
    if (m_infoLabel && m_infoLabel->GetLayoutNode())
        m_baseColor = m_infoLabel->GetLayoutNode()->color;
    // Without a battle there is no money to show, and its words alone would read as broken.
    if (!m_world && m_moneyLabel)
        m_moneyLabel->SetText("");
    UpdateMoney();
}

StatusBar::~StatusBar() = default;

void StatusBar::SetInfoText(const std::string& text)
{
    if (text == m_infoText)
        return;
    m_infoText = text;
    if (m_infoLabel)
        m_infoLabel->SetText(text);
    if (text.empty()) {
        SetAnimation("idle");
        return;
    }
    SetAnimation("active");
    if (Sprite* node = GetLayoutNode())
        if (Sprite* active = node->GetActiveChild())
            active->Reset();
}

void StatusBar::Update(const UpdateInfo& info)
{
    MenuItem::Update(info);
    UpdateMoney();
    UpdatePulse(info.time);
}

void StatusBar::UpdateMoney()
{
    if (!m_world || !m_moneyLabel)
        return;
    const int money = m_world->Money.Displayed;
    // The flag lets the first amount through even when it is 0, which m_shownMoney already holds.
    if (m_moneyShown && money == m_shownMoney)
        return;
    m_moneyShown = true;
    m_shownMoney = money;
    m_moneyLabel->SetArgument(0, std::to_string(money));
}

void StatusBar::UpdatePulse(double now)
{
    Sprite* node = m_infoLabel ? m_infoLabel->GetLayoutNode() : nullptr;
    if (!m_pulseEnabled || !node)
        return;
    // The phase counts from the first pulse, and the difference is taken in double before it is
    // narrowed to float.
    if (!m_pulseStarted) {
        m_pulseStarted = true;
        m_pulseStart = now;
    }
    // Maps the sine from -1..1 to 0..1, at 18 radians a second or about 0.35 seconds a cycle. The
    // first frame has c = 0.5, halfway to red.
    const float c = (std::sin(18.0f * static_cast<float>(now - m_pulseStart)) + 1.0f) / 2.0f;
    const Color4 red(1.0f, 0.0f, 0.0f, 1.0f);
    node->SetColor(Color4(m_baseColor.r * (1.0f - c) + red.r * c, m_baseColor.g * (1.0f - c) + red.g * c,
                          m_baseColor.b * (1.0f - c) + red.b * c, m_baseColor.a * (1.0f - c) + red.a * c));
}

} // namespace vek
