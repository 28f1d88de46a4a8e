/*
 * Checks the message card and the popup window that shows it, from labels and buttons to the
 * answer and the cue played. MessageCard builds a MenuMessage directly and reads its labels back.
 * PopupWindow makes a BasicPopup, hands it to a PopupMenuMessage, ticks the window and then feeds
 * it UserInput, reading the outcome from the popup's closed event or result and from the cue
 * recorder. The last test swaps in cut-down layouts, so its windows use their own asset handler
 * and components.
 */
#include "game/menus/popups/MenuMessage.h"

#include "engine/foundation/files/FileHandler.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/popups/BasicPopup.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/runtime/input/UserInput.h"
#include "engine/ui/widgets/CompoundButton.h"
#include "game/menus/popups/PopupMenuMessage.h"
#include "game/menus/popups/PopupMenuMessageSub.h"

#include "PopupFixture.h"

#include <memory>
#include <string>

namespace vek {
namespace {

using MessageCard = test::PopupFixture;

// Searches below message_menu_card, so the card must exist in the loaded layout; a label of the
// same name elsewhere in the menu is not picked up.
Label& Part(const Menu& menu, const std::string& name)
{
    Label* label = menu.FindChildByName("message_menu_card")->FindChild<Label>(name);
    EXPECT_NE(label, nullptr) << name;
    return *label;
}

std::string Repeat(const std::string& words, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += words;
    return text;
}

TEST_F(MessageCard, ShowsTitleAndTextAsWrittenWithTheTextInTheLabelItFits)
{
    struct Case
    {
        const char* what;
        std::string text;
        bool inMedium;
    };
    // Repeat makes 14 times 44 characters, 616 in all: too much for the medium label, yet it must
    // still fit the small one, as FitsText checks below. A layout or font change can upset either
    // bound.
    const Case cases[] = {
        // "ok" is a line id; shown as written all the same.
        {"short", "ok", true},
        {"too long for the medium label", Repeat("The hull breach spreads along the corridor. ", 14), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The title holds %1% to show that a placeholder stays as it is.
        const MenuMessage card(&m_menu, "%1% Title", c.text);
        EXPECT_EQ(Part(card, "label_header").GetDisplayText(), "%1% Title");
        Label& medium = Part(card, "label_desc_medium");
        Label& small = Part(card, "label_desc_small");
        EXPECT_EQ(medium.hidden, !c.inMedium);
        EXPECT_EQ(small.GetDisplayText(), c.inMedium ? "" : c.text);
        if (!c.inMedium)
            EXPECT_TRUE(small.FitsText()) << "the sample's small label takes the long text";
        for (const char* slidePart : {"label_slidenumber", "slidearrow_previous", "slidearrow_next"})
            EXPECT_TRUE(card.FindChildByName("message_menu_card")->FindChildByName(slidePart)->hidden) << slidePart;
    }
}

class PopupWindow : public test::PopupFixture
{
protected:
    static void Tick(Menu& menu)
    {
        UpdateInfo info;
        info.dt = 1.0f / 60.0f;
        menu.Update(info);
    }
};

TEST_F(PopupWindow, MoreThanTwoLabelsShowNoButtonAndAcceptAnswers0WithTheCancelCue)
{
    const auto popup = std::make_shared<BasicPopup>("A", "", std::vector<std::string>{"ok", "no", "yes"}, 0, -1.0f);
    // Starts at -2, a value no popup result here uses, so a missing event cannot pass for answer
    // 0.
    int answer = -2;
    const auto connection = popup->ClosedEvent().Connect([&](int result) { answer = result; });
    PopupMenuMessage window(&m_menu, popup);
    Tick(window);
    for (const char* name : {"compoundbutton_ok", "compoundbutton_yes", "compoundbutton_no"})
        EXPECT_TRUE(window.GetButtonRow()->FindChildByName(name)->hidden) << name;
    UserInput input;
    input.GetAction("menu_accept").flags = kActionPressed;
    EXPECT_TRUE(window.HandleInput(input));
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(m_cues.cues, std::vector<std::string>{"menu_cancel"});
}

TEST_F(PopupWindow, TappingTheNoButtonAnswers0WithTheCancelCueAndALaterTapChangesNothing)
{
    // The answers follow the label order: no is 0, yes is 1.
    const auto popup = std::make_shared<BasicPopup>("A", "", std::vector<std::string>{"no", "yes"}, 0, -1.0f);
    std::vector<int> answers;
    const auto connection = popup->ClosedEvent().Connect([&](int result) { answers.push_back(result); });
    PopupMenuMessage window(&m_menu, popup);
    Tick(window);
    auto* no = window.GetButtonRow()->FindChild<CompoundButton>("compoundbutton_no");
    auto* yes = window.GetButtonRow()->FindChild<CompoundButton>("compoundbutton_yes");
    ASSERT_NE(no, nullptr);
    ASSERT_NE(yes, nullptr);
    EXPECT_EQ(CaptionOf(*no).GetDisplayText(), "No");
    const auto tap = [&](const CompoundButton& button) {
        UserInput input;
        const fpRect& r = button.GetScreenRect();
        input.pointer.position = fpVector2(r.x + r.width / 2, r.y + r.height / 2);
        // Press, release and hover in one input make a whole tap in a single HandleInput call.
        input.pointer.pressed = input.pointer.released = input.pointer.hover = true;
        window.HandleInput(input);
        Tick(window);
    };
    tap(*no);
    tap(*yes);
    EXPECT_EQ(answers, std::vector<int>{0});
    EXPECT_EQ(popup->GetResult(), 0);
    // The second tap still sounds menu_ok, though the popup keeps its first answer.
    EXPECT_EQ(m_cues.cues, (std::vector<std::string>{"menu_cancel", "menu_ok"}));
}


// Layouts without the card and with only the "no" button, which has no inner label.
constexpr const char* kBareCard = R"(<SpriteSet Version="1">
  <Sprite Name="message_menu"><Shape Name="bounds" Rect="0,0,100,100"/></Sprite>
</SpriteSet>)";
constexpr const char* kOnlyNo = R"(<SpriteSet Version="1">
  <Sprite Name="message_menu_sub">
    <Node Name="compoundbutton_no"><Key Frame="0" X="10" Y="10"/><Shape Name="bounds" Rect="0,0,50,20"/></Node>
  </Sprite>
</SpriteSet>)";

TEST_F(PopupWindow, MissingPartsLeaveAWindowWithoutThemThatAcceptStillAnswers)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> labels;
        // Not an index into labels: with no and yes, 0 focuses yes and 1 focuses no, the reverse
        // of the answers.
        int32_t focusedButton;
        float confirmDelay;
        std::vector<std::string> cues;
    };
    const Case cases[] = {
        {"ok popup without its button", {"ok"}, 0, -1.0f, {"menu_cancel"}},
        {"yes focused but missing, no timed button", {"no", "yes"}, 0, 1.0f, {"menu_cancel"}},
        {"no focused, clicked by accept", {"no", "yes"}, 1, 1.0f, {"menu_cancel"}},
    };
    // The files must be written before ScanBundle looks for them, and the folder has to outlive
    // the loop, since each case loads its layouts anew.
    test::TempFolder bundle;
    bundle.Write("Bundle/Menus/popups/spriteset.dat", kBareCard);
    bundle.Write("Bundle/Menus/popups_platform/spriteset.dat", kOnlyNo);
    FileHandler::Init(bundle / "Bundle", bundle / "user");
    FileHandler::ScanBundle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AssetHandler assets;
        MenuComponents components(&assets, nullptr, &m_cues, nullptr, "menu_ok", "menu_cancel");
        // The recorder is shared by the cases, so it is emptied to compare this case's cues alone.
        m_cues.cues.clear();
        const auto popup = std::make_shared<BasicPopup>("A", "B", c.labels, c.focusedButton, c.confirmDelay);
        PopupMenuMessage window(&components, popup);
        EXPECT_EQ(window.FindChildByName("message_menu_card"), nullptr);
        // 90 ticks are 1.5 seconds, past the 1 second confirm delay, so a countdown cannot hold
        // back the accept.
        for (int i = 0; i < 90; ++i)
            Tick(window);
        auto* no = window.GetButtonRow()->FindChild<CompoundButton>("compoundbutton_no");
        ASSERT_NE(no, nullptr);
        EXPECT_EQ(no->hidden, c.labels.size() != 2);
        UserInput input;
        input.GetAction("menu_accept").flags = kActionPressed;
        window.HandleInput(input);
        EXPECT_EQ(popup->GetResult(), 0);
        EXPECT_TRUE(popup->IsClosed());
        EXPECT_EQ(m_cues.cues, c.cues);
    }
}

} // namespace
} // namespace vek
