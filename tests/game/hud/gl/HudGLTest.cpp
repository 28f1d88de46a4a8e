#include "engine/foundation/math/CompassDirection.h"
#include "engine/foundation/math/Random.h"
#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/runtime/input/InputContext.h"
#include "engine/runtime/input/InputDevice.h"
#include "engine/runtime/input/InputHandler.h"
#include "engine/runtime/system/System.h"
#include "engine/ui/indicators/Indicator.h"
#include "engine/ui/indicators/IndicatorBar.h"
#include "engine/ui/widgets/CompoundButton.h"
#include "game/actions/support/ActionGuard.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/definitions/presentation/ConversationDefinition.h"
#include "game/hud/BannerQueue.h"
#include "game/hud/ButtonsUI.h"
#include "game/hud/minimap/MiniMapMenu.h"
#include "game/hud/minimap/MiniMapRenderer.h"
#include "game/hud/tactics/TacticsUI.h"
#include "game/menus/mission/PauseMenu.h"
#include "game/mission/flow/VictoryQueue.h"
#include "game/script/sequences/SequenceConversation.h"
#include "game/session/game/ScreenResolution.h"
#include "game/world/entities/Actor.h"

#include "../../../engine/graphics/gl/GLTestContext.h"
#include "../../../support/Contrast.h"
#include "../../../support/ScreenFrame.h"
#include "../HudFixture.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <tuple>
#include <vector>

namespace vek {
namespace {

using test::PixelNear;

// A quarter of the layout: one pixel per four virtual units.
constexpr int kWidth = 480;
constexpr int kHeight = 270;
// The battle behind the HUD: cleared to packed 0xFF606060.
constexpr uint8_t kBattle[4] = {96, 96, 96, 255};
// The battle under the blur: 220/255 of it darkened away.
constexpr uint8_t kBlurred[4] = {13, 13, 13, 255};
// The card, banner and blur colours are compared with a tolerance per check, while the predicates
// below take loose ranges, since filtered edges mix a colour with what lies behind it.
constexpr uint8_t kCard[4] = {48, 48, 48, 255};
constexpr uint8_t kAlarmBanner[4] = {128, 32, 32, 255};

// White text on a darker face; nothing else this frame draws is a light grey.
bool IsText(const uint8_t* pixel)
{
    // The battle's 96 fails the brightness bound, and a tinted face fails the two 8-step bounds
    // that hold the channels together. The talk panel's (232, 220, 200) is bright but has red and
    // green 12 apart, so it doesn't count as text either.
    return pixel[0] > 150 && std::abs(pixel[0] - pixel[1]) <= 8 && std::abs(pixel[1] - pixel[2]) <= 8;
}

// The sparks are orange and add to what lies beneath.
bool IsSpark(const uint8_t* pixel)
{
    // Red must exceed 96 + 40 = 136 and lead blue by more than 40. White letters are bright enough
    // for the first bound but fail the second.
    return pixel[0] > kBattle[0] + 40 && pixel[0] > pixel[2] + 40;
}

// The reinforcement pips' red (#e04030) over the battle's grey.
bool IsWave(const uint8_t* pixel)
{
    // The pips' own colour is (224, 64, 48). The alarm banner's face, with red at 128, stays below
    // the first bound.
    return pixel[0] > 180 && pixel[1] < 100 && pixel[2] < 90;
}

// A layout rectangle in the frame's pixels, one pixel of filtering around it.
bool Inside(int x, int y, float left, float top, float width, float height)
{
    // Both ends are inclusive and the divisions are done in float. A box from 580 to 1340 units
    // accepts pixels 144 to 336, where the exact edges would be 145 and 335.
    return x >= left / 4 - 1 && x <= (left + width) / 4 + 1 && y >= top / 4 - 1 &&
           y <= (top + height) / 4 + 1;
}

// Shared base of these tests: a 480 x 270 screen, frames stepped together with their uploads, and
// one way of drawing the HUD over the battle's grey.
class HudGL : public test::HudFixture
{
protected:
    void SetUp() override
    {
        HudFixture::SetUp();
        // The screen has to be in place before the resolution is applied, and the HUD is rebuilt
        // last so that it is made under both.
        Screen::SetScreens({Screen(iVector2(kWidth, kHeight))});
        ScreenResolution::Apply(0.0f);
        Rebuild();
    }

    void Run(int frames)
    {
        // Uploading after each frame means that what a frame queued is ready for the next one, and
        // that nothing from the last frame is left pending when the picture is drawn.
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            m_assets.UploadPending();
        }
    }

    // Countdown 3 with two reinforcement waves at work and a third to come before the next timer.
    void RaiseAlarm()
    {
        // The encounter lists tiers 2 and 3 while the world stands at tier 2. With the timer at 3,
        // this is the state from which the tests expect a row of pips, so call it before running
        // frames.
        auto encounter = std::make_shared<EncounterDefinition>();
        for (int32_t number : {2, 3}) {
            ReinforcementTier tier;
            tier.tier = number;
            tier.displayTier = number;
            encounter->reinforcementTiers.push_back(tier);
        }
        encounter->alarmActions = {{AlarmAction::kReinforcements, "", 3}, {AlarmAction::kTimer, "", 4}};
        world->CurrentEncounter = encounter;
        world->ReinforcementTier = 2;
        world->AlarmActivated = true;
        world->AlarmTimer = 3;
        session->SetGameState(GameState::Combat);
    }

    // The tactics screen's compact minimap and action buttons, whose light marks and captions are not
    // what these tests look for.
    bool InTacticsParts(int x, int y) const
    {
        // The rectangles are read from the live HUD at each call, so they follow a rebuild or a
        // moved part. A missing minimap, map or bar adds no rectangle, and with none at all the
        // answer is false.
        const TacticsUI& tactics = *ui->GetTacticsUI();
        std::vector<fpRect> parts;
        if (const MiniMapMenu* miniMap = tactics.GetMiniMap();
            miniMap != nullptr && miniMap->GetMap() != nullptr)
            parts.push_back(miniMap->GetMap()->GetScreenRect());
        if (const IndicatorBar* bar = tactics.GetActionsBar())
            parts.push_back(bar->GetButtonsBounds());
        return std::any_of(parts.begin(), parts.end(),
                           [x, y](const fpRect& r) { return Inside(x, y, r.x, r.y, r.width, r.height); });
    }

    // The HUD over the battle's grey, as the game draws screen 0.
    RgbaImage Draw()
    {
        // The clear colour matches kBattle, which lets the tests tell untouched pixels from drawn
        // ones. The blur is requested before the HUD draws, inside the same target frame.
        return test::DrawTargetFrame(0xFF606060u, [this](DrawContext& context) {
            ui->RequestBlur(context);
            ui->Draw(context);
        });
    }
};

TEST_F(HudGL, TheAlarmBannerShowsItsTextsInTheirBoxesWithSparksAtTheTopMiddle)
{
    ui->ShowBanner("banner_alarm_activated", "ALARM", "Hostiles aboard");
    Run(20);
    const RgbaImage frame = Draw();
    EXPECT_TRUE(PixelNear(frame, 4, 4, kBattle));
    // Pixel (145, 24) is unit (580, 96), on the left edge of the header's box. The four-step
    // tolerance expects the plain face there and no letter.
    EXPECT_TRUE(PixelNear(frame, 145, 24, kAlarmBanner, 4)) << "the banner's face";
    int header = 0, text = 0, sparks = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const uint8_t* pixel = frame.At(x, y);
            if (IsText(pixel)) {
                // The two boxes stay apart even with Inside's extra pixel: the header takes rows
                // 17 to 33 and the text rows 34 to 51. A letter's pixel therefore belongs to one
                // counter only.
                const bool inHeader = Inside(x, y, 580, 70, 760, 60);
                const bool inText = Inside(x, y, 580, 140, 760, 60);
                if (InTacticsParts(x, y))
                    continue;
                // An assertion rather than an expectation, so that the scan ends at the first
                // stray pixel and doesn't report thousands of them.
                ASSERT_TRUE(inHeader || inText) << "text at " << x << "," << y;
                ++(inHeader ? header : text);
            } else if (y < 14 && IsSpark(pixel)) {
                // Rows below 14 are units 0 to 55, above the header's box at 70. A spark there has
                // to lie within 49 pixels of column 240, that is in columns 191 to 289.
                EXPECT_TRUE(std::abs(x - kWidth / 2) < 50) << "a spark at " << x << "," << y;
                ++sparks;
            }
        }
    // The scan alone would also pass on an empty frame, as it only judges the pixels it finds.
    // These minimums prove that the banner's parts were drawn.
    EXPECT_GT(header, 10);
    EXPECT_GT(text, 10);
    EXPECT_GT(sparks, 0) << "above the banner, round the top middle";
}

TEST_F(HudGL, ThePauseMenuStandsOverTheDarkenedBattle)
{
    ui->OpenPauseMenu();
    const auto pause = ui->GetSlots().GetAs<PauseMenu>(ModalSlot::Pause);
    // The menu's first button is read further down, so the test has to stop here if the slot is
    // empty.
    ASSERT_NE(pause, nullptr);
    Run(20);
    const RgbaImage frame = Draw();
    // 96 * 35 / 255 is about 13, the grey left when 220 of 255 are taken away. The three points
    // lie near the top left corner, at the right edge and left of the middle.
    for (const auto& [x, y] : {std::pair{4, 4}, std::pair{kWidth - 5, 135}, std::pair{150, 135}})
        EXPECT_TRUE(PixelNear(frame, x, y, kBlurred, 2)) << "darkened at " << x << "," << y;
    EXPECT_TRUE(PixelNear(frame, 20, 35, kCard, 2)) << "its side panel's card, drawn before it";
    // The focused first button, and its caption readable on it.
    const fpRect first = pause->buttons.at(0)->GetScreenRect();
    // The measured area is two pixels smaller than the button on each side, which keeps the battle
    // and the button's filtered edge out of the contrast.
    const test::TextContrast contrast =
        test::MeasureTextContrast(frame, {int(first.x / 4) + 2, int(first.y / 4) + 2,
                                          int(first.width / 4) - 4, int(first.height / 4) - 4});
    // The pixel count comes with the ratio because a ratio means little if hardly any caption was
    // found.
    EXPECT_GT(contrast.textPixels, 20) << "\"Loadout\": " << contrast;
    EXPECT_GE(contrast.ratio, 4.5) << contrast;
    // White text is only its title and the back button's arrow: the panel names no encounter here.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            if (IsText(frame.At(x, y))) {
                // The second box covers the full width from unit 980 down, so rows 244 and below
                // are accepted. Unlike the banner's test, this one makes no exception for the
                // tactics parts.
                ASSERT_TRUE(Inside(x, y, 1320, 120, 540, 70) || Inside(x, y, 0, 980, 1920, 100))
                    << "text at " << x << "," << y;
            }
        }
}

TEST_F(HudGL, TheCountdownsPipsArePackedFromThePanelsRightEdge)
{
    RaiseAlarm();
    Run(3);
    const RgbaImage frame =
        test::DrawTargetFrame(0xFF606060u, [this](DrawContext& context) { ui->Draw(context); });
    // The panel spans 1360..1744 at y 72..104; each pip is 32 wide, the first added the rightmost.
    const int y = 88 / 4;
    // Row 22 is the panel's middle. The centres 1728, 1696 and 1664 give columns 432, 424 and 416,
    // and a fourth pip would show at column 408.
    for (int pip = 0; pip < 3; ++pip) {
        SCOPED_TRACE(pip);
        EXPECT_TRUE(IsWave(frame.At((1744 - 16 - 32 * pip) / 4, y)));
    }
    EXPECT_FALSE(IsWave(frame.At((1744 - 16 - 32 * 3) / 4, y))) << "three pips, no more";
    EXPECT_FALSE(IsWave(frame.At(1400 / 4, y)));
}

// Light pixels of the status screen's gold reputation text.
bool IsGold(const uint8_t* pixel)
{
    // Gold needs green more than 40 above blue, while IsText allows 8, so no pixel can pass both
    // tests.
    return pixel[0] > 150 && pixel[1] > 130 && pixel[2] < pixel[1] - 40;
}

// The guard bar's fill (#60d0ff).
bool IsGuardFill(const uint8_t* pixel)
{
    // The fill's own colour is (96, 208, 255). The battle has the same red but fails on green and
    // blue, and white text fails on red.
    return pixel[0] < 130 && pixel[1] > 170 && pixel[2] > 220;
}

// A pad as the last input, with the hints' two actions on its A and B buttons, whose glyphs are sprites.
class HudGLWithPad : public HudGL
{
protected:
    void SetUp() override
    {
        // The base builds a HUD first. The bindings, the handler and the pad are then put in
        // place, and the second Rebuild makes a HUD that starts out with them.
        HudGL::SetUp();
        m_controls->AddBinding("skip", "Gamepad.A");
        m_controls->AddBinding("activate", "Gamepad.B");
        m_input.AddContext(m_controls);
        m_components.inputHandler = &m_input;
        // The device is kept by System, outside the fixture, so the old value is saved before the
        // pad replaces it and put back in TearDown.
        m_device = System::GetInputDevice();
        UsePad(kInputDeviceGamepadXbox);
        Rebuild();
    }
    void TearDown() override
    {
        UsePad(m_device);
        HudGL::TearDown();
        // Cleared after the base's teardown, so the handler stays reachable while the HUD goes. It
        // must be cleared at all because m_input is destroyed before the members of the base
        // fixtures.
        m_components.inputHandler = nullptr;
    }

    static void UsePad(int32_t device)
    {
        // The device is changed by feeding an input event that carries nothing else but defaults.
        // SetUp and TearDown both go through here.
        UserInput input;
        input.device = device;
        System::OnInput(input);
    }

    InputHandler m_input;
    std::shared_ptr<InputContext> m_controls = std::make_shared<InputContext>("controls", "");
    int32_t m_device = kInputDeviceUnknown;
};

TEST_F(HudGLWithPad, TheStatusAlarmAndHintsShowTheirTextsInTheirBoxes)
{
    session->reputation = {12, 40};
    persistent->Territory = "outer_rim";
    Random random(7);
    auto crew = std::make_unique<Actor>(ActorDefinition::GetTable().Find("crew_gunner"), random);
    auto guard = boost::intrusive_ptr<ActionGuard>(new ActionGuard(nullptr));
    // Half of the confirm delay is what makes the expected fill end at unit 960, 150 units from
    // its start at 810.
    guard->ConfirmTimer = ActionGuard::kConfirmDelay / 2.0f;
    crew->CurrentAction = guard;
    // The id is assigned before the actor is handed over. After the move crew is empty, so crewId
    // comes from the entity that AddEntity returns.
    world->AssignEntityId(*crew);
    const uint32_t crewId = world->AddEntity(std::move(crew)).Id;
    // These three lines make the new actor the one on turn: the player's faction acts, it has this
    // single actor, and index 0 selects it.
    world->TurnFactions = {world->PlayerFaction};
    world->TurnActorIds = {crewId};
    world->SelectedTurnActor = 0;
    RaiseAlarm();
    // The hints follow the battle's view, which here is the whole layout.
    session->focusRect = fpRect(0.0f, 0.0f, 1920.0f, 1080.0f);
    session->focusPoint = fpVector2(960.0f, 820.0f);
    ButtonsUI& buttons = *ui->GetButtonsUI();
    std::vector<ButtonHint> hints(2);
    hints[0].label = "Skip";
    hints[0].action = "skip";
    hints[1].label = "Open";
    hints[1].action = "activate";
    for (ButtonHint& hint : hints)
        hint.alignment = kCompassEast; // the label right of its glyph
    // The status and the hints are asked for again before each frame, so that both still stand
    // when the picture is drawn after the twentieth.
    for (int i = 0; i < 20; ++i) {
        ui->KeepStatusVisible();
        buttons.SetHints(hints, ButtonsUI::kRow);
        Run(1);
    }
    const RgbaImage frame = Draw();

    // Virtual units to the frame's pixels.
    const auto box = [](float left, float top, float width, float height) {
        // The units are truncated to whole pixels: reputation becomes rows 11 to 20 and territory
        // rows 21 to 28, so neither measurement takes in the other's letters.
        return iRect(int(left / 4), int(top / 4), int(width / 4), int(height / 4));
    };
    for (const auto& [name, rect] :
         {std::pair{"reputation", box(56, 44, 352, 40)}, std::pair{"territory", box(56, 84, 352, 32)}}) {
        const test::TextContrast contrast = test::MeasureTextContrast(frame, rect);
        EXPECT_GT(contrast.textPixels, 15) << name << ": " << contrast;
        EXPECT_GE(contrast.ratio, 4.5) << name << ": " << contrast;
    }
    const auto& indicators = buttons.GetIndicators();
    // The loops below index hints and hintText by indicator, so the counts have to agree before
    // going on.
    ASSERT_EQ(indicators.size(), 2u);
    int gold = 0, guardFill = 0;
    std::vector<int> hintText(indicators.size(), 0);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const uint8_t* pixel = frame.At(x, y);
            if (IsGold(pixel)) {
                ASSERT_TRUE(Inside(x, y, 56, 44, 352, 40)) << "gold at " << x << "," << y;
                ++gold;
            }
            if (IsGuardFill(pixel)) {
                ASSERT_TRUE(Inside(x, y, 810, 636, 150, 12)) << "the fill at half, at " << x << "," << y;
                ++guardFill;
            }
            if (!IsText(pixel))
                continue;
            // White text is allowed in the territory line, the guard's caption and the tactics
            // parts, and below also in a hint's label or glyph.
            bool placed =
                Inside(x, y, 56, 84, 352, 32) || Inside(x, y, 810, 600, 300, 32) || InTacticsParts(x, y);
            for (size_t i = 0; i < indicators.size(); ++i) {
                const fpRect label = indicators[i]->GetLabelRect();
                const fpRect glyphs = indicators[i]->GetGlyphBounds();
                const bool inLabel = Inside(x, y, label.x, label.y, label.width, label.height);
                // Adds 0 or 1. Only the label's pixels count, because the letter on a pad button
                // is white too and would hide a missing caption.
                hintText[i] += inLabel;
                placed = placed || inLabel || Inside(x, y, glyphs.x, glyphs.y, glyphs.width, glyphs.height);
            }
            ASSERT_TRUE(placed) << "text at " << x << "," << y;
        }
    EXPECT_GT(gold, 10) << "12 / 40";
    EXPECT_GT(guardFill, 20) << "the guard bar half full";
    for (size_t i = 0; i < indicators.size(); ++i) {
        SCOPED_TRACE(hints[i].label);
        EXPECT_GT(hintText[i], 5);
        const fpRect label = indicators[i]->GetLabelRect();
        const fpRect glyphs = indicators[i]->GetGlyphBounds();
        // Either side of the label is accepted, with one unit of slack, as long as glyph and label
        // don't overlap.
        EXPECT_TRUE(glyphs.Right() <= label.x + 1.0f || label.Right() <= glyphs.x + 1.0f)
            << "beside its label";
        EXPECT_GT(glyphs.width, 0.0f) << "a pad button's sprite";
        // The two middles may differ by at most half the glyph's height, so the label runs level
        // with its button.
        EXPECT_NEAR(glyphs.y + glyphs.height / 2.0f, label.y + label.height / 2.0f, glyphs.height / 2.0f);
        // The cap stands out from the battle around its middle.
        const uint8_t* cap = frame.At(int((glyphs.x + 6.0f) / 4), int((glyphs.y + glyphs.height / 2.0f) / 4));
        EXPECT_FALSE(PixelNear(frame, int((glyphs.x + 6.0f) / 4), int((glyphs.y + glyphs.height / 2.0f) / 4),
                               kBattle, 12))
            << "the cap's edge: " << int(cap[0]) << "," << int(cap[1]) << "," << int(cap[2]);
    }
    // The indicators keep the order of the hints: the first one ends before the second begins.
    EXPECT_LT(indicators[0]->GetBounds().Right(), indicators[1]->GetBounds().x) << "in a row";
    const int y = 88 / 4;
    EXPECT_TRUE(IsWave(frame.At((1744 - 16) / 4, y))) << "the alarm's pips from the right";
}

// The pad's A button (#40b040, shaded towards its edge); nothing else in these frames is green.
bool IsPadA(const uint8_t* pixel)
{
    // Only the lead of green is compared, so shading doesn't matter: (64, 176, 64) leads by 112,
    // and at half brightness still by 56.
    return pixel[1] > pixel[0] + 40 && pixel[1] > pixel[2] + 40;
}

// With the hints following the battle, a hint at its own position stands at its world point in the battle's
// view; the right column stays on the screen's edge.
TEST_F(HudGLWithPad, HintsAtTheirPositionsFollowTheBattleViewAndTheRightColumnStaysOnTheScreen)
{
    // Both the expected and the wrong place are read from the frame, so the origin and the hint's
    // position must keep the two inside it. A hint at (1200, 700) belongs at (800, 500) on the
    // screen.
    const fpVector2 viewOrigin(400.0f, 200.0f);
    session->focusRect = fpRect(viewOrigin.x, viewOrigin.y, 1920.0f, 1080.0f);
    session->SetGameState(GameState::Combat);
    const struct
    {
        const char* name;
        int32_t mode;
        bool followsView;
    } cases[] = {
        {"own positions", ButtonsUI::kOwnPositions, true},
        {"right column", ButtonsUI::kRightColumn, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rebuild();
        // Fetched after the Rebuild of this pass, so the reference belongs to the HUD that is
        // drawn.
        ButtonsUI& buttons = *ui->GetButtonsUI();
        std::vector<ButtonHint> hints(1);
        hints[0].action = "skip";
        hints[0].position = fpVector2(1200.0f, 700.0f);
        buttons.SetHintsWithStyle(hints, c.mode, 0);
        Run(2);
        const RgbaImage frame = Draw();
        ASSERT_EQ(buttons.GetIndicators().size(), 1u);
        const fpRect glyphs = buttons.GetIndicators()[0]->GetGlyphBounds();
        ASSERT_GT(glyphs.width, 0.0f);
        // Left of the cap's letter, in layout units.
        const fpVector2 cap(glyphs.x + glyphs.width / 2.0f - 14.0f, glyphs.y + glyphs.height / 2.0f);
        // The two modes swap the places. A cap at (1186, 700) that follows the view is looked for
        // at pixel (196, 125) and must be absent from (296, 175); in the right column the
        // unshifted place is the right one.
        const fpVector2 onScreen = c.followsView ? cap - viewOrigin : cap;
        const fpVector2 elsewhere = c.followsView ? cap : cap - viewOrigin;
        const uint8_t* shown = frame.At(int(onScreen.x / 4), int(onScreen.y / 4));
        EXPECT_TRUE(IsPadA(shown)) << int(shown[0]) << "," << int(shown[1]) << "," << int(shown[2]);
        EXPECT_FALSE(IsPadA(frame.At(int(elsewhere.x / 4), int(elsewhere.y / 4))));
    }
}

TEST_F(HudGL, TheTalkBoxHalfWayThroughALineShowsItsNameBackgroundPointerAndContinueGlyph)
{
    auto conversation = std::make_shared<SequenceConversation>();
    // The conversation is put together by hand and stands at the first line of its only dialog.
    // Its focus is the camera's present position.
    conversation->Dialogs = {ConversationDefinition::GetTable().Find("crew_boarding")->GetDialog(0)};
    conversation->EntryIndex = 0;
    conversation->LineIndex = 0;
    conversation->SpeakerId = 1;
    conversation->FocusPoint = world->Camera.position;
    world->Sequences = {conversation};
    Run(60);
    // The later checks describe a line still being typed. A shorter sample line or faster typing
    // would stop the test here.
    ASSERT_TRUE(ui->IsTalkTyping()) << "still typing";
    const RgbaImage frame = Draw();
    // The light panel (#e8dcc8, 512x160 at the menus' texture scale) centred on "panel_dialog_bg".
    constexpr uint8_t kPanel[4] = {232, 220, 200, 255};
    // Around a middle of 960 the panel spans units 704 to 1216. Pixel 180 is unit 720, just inside
    // its left edge, and pixel 309 is unit 1236, just past its right one.
    EXPECT_TRUE(PixelNear(frame, 240, 193, kPanel, 6)) << "above the text";
    EXPECT_TRUE(PixelNear(frame, 180, 210, kPanel, 6)) << "left of the text";
    EXPECT_TRUE(PixelNear(frame, 309, 210, kBattle, 6)) << "right of the panel";
    int nameText = 0, pointer = 0, glyph = 0, dark = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const uint8_t* pixel = frame.At(x, y);
            // The four counters are independent, and a pixel may add to more than one: (232, 180)
            // lies in both the name's and the pointer's box.
            if (Inside(x, y, 744, 708, 432, 48) && IsText(pixel))
                ++nameText;
            if (Inside(x, y, 900, 610, 64, 150) && y < 188 && IsText(pixel))
                ++pointer;
            if (y > 245 && !PixelNear(frame, x, y, kBattle, 8))
                ++glyph;
            // The panel's red of 232 and blue of 200 fail both bounds, so its bare face adds
            // nothing to the count.
            if (Inside(x, y, 744, 800, 432, 100) && pixel[0] < 120 && pixel[2] < 100)
                ++dark;
        }
    EXPECT_GT(nameText, 5) << "the name tag";
    EXPECT_GT(pointer, 20) << "the pointer stretched over the arrow's bounds";
    EXPECT_GT(glyph, 10) << "the bar's continue button";
    EXPECT_GT(dark, 20) << "the typed text";
}

// The won mission's banner as the game's content styles it: its two lines from the language, each readable
// on the banner's face, which stands alone at the top middle.
TEST_F(HudGL, TheVictoryBannerShowsItsTwoLinesReadablyOnItsFace)
{
    ui->ShowBanner(kVictoryBanner, LocalizationHandler::LineOrKey(kVictoryBannerHeader),
                   LocalizationHandler::LineOrKey(kVictoryBannerText));
    Run(20);
    const RgbaImage frame = Draw();
    constexpr uint8_t kFace[4] = {0x20, 0x40, 0x60, 255};
    EXPECT_TRUE(PixelNear(frame, 142, 52, kFace, 4)) << "the banner's face, beside and below its lines";
    EXPECT_TRUE(PixelNear(frame, 4, 4, kBattle)) << "the battle around it";
    for (const auto& [name, left, top] : {std::tuple{"header", 580, 70}, std::tuple{"text", 580, 140}}) {
        const test::TextContrast contrast =
            test::MeasureTextContrast(frame, {left / 4, top / 4, 760 / 4, 60 / 4});
        EXPECT_GT(contrast.textPixels, 20) << name << ": " << contrast;
        EXPECT_GE(contrast.ratio, 4.5) << name << ": " << contrast;
    }
}

} // namespace
} // namespace vek
