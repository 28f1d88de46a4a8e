/*
 * Shows a set of information slides as one card, where each frame of the card's sprite is a slide.
 * ShowCards builds the card and every slide change goes through SetSlide, which sets the visible
 * parts, the number, the arrows and the buttons together. The buttons are a separate menu that
 * gets its input, update and draw calls from here and reports back through OnNext and OnPrev.
 * Going on from the last slide starts the close, and Update drops the card once the menu is
 * closed.
 */
#include "game/menus/mission/InfoCardMenu.h"

#include "engine/audio/ISoundPlayer.h"
#include "engine/foundation/math/fpVector3.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/sprites/SpriteManager.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/input/UserInput.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/ui/menus/MenuComponents.h"
#include "engine/ui/menus/MenuInput.h"
#include "engine/ui/widgets/Label.h"
#include "game/menus/mission/InfoCardMenuSub.h"

#include <algorithm>

namespace vek {
namespace {

// Null when the handler, the set or the named sprite is missing; ShowCards then leaves things as
// they are.
SpritePtr CreateCardSprite(MenuComponents* context, const std::string& name)
{
    if (!context || !context->assetHandler)
        return {};
    const auto set = context->assetHandler->Get<SpriteManager>(const_string_ref(InfoCardMenu::kLayoutFile));
    return set && set->HasSprite(name) ? set->CreateSprite(name) : SpritePtr();
}

} // namespace

InfoCardMenu::InfoCardMenu(MenuComponents* context)
    : Menu(context, kLayoutFile, kLayoutName), m_cardPos(FindChild<MenuItem>("card_pos")),
      m_buttons(std::make_shared<InfoCardMenuSub>(context))
{
    m_buttons->onNext = [this] { OnNext(); };
    m_buttons->onPrev = [this] { OnPrev(); };
}

// The base class's children are destroyed after this class's members, so a card left among them
// could outlive the sprite tree it points into.
InfoCardMenu::~InfoCardMenu()
{
    ClearCard();
}

void InfoCardMenu::PlayCue(const char* cue) const
{
    const MenuComponents* context = GetContext();
    if (context && context->soundPlayer)
        context->soundPlayer->Play(cue, 0, fpVector3(), 1.0f, 1.0f);
}

int32_t InfoCardMenu::GetSlide() const
{
    return m_cardSprite ? m_cardSprite->currentFrame : 0;
}

int32_t InfoCardMenu::GetLastSlide() const
{
    return m_cardSprite ? m_cardSprite->lastFrame : 0;
}

void InfoCardMenu::ShowCards(const std::string& setName)
{
    if (!m_cardPos)
        return;
    SpritePtr sprite = CreateCardSprite(GetContext(), setName);
    if (!sprite)
        return;
    // Only after the new sprite exists, so an unknown name does not take away the card on show.
    ClearCard();

    m_cardSprite = sprite;
    // The frame is the slide number, so it may change only through SetSlide and not by playing.
    m_cardSprite->playing = false;
    // The card's tree lives in m_cardSprite, which is dropped only after the card.
    m_card = std::make_shared<MenuItem>(GetContext(), this, MenuItemDesc::Empty(), sprite.get(), 0);
    m_card->SetNeverFocusable();
    const fpRect& slot = m_cardPos->GetRect();
    const fpRect own = m_card->GetRect();
    m_card->SetRect(fpRect(slot.x + (slot.width - own.width) / 2.0f,
                           slot.y + (slot.height - own.height) / 2.0f, own.width, own.height));
    m_slideNumber = m_card->FindChild<Label>("label_slidenumber");
    m_arrowPrevious = m_card->FindChild<MenuItem>("slidearrow_previous");
    m_arrowNext = m_card->FindChild<MenuItem>("slidearrow_next");
    AddChild(m_card);

    // A step of 0 sets up the first slide without the page sound. It needs the labels and arrows
    // found above.
    SetSlide(0);
    PlayCue("info_open");
    // Has to be cleared before the card becomes visible, or the next Update would take the menu as
    // closed and drop the card.
    closed = false;
    PlayAnimation("intro", false);
    visible = true;
}

// Restarts the animations below the card at each slide change. The given sprite is left out, as
// its frame holds the slide.
void InfoCardMenu::ResetChildFrames(Sprite& sprite) const
{
    for (const SpritePtr& child : sprite.children) {
        child->currentFrame = 0;
        child->time = 0.0f;
        ResetChildFrames(*child);
    }
}

void InfoCardMenu::SetSlide(int32_t step)
{
    if (!m_cardSprite)
        return;
    const int32_t last = m_cardSprite->lastFrame;
    const int32_t current = m_cardSprite->currentFrame;
    // A step past either end leaves before the sound; a step of 0 gets through and refreshes the
    // slide.
    if ((step > 0 && current >= last) || (step < 0 && current <= 0))
        return;
    const int32_t slide = std::clamp(current + step, 0, last);
    m_cardSprite->currentFrame = slide;
    // Keeps the sprite's time in line with the chosen frame: slide 2 at 0.5 seconds a frame is
    // time 1.0.
    m_cardSprite->time = static_cast<float>(slide) * m_cardSprite->frameDuration;
    m_cardSprite->interpolation = 0.0f;
    ResetChildFrames(*m_cardSprite);

    // The range includes both ends: a part with showFirst 1 and showLast 2 is hidden on slide 0
    // and shown on 1 and 2. A part without a layout node keeps its flag.
    for (const std::shared_ptr<MenuItem>& part : m_card->GetChildren())
        if (const Sprite* node = part->GetLayoutNode())
            part->hidden = slide < node->showFirst || slide > node->showLast;
    if (m_slideNumber)
        m_slideNumber->SetText(std::to_string(slide + 1) + "/" + std::to_string(last + 1));
    // After the loop above, which would otherwise overwrite the flag of an arrow that is a direct
    // part of the card.
    if (m_arrowPrevious)
        m_arrowPrevious->hidden = slide == 0;
    if (m_arrowNext)
        m_arrowNext->hidden = slide >= last;
    if (step != 0)
        PlayCue("info_next");
    UpdateButtons();
}

void InfoCardMenu::UpdateButtons()
{
    const int32_t slide = GetSlide();
    // A card with a single slide starts with "done" and a frozen previous button.
    m_buttons->SetNextText(slide < GetLastSlide() ? "next" : "done");
    m_buttons->SetPrevFrozen(slide == 0);
}

void InfoCardMenu::OnNext()
{
    if (!m_cardSprite)
        return;
    if (GetSlide() < GetLastSlide()) {
        SetSlide(+1);
        return;
    }
    // Another press during the closing neither repeats the sound nor closes again.
    if (IsClosing() || closed)
        return;
    PlayCue("info_close");
    Close();
}

void InfoCardMenu::OnPrev()
{
    SetSlide(-1);
}

bool InfoCardMenu::HandleInput(UserInput& input)
{
    if (!visible)
        return Menu::HandleInput(input);
    // Moving right stops at the last slide and does not close; only OnNext does that. Cancel steps
    // back while there is an earlier slide, and on the first one it is left to the base menu.
    if (input.IsPressed("menu_right") || IsMenuRightRepeated(input))
        SetSlide(+1);
    else if (GetSlide() > 0 && IsMenuCancelPressed(input))
        SetSlide(-1);
    else if (input.IsPressed("menu_left") || IsMenuLeftRepeated(input))
        SetSlide(-1);
    // The buttons come first, and accept counts here only if they did not take the input, so one
    // press does not advance twice.
    if (!m_buttons->HandleInput(input) && IsMenuAcceptPressed(input))
        OnNext();
    return Menu::HandleInput(input);
}

void InfoCardMenu::Update(const UpdateInfo& info)
{
    m_buttons->Update(info);
    Menu::Update(info);
    // The card stays through the closing and goes only when it is complete. ClearCard resets
    // visible, so this runs once per card.
    if (closed && visible)
        ClearCard();
}

void InfoCardMenu::ClearCard()
{
    if (m_card)
        RemoveChild(m_card);
    // The card goes before the sprite whose tree it uses, and the pointers into the card are
    // cleared with it.
    m_card.reset();
    m_cardSprite.reset();
    m_slideNumber = nullptr;
    m_arrowPrevious = m_arrowNext = nullptr;
    visible = false;
}

void InfoCardMenu::Draw(DrawContext& context)
{
    if (context.screenIndex == screen) {
        ApplySafeArea();
        if (m_cardSprite && m_cardPos) {
            // Hands the placeholder's colour to the card, which is not its child, so a tint or
            // fade of the placeholder shows on the card too. The update passes no time, so the
            // slide stays put.
            m_cardSprite->SetColor(m_cardPos->GetColor());
            m_cardSprite->Update(0.0f);
        }
        Menu::Draw(context);
    }
    // Outside the screen check, which covers only the card and this menu's own layout.
    m_buttons->Draw(context);
}

} // namespace vek
