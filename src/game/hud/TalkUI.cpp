/*
 * Presents a scripted conversation one line at a time and turns the player's input into progress
 * through it. Update takes the world's first unfinished sequence, compares its entry and line
 * indices with the remembered pair, and on a change lets ShowLine prepare the text, name tag and
 * colours. The text waits in m_pendingText until a following Update hands it to the label for
 * typing. HandleInput funnels accept, button and tap into Continue, which completes the typing,
 * opens the next page or calls onAdvance. This code does not move the conversation's indices
 * itself; it follows them.
 */
#include "game/hud/TalkUI.h"

#include "engine/audio/ISoundPlayer.h"
#include "engine/foundation/settings/CheckReleaseError.h"
#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/batches/TexturedShapes.h"
#include "engine/graphics/view/Screen.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/input/UserInput.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/ui/indicators/IndicatorBar.h"
#include "engine/ui/indicators/IndicatorBarEntry.h"
#include "engine/ui/widgets/ComplexLabel.h"
#include "engine/ui/widgets/Label.h"
#include "game/definitions/actors/FactionDefinition.h"
#include "game/definitions/actors/PersonaDefinition.h"
#include "game/definitions/presentation/MenuDefinition.h"
#include "game/hud/SpriteAlpha.h"
#include "game/menus/crew/CentredTexture.h"
#include "game/script/sequences/SequenceConversation.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"

#include <algorithm>
#include <cmath>

namespace vek {
namespace {

constexpr float kInputBlock = 0.3f;
constexpr float kSkipWindow = 3.0f;
constexpr float kShowTime = 0.25f;
constexpr float kReadyDistance = 40.0f;

const Color4 kDefaultTextColor(0.21f, 0.14f, 0.1f, 1.0f);
const Color4 kDefaultNameColor(1.0f, 1.0f, 1.0f, 1.0f);

// Falls back to a default-constructed definition when none is loaded. That fallback is static
// because a reference to it is returned.
const MenuDefinition& MenuOptions()
{
    static const MenuDefinition defaults;
    const MenuDefinition* options = MenuDefinition::GetDefault();
    return options ? *options : defaults;
}

void SetNodeColor(MenuItem* item, const Color4& color)
{
    if (item && item->GetLayoutNode())
        item->GetLayoutNode()->SetColor(color);
}

// The current actor is idle when there is none or it has nowhere left to walk.
bool IsCurrentActorIdle(const World& world)
{
    // The index is checked against the list before use, so a negative or outdated selection counts
    // as idle and cannot hold a conversation back.
    const int32_t index = world.SelectedTurnActor;
    if (index < 0 || index >= static_cast<int32_t>(world.TurnActorIds.size()))
        return true;
    const Actor* actor = world.Registry.FindActor(world.TurnActorIds[index]);
    // An actor that is missing or has a nonzero RemovalState counts as idle too, even with steps
    // left in its path.
    return actor == nullptr || actor->RemovalState != 0 || actor->WalkPath.steps.empty();
}

} // namespace

TalkUISub::TalkUISub(MenuComponents* context) : Menu(context, "Menus/game_menus", "menu_talk_bottom")
{
    bar = FindChild<IndicatorBar>("indicatorbar_bot");
    if (bar)
        bar->SetEntries(IndicatorBarEntry(
            "menu_accept", "continue", [this] { OnContinue(); }, 0));
}

bool TalkUISub::HandleInput(UserInput& input)
{
    // Cleared before the bar sees the input, so the flag tells TalkUI about this call alone and
    // one press cannot continue twice.
    continuePressed = false;
    // The bar is a child: the menu's input reaches its button.
    return Menu::HandleInput(input);
}

TalkUI::TalkUI(GameUIComponents* context)
    : Menu(context, "UI/ui_talk", "talkui_talkarea"), m_world(context ? &context->world : nullptr)
{
    // Raw pointers to the layout's children. The dialog label and the skip hint are required by
    // the checks below and used without null tests; the others may be missing, so new code must
    // test them.
    m_backgroundPanel = FindChildByName("panel_dialog_bg").get();
    m_dialog = FindChild<ComplexLabel>("complexlabel_dialog");
    m_nameTag = FindChild<Label>("label_nametag");
    m_readMore = FindChildByName("panel_readmore").get();
    m_arrow = FindChildByName("panel_speaker_arrow").get();
    m_skipHint = FindChildByName("indicator_skip").get();
    VEK_CHECK(m_dialog != nullptr, "UI/ui_talk talkui_talkarea: no \"complexlabel_dialog\"");
    VEK_CHECK(m_skipHint != nullptr, "UI/ui_talk talkui_talkarea: no \"indicator_skip\"");
    if (m_readMore && m_readMore->GetLayoutNode())
        m_readMore->GetLayoutNode()->Reset();
    // The offset is added to the layout's own position once, here. Doing it in Reset would move
    // the hint further with each call.
    const fpRect skipRect = m_skipHint->GetLayoutRect();
    m_skipHint->SetRect(fpRect(skipRect.x, skipRect.y + MenuOptions().TalkUISkipVerticalOffset,
                               skipRect.width, skipRect.height));
    m_ellipsisStart = LocalizationHandler::LineOrKey("ui_conversation_ellipsis_start");
    m_ellipsisEnd = LocalizationHandler::LineOrKey("ui_conversation_ellipsis_end");
    m_pageConnection = m_dialog->pageFinished.Connect(this, &TalkUI::OnLabelFinished);
    m_textConnection = m_dialog->textFinished.Connect(this, &TalkUI::OnLabelFinished);
    m_sub = std::make_shared<TalkUISub>(context);
    // Comes last because Reset dereferences the label and the skip hint found above.
    Reset();
}

TalkUI::~TalkUI() = default;

void TalkUI::Reset()
{
    m_inputBlock = kInputBlock;
    // With -1 in both indices HandleInput treats the box as having no line, and the next ready
    // Update sees a difference from any valid position and loads that line.
    m_entryIndex = -1;
    m_lineIndex = -1;
    m_speaker.clear();
    m_pendingText.clear();
    skipTimer = 0.0f;
    SetSpriteAlpha(*m_skipHint, 0.0f);
    shown = false;
    arrowShown = false;
    SetAnimation("intro");
    if (m_arrow) {
        m_arrow->SetAnimation("intro");
        m_arrow->hidden = true;
    }
    m_dialog->SkipTyping();
    typing = false;
    SetReadMoreHidden(true);
}

void TalkUI::SetReadMoreHidden(bool value)
{
    if (m_readMore)
        m_readMore->hidden = value;
}

// Serves both label signals. The read-more sign stays hidden only when the whole text is finished
// and it is the conversation's last line; a finished page with more text to come shows it even on
// that last line.
void TalkUI::OnLabelFinished()
{
    typing = false;
    if (m_readMore)
        m_readMore->hidden = m_dialog->typingState == ComplexLabel::kFinished && m_lastLine;
}

// Only the first unfinished sequence is considered, so a conversation queued behind another kind
// of sequence waits its turn.
SequenceConversation* TalkUI::FindConversation() const
{
    Sequence* first = m_world ? m_world->FirstUnfinishedSequence() : nullptr;
    // A sequence that only names the kind (a queued stand-in) carries no conversation.
    return dynamic_cast<SequenceConversation*>(first);
}

// Uses m_world without a null test, so call it only with a conversation from FindConversation,
// which needs the world to find one. The distance is measured in x and y and the limit is
// inclusive: an offset of (24, 32) gives 40 and is ready.
bool TalkUI::IsReady(const SequenceConversation& conversation) const
{
    const fpVector2 offset = m_world->Camera.position - conversation.FocusPoint;
    return IsCurrentActorIdle(*m_world) && std::hypot(offset.x, offset.y) <= kReadyDistance;
}

void TalkUI::Update(const UpdateInfo& info)
{
    Menu::Update(info);
    // Runs before the early return below, so the block also expires while no conversation is
    // queued.
    if (m_inputBlock > 0.0f)
        m_inputBlock -= info.dt;
    SequenceConversation* conversation = FindConversation();
    if (conversation == nullptr || conversation->Dialogs.empty() || conversation->Finished) {
        // Falls by one per second from at most 0.25, so the box is still drawn for up to a quarter
        // of a second after the conversation ends.
        showValue = std::max(0.0f, showValue - info.dt);
        return;
    }
    m_sub->Update(info);
    const bool ready = IsReady(*conversation);
    // Animations start on a change of readiness only; playing them every frame would restart them.
    if (ready != shown) {
        shown = ready;
        PlayAnimation(ready ? "intro" : "outro", false);
    }
    const bool wantArrow = ready && conversation->SpeakerId != 0 && conversation->PointerAllowed;
    if (m_arrow && wantArrow != arrowShown) {
        arrowShown = wantArrow;
        // Reset hides the arrow, so it is made visible for either animation.
        m_arrow->hidden = false;
        m_arrow->PlayAnimation(wantArrow ? "intro" : "outro", false);
    }
    // The text waits for readiness, so nothing is typed while the camera travels. CompleteTyping
    // was set by Continue if the player pressed too early; it is cleared on use so that it affects
    // this one line.
    if (ready && !m_pendingText.empty()) {
        m_dialog->SetText(m_pendingText, "", m_ellipsisEnd);
        m_pendingText.clear();
        typing = true;
        if (conversation->CompleteTyping) {
            conversation->CompleteTyping = false;
            m_dialog->CompleteTyping();
        }
    }
    // Placed after the handover above, so a line loaded here starts typing in a later Update.
    if (ready && (conversation->EntryIndex != m_entryIndex || conversation->LineIndex != m_lineIndex))
        ShowLine(*conversation);
    skipTimer = std::max(0.0f, skipTimer - info.dt);
    // The hint fades in and out over the skip window. At 3 s left fromPeak is 1 and alpha 0; at
    // 1.5 s it is 0 and alpha 1; at 0.75 s it is 0.5 and alpha 1 - 0.125 = 0.875; at 0 s alpha is
    // 0 again.
    const float fromPeak = std::abs(skipTimer - kSkipWindow / 2.0f) / (kSkipWindow / 2.0f);
    SetSpriteAlpha(*m_skipHint, 1.0f - fromPeak * fromPeak * fromPeak);
    showValue = std::min(kShowTime, showValue + info.dt);
}

void TalkUI::ShowLine(SequenceConversation& conversation)
{
    m_entryIndex = conversation.EntryIndex;
    m_lineIndex = conversation.LineIndex;
    const int32_t entries = static_cast<int32_t>(conversation.Dialogs.size());
    // An entry index out of range or a null entry leaves dialog null and the line count 0, so the
    // check below fails and the box returns to its state without a line.
    const DialogDefinition* dialog =
        m_entryIndex >= 0 && m_entryIndex < entries ? conversation.Dialogs[m_entryIndex].get() : nullptr;
    const int32_t lines = dialog ? static_cast<int32_t>(dialog->GetLines().size()) : 0;
    if (m_lineIndex < 0 || m_lineIndex >= lines) {
        Reset();
        return;
    }
    const DialogLine& line = dialog->GetLines()[m_lineIndex];
    m_speaker = line.speaker.str();
    m_lastLine = m_entryIndex == entries - 1 && m_lineIndex == lines - 1;
    SetLineText(LocalizationHandler::LineOrKey(line.text.str()));
    ApplyLineStyle(conversation, line);
}

void TalkUI::SetLineText(const std::string& text)
{
    // A speaker without a persona hides the name tag and replaces the typing sound left by the
    // previous speaker.
    const auto persona = PersonaDefinition::GetTable().Find(m_speaker);
    if (m_nameTag) {
        m_nameTag->hidden = persona == nullptr;
        if (persona)
            m_nameTag->SetTextId(persona->localizedNameId.str());
    }
    if (persona)
        m_dialog->SetTypingSound(persona->talkSound.str(), persona->talkSoundSpeed);
    else
        m_dialog->SetTypingSound("", 0.0f);
    m_dialog->SkipTyping();
    m_pendingText = text;
    SetReadMoreHidden(true);
}

// Every result is stored, including the empty texture used when there is no asset handler, so a
// name is looked up once per box.
Texture TalkUI::CachedTexture(const std::string& name)
{
    if (name.empty())
        return Texture();
    const auto found = m_textures.find(name);
    if (found != m_textures.end())
        return found->second;
    AssetHandler* assets = GetContext() ? GetContext()->assetHandler : nullptr;
    Texture texture = assets ? assets->GetTexture(name) : Texture();
    m_textures.emplace(name, texture);
    return texture;
}

void TalkUI::ApplyLineStyle(const SequenceConversation& conversation, const DialogLine& line)
{
    std::string background = "Textures/Conversations/default_bg";
    std::string pointer = "Textures/Conversations/default_pointer";
    Color4 text = kDefaultTextColor;
    Color4 name = kDefaultNameColor;
    Color4 readMore = kDefaultTextColor;
    // A remote line takes precedence over the faction and clears the pointer, which makes Draw
    // leave it out. Its text colours stay at the defaults, while a faction replaces both textures
    // and all three colours.
    const auto faction = line.remote ? nullptr : FactionDefinition::GetTable().Find(conversation.FactionName);
    if (line.remote) {
        background = "Textures/Conversations/remote_bg";
        pointer.clear();
    } else if (faction) {
        background = faction->GetConversationBackground().str();
        pointer = faction->GetConversationPointer().str();
        text = faction->GetConversationTextColor();
        name = faction->GetConversationNameColor();
        readMore = faction->GetConversationReadMoreColor();
    }
    m_background = CachedTexture(background);
    m_pointer = CachedTexture(pointer);
    SetNodeColor(m_dialog, text);
    SetNodeColor(m_nameTag, name);
    SetNodeColor(m_readMore, readMore);
}

bool TalkUI::HandleInput(UserInput& input)
{
    // Must be a named local: a temporary would be destroyed before the input below is read.
    const ScreenInputFilter filter(*this, input);
    // Without a line the box claims nothing, but for a short time after Reset it wipes the
    // pointer's presses and taps.
    if (m_entryIndex < 0 || m_lineIndex < 0) {
        if (m_inputBlock > 0.0f) {
            input.pointer.pressed = false;
            input.pointer.released = false;
            input.pointer.tap = false;
            input.pointer.doubleTap = false;
        }
        return false;
    }
    m_sub->HandleInput(input);
    if (onSkip && (input.ConsumePressed("skip") || input.ConsumePressed("cancel") ||
                   input.ConsumePressed("cancel_or_pause"))) {
        // The exact comparison works because Update clamps the timer to 0. A first press starts it
        // at 3; a second one 2 s later finds 1 left and skips, while one 4 s later opens a new
        // window.
        if (skipTimer == 0.0f)
            skipTimer = kSkipWindow;
        else
            onSkip();
    }
    const bool byButton = m_sub->continuePressed;
    // Accept is read directly only when the layout has no bar, since the bar's entry is already
    // bound to the same action.
    const bool byAccept = m_sub->bar == nullptr && input.IsPressed("menu_accept");
    const bool byTap =
        input.pointer.tap && MenuOptions().TapOnTalkUIToContinue && screen == Screen::GetTouchScreenIndex();
    if (byButton || byAccept || byTap) {
        if (!byButton && GetContext() && GetContext()->soundPlayer)
            GetContext()->soundPlayer->Play(GetContext()->clickSound, 0, fpVector3(), 1.0f, 1.0f);
        Continue();
    }
    Menu::HandleInput(input);
    // Once a line is loaded the box claims all input, whether or not it used any.
    return true;
}

void TalkUI::Continue()
{
    // A line handed over but not typed yet is shown whole when it starts, rather than advanced unseen.
    if (!shown || !m_pendingText.empty()) {
        // The wish is kept on the conversation because the label does not hold the text yet.
        if (SequenceConversation* conversation = FindConversation())
            conversation->CompleteTyping = true;
        return;
    }
    switch (m_dialog->typingState) {
    case ComplexLabel::kTyping:
        m_dialog->CompleteTyping();
        break;
    case ComplexLabel::kPageFinished:
        // The sum is a new string, so SetText does not read from the label's own remainingText
        // while replacing it.
        m_dialog->SetText(m_ellipsisStart + m_dialog->remainingText, "", m_ellipsisEnd);
        typing = true;
        SetReadMoreHidden(true);
        break;
    default:
        if (onAdvance)
            onAdvance(0);
        break;
    }
}

void TalkUI::Draw(DrawContext& context)
{
    if (showValue <= 0.0f)
        return;
    // The bar gets every screen's context; the screen test below applies to the box alone.
    m_sub->Draw(context);
    if (context.screenIndex != screen)
        return;
    ApplySafeArea();
    if (context.quadBatch) {
        if (m_backgroundPanel && !m_background.IsEmpty())
            DrawCentredTexture(context, m_background, m_backgroundPanel->GetScreenRect(),
                               Color4::ToPackedPremultiplied(m_backgroundPanel->GetColor()));
        fpRect target;
        // target is filled by GetShapeBounds and used only if that succeeds. The scale stretches
        // the texture to those bounds: a width of 64 for a 32 wide texture gives 2.
        if (m_arrow && !m_arrow->hidden && !m_pointer.IsEmpty() && m_arrow->GetLayoutNode() &&
            m_arrow->GetLayoutNode()->GetShapeBounds("bounds", target)) {
            const fpVector2 size = m_pointer.GetNaturalSize();
            DrawTexturedRect(*context.quadBatch, m_pointer, SnapToPixel(fpVector2(target.x, target.y)),
                             Color4::ToPackedPremultiplied(m_arrow->GetColor()), fpVector2(),
                             fpVector2(target.width / size.x, target.height / size.y));
        }
    }
    Menu::Draw(context);
}

} // namespace vek
