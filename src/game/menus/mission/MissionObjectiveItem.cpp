/*
 * Builds one objective row from a layout sprite, puts it at a given screen position and keeps its
 * text in the current language. The public constructor makes the sprite tree and hands it to the
 * private one, which takes ownership, looks up the label and button, and writes the text. Both
 * widgets are optional, and each later use checks for them.
 */
#include "game/menus/mission/MissionObjectiveItem.h"

#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/graphics/sprites/SpriteManager.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Label.h"
#include "game/hud/SpriteAlpha.h"
#include "game/menus/mission/ObjectiveRowText.h"

namespace vek {
namespace {

SpritePtr CreateRow(const SpriteManager* sprites)
{
    return sprites != nullptr ? sprites->CreateSprite(MissionObjectiveItem::kSpriteName) : SpritePtr();
}

} // namespace

MissionObjectiveItem::MissionObjectiveItem(MenuComponents* context, MenuItem* parent,
                                           const SpriteManager* sprites, const fpVector2& position,
                                           std::string textId, int32_t count, int32_t target)
    : MissionObjectiveItem(context, parent, CreateRow(sprites), position, std::move(textId), count, target)
{
}

// The base class gets the raw tree pointer while the parameter still owns the tree; ownership
// moves only in the body, before the child lookups.
MissionObjectiveItem::MissionObjectiveItem(MenuComponents* context, MenuItem* parent, SpritePtr tree,
                                           const fpVector2& position, std::string textId, int32_t count,
                                           int32_t target)
    : MenuItem(context, parent, MenuItemDesc::Empty(), tree.get(), kNeverFocusable),
      m_textId(std::move(textId)), m_count(count), m_target(target)
{
    OwnLayoutTree(std::move(tree));
    m_label = FindChild<Label>("label_objective");
    m_button = FindChild<Button>("button_item");
    const fpRect& rect = GetScreenRect();
    // Only the position changes; the size stays that of the layout.
    SetScreenRect(fpRect(position.x, position.y, rect.width, rect.height));
    WriteText();
    if (LocalizationHandler* texts = LocalizationHandler::Instance())
        m_languageConnection = texts->GetLanguageChangedEvent().Connect([this] { WriteText(); });
}

MissionObjectiveItem::~MissionObjectiveItem() = default;

// Rebuilds the whole text from the stored id and numbers, so it serves both construction and a
// language change.
void MissionObjectiveItem::WriteText()
{
    if (m_label != nullptr)
        m_label->SetText(ObjectiveRowText(m_textId, m_count, m_target));
}

void MissionObjectiveItem::SetCompleted(bool completed)
{
    if (m_button != nullptr)
        m_button->toggled = completed;
    if (m_label != nullptr)
        SetSpriteAlpha(*m_label, completed ? kCompletedAlpha : 1.0f);
}

bool MissionObjectiveItem::HandleInput(UserInput&)
{
    return false;
}

} // namespace vek
