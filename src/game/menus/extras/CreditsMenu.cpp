/*
 * Loads the credits into rows once, then moves a single scroll offset over them. Input sets the
 * speed and the skip timer, and Update applies both: it advances the offset, drops the rows that
 * have left and fades the prompt. A row appears at its top minus the offset, measured from the
 * scroll area's top. The area has to be known before the offset and the layout, which both depend
 * on its size.
 */
#include "game/menus/extras/CreditsMenu.h"

#include "engine/foundation/color/Color4.h"
#include "engine/foundation/files/FileHandler.h"
#include "engine/foundation/files/PathUtils.h"
#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/foundation/settings/LogHandler.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/view/Screen.h"
#include "engine/runtime/input/UserInput.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/ui/indicators/Indicator.h"
#include "engine/ui/menus/MenuComponents.h"
#include "engine/ui/menus/MenuInput.h"
#include "game/definitions/presentation/MenuDefinition.h"
#include "game/menus/frontend/LogoFade.h"
#include "game/session/states/CutscenePlayer.h"

#include <boost/format.hpp>

#include <algorithm>

namespace vek {
namespace {

constexpr int32_t kPromptCentred = 1;
constexpr float kPromptHeightShare = 0.15f;

void LogCredits(const std::string& message)
{
    LogHandler::Log(LogChannel::kFiles, LogHandler::kWarning, message);
}

// Within the cap, else refused with a log line, as if missing.
bool ReadWithinCap(const std::string& path, std::vector<std::string>& lines)
{
    const auto refuse = [&path] {
        LogCredits(
            (boost::format("%1%: larger than %2% bytes; no credits") % path % CreditsMenu::kMaxFileSize)
                .str());
        return false;
    };
    // Checked before reading, so a file stored too large is never loaded. An unknown size counts
    // as 0 and is left to the check after the read.
    if (FileHandler::GetStoredSize(path, FileHandler::kBundle).value_or(0) > CreditsMenu::kMaxFileSize)
        return refuse();
    std::vector<std::string> read;
    // A compressed file unpacks to more than its stored size.
    if (FileHandler::ReadLines(path, read, FileHandler::kBundle, false) > CreditsMenu::kMaxFileSize)
        return refuse();
    // The caller's lines change only on success, so a refused file leaves nothing behind when the
    // next language is tried.
    lines = std::move(read);
    return true;
}

} // namespace

CreditsMenu::CreditsMenu(MenuComponents* context, LogoFade* logo)
    : Menu(context, kLayoutFile, kLayoutName), m_logo(logo)
{
    const MenuDefinition* options = MenuDefinition::GetDefault();
    m_skipAction = options ? options->SkipAction.str() : std::string("menu_cancel");
    m_area = FindScrollArea();
    // One area height before the first row, which therefore starts exactly at the area's bottom
    // edge.
    m_scroll = -m_area.height;
    m_prompt = std::make_unique<Indicator>(*context, m_skipAction, LocalizationHandler::LineOrKey("skip"),
                                           kPromptCentred, 0);
    LoadCredits();
}

CreditsMenu::~CreditsMenu() = default;

fpRect CreditsMenu::FindScrollArea() const
{
    fpRect area = GetScreenRect();
    if (const std::shared_ptr<MenuItem> label = FindChildByName(kAreaName)) {
        area.x = label->GetScreenRect().x;
        area.width = label->GetScreenRect().width;
    } else {
        LogCredits(std::string("Credits: the layout has no '") + kAreaName +
                   "'; they scroll across the screen");
    }
    // The visible top rather than the virtual one: a narrow window shows more than the virtual height.
    const fpRect& main = Screen::Get(0).visibleRect;
    area.y = main.y;
    area.height = main.height;
    // With two screens the rows pass through both as one tall area.
    if (Screen::GetCount() >= 2)
        area.height += Screen::Get(1).visibleRect.height;
    // The margin is added twice to the height because the top has moved up by one: a top of 0 and
    // a height of 600 become -50 and 700.
    area.y -= kAreaMargin;
    area.height += 2.0f * kAreaMargin;
    return area;
}

std::vector<std::string> CreditsMenu::ReadCreditsFile()
{
    const std::string base = JoinPath("Language", "credits.");
    const LocalizationHandler* localization = LocalizationHandler::Instance();
    std::vector<std::string> languages;
    if (localization && !localization->GetCurrentLanguage().empty())
        languages.push_back(localization->GetCurrentLanguage());
    // Last in the list, so it is reached only when the current language's file is absent or
    // refused.
    languages.push_back(LocalizationHandler::GetFallbackLanguage());
    std::vector<std::string> lines;
    for (const std::string& language : languages) {
        const std::string path = base + language;
        if (FileHandler::FileExists(path, FileHandler::kBundle) && ReadWithinCap(path, lines))
            break;
    }
    return lines;
}

void CreditsMenu::LoadCredits()
{
    const MenuComponents* context = GetContext();
    m_layout = std::make_unique<CreditsLayout>(*context->assetHandler, context->fontRegistry, m_area.width,
                                               m_area.height);
    // The rows must all be loaded before they are aligned, as alignment uses their final heights.
    m_layout->LoadCredits(ReadCreditsFile());
    m_layout->AlignCells();
}

bool CreditsMenu::HandleInput(UserInput& input)
{
    const ScreenInputFilter filter(*this, input);
    if (IsClosing() || closed)
        return true;
    m_prompt->OnInputDeviceChanged(input);
    // Holding is asked for first and rules out showing the prompt below, so speeding the credits
    // up does not bring it in.
    const bool held = input.ConsumeDown("menu_accept") || input.pointer.down;
    m_speed = held ? kHeldSpeed : kSpeed;
    // The press that shows the prompt does not skip.
    if (!held && m_skipTimer <= 0.0f && (InputHasAnyPress(input) || input.pointer.tap)) {
        // The timer now runs, so falling through to the skip test with this same press could close
        // the menu at once; hence the return.
        m_skipTimer = CutscenePlayer::kPromptTime;
        return Menu::HandleInput(input);
    }
    // Other presses in this time do not restart the timer, so the prompt still fades on schedule.
    if (m_skipTimer > 0.0f && (input.ConsumePressed(m_skipAction) || IsPromptTapped(input))) {
        Close();
        return true;
    }
    return Menu::HandleInput(input);
}

bool CreditsMenu::IsPromptTapped(const UserInput& input) const
{
    const fpRect bounds = m_prompt->GetBounds();
    const fpVector2& at = input.pointer.position;
    // The left and top edges count as inside, the right and bottom ones do not.
    return input.pointer.tap && at.x >= bounds.x && at.x < bounds.Right() && at.y >= bounds.y &&
           at.y < bounds.Bottom();
}

void CreditsMenu::Update(const UpdateInfo& info)
{
    if (m_logo)
        m_logo->hideRequested = true;
    Menu::Update(info);
    // Moved before rows are dropped, so that the test uses this frame's offset. Half a second
    // covers 40 units, or 400 while held.
    m_scroll += info.dt * m_speed;
    DropRowsAboveTheTop();
    m_skipTimer = std::max(m_skipTimer - info.dt, 0.0f);
    PlacePrompt(info.dt);
}

void CreditsMenu::DropRowsAboveTheTop()
{
    std::deque<CreditsRow>& rows = m_layout->GetRows();
    // A row goes once its bottom is above the area's top: top 100, height 30 and offset 131 give
    // -1. Rows are in order from the top, so the first one still inside ends the search.
    while (!rows.empty() && rows.front().top + rows.front().height - m_scroll < 0.0f) {
        // Closing is tied to the removal that empties the list, so it is requested once and not
        // again on later updates.
        rows.pop_front();
        if (rows.empty())
            Close();
    }
}

void CreditsMenu::PlacePrompt(float dt)
{
    const Screen& secondary = Screen::Get(Screen::GetSecondaryIndex());
    // Centred across the visible width, and 15 percent of the screen's height below the visible
    // top: 90 units for a height of 600.
    m_prompt->SetPosition(fpVector2(secondary.visibleRect.x + 0.5f * secondary.visibleRect.width,
                                    secondary.visibleRect.y + kPromptHeightShare * secondary.height));
    m_prompt->SetColor(Color4(1.0f, 1.0f, 1.0f, CutscenePlayer::PromptAlpha(m_skipTimer)));
    m_prompt->Update(dt);
}

void CreditsMenu::Draw(DrawContext& context)
{
    // Called for each screen: the rows are drawn on all of them, the menu's layout and the prompt
    // only on its own.
    float shift = 0.0f;
    const bool ownScreen = context.screenIndex == screen;
    if (ownScreen) {
        Menu::Draw(context);
        // Brings the lower part of the tall area onto this screen: if it shows 600 units, a row at
        // 700 is drawn at 100.
        if (Screen::GetCount() >= 2)
            shift = context.GetScreen().visibleRect.height;
    }
    DrawRows(context, shift);
    if (ownScreen && screen == Screen::GetSecondaryIndex() && m_skipTimer > 0.0f)
        m_prompt->Draw(context);
}

void CreditsMenu::DrawRows(DrawContext& context, float shift) const
{
    if (!context.quadBatch)
        return;
    // The rows keep the positions they were aligned at; only this translation changes as they
    // scroll.
    const fpVector2 translation(m_area.x, m_area.y - m_scroll - shift);
    for (const CreditsRow& row : m_layout->GetRows()) {
        // Tops only grow along the list, so every row after this one is below the area too.
        if (row.top - m_scroll > m_area.height)
            break;
        for (const FontLayoutPtr& text : row.texts)
            FontLayout::Draw(*text, *context.quadBatch, 0xFFFFFFFFu, translation);
    }
}

} // namespace vek
