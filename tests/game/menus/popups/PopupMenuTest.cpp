/*
 * Plays popups through PopupMenu frame by frame and compares a text trace of what happened with
 * the expected one. A TimelineCase opens its popups, then Run goes through the frames: it applies
 * the steps due, updates the menu once, notes the new cues and lets Observe note changes in the
 * window. Answers are noted through the closed events, the moment they fire. The order of lines
 * within a frame is therefore part of what is checked.
 */
#include "game/menus/popups/PopupMenu.h"

#include "engine/runtime/popups/BasicPopup.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/runtime/input/UserInput.h"
#include "engine/ui/widgets/CompoundButton.h"
#include "game/menus/popups/PopupMenuMessage.h"
#include "game/menus/popups/PopupMenuMessageSub.h"

#include "PopupFixture.h"

#include <functional>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

namespace vek {
namespace {

constexpr float kDt = 1.0f / 60.0f;

using Popups = std::vector<std::shared_ptr<BasicPopup>>;

// Something done just before the update of its frame: an input action handed to the popup menu, or the
// opener closing popup number `popup` ("close").
struct Step
{
    int frame;
    std::string action;
    // Index in the order open returned them. The popup must still be alive on that frame, as Run
    // locks a weak pointer to it.
    size_t popup = 0;
};

struct TimelineCase
{
    const char* name;
    std::function<Popups()> open;
    std::vector<Step> steps;
    int frames;
    // "f<frame> <event>": show/outro/gone <title>, <title> answers <result>, cue <name>, caption <text> of
    // the yes button, input passes. A frame's cues follow its other events.
    std::vector<std::string> expected;
};

class PopupTimeline : public test::PopupFixture, public ::testing::WithParamInterface<TimelineCase>
{
protected:
    std::vector<std::string> Run(const TimelineCase& c)
    {
        std::vector<std::string> trace;
        int frame = 0;
        // The frame is captured by reference, so an event raised inside HandleInput or Update
        // carries the current number.
        const auto note = [&](const std::string& event) { trace.push_back("f" + std::to_string(frame) + " " + event); };
        std::vector<std::weak_ptr<BasicPopup>> popups;
        std::vector<Event<int>::ConnectionHandle> connections;
        for (const auto& popup : c.open()) {
            popups.push_back(popup);
            connections.push_back(popup->ClosedEvent().Connect(
                [&note, title = popup->GetTitle()](int result) { note(title + " answers " + std::to_string(result)); }));
        }
        // The opener keeps nothing: each window holds its own popup.
        PopupMenu menu(&m_menu);
        std::shared_ptr<PopupMenuMessage> window;
        std::string title, caption;
        bool closing = false;
        for (; frame < c.frames; ++frame) {
            // Cues from both the steps and the update count from here. They are noted after the
            // answers and before window changes: f30 A answers 0, f30 cue menu_ok, f30 outro A.
            const size_t cuesBefore = m_cues.cues.size();
            for (const Step& step : c.steps) {
                if (step.frame != frame)
                    continue;
                if (step.action == "close") {
                    // Comes before the frame's update, so closing at f0 gives the answer before
                    // the window is first seen: f0 A answers -1, then f0 show A.
                    popups.at(step.popup).lock()->Close();
                    continue;
                }
                UserInput input;
                input.GetAction(step.action).flags = kActionPressed | kActionDown | kActionRepeat;
                // A closing window still takes input: menu_left at f40, inside the outro from f30
                // to f49, leaves no line.
                if (!menu.HandleInput(input))
                    note("input passes");
            }
            UpdateInfo info;
            info.dt = kDt;
            menu.Update(info);
            for (size_t i = cuesBefore; i < m_cues.cues.size(); ++i)
                note("cue " + m_cues.cues[i]);
            Observe(menu, window, title, caption, closing, note);
        }
        return trace;
    }

    // The window reference holds the last window seen, so its address cannot be reused and
    // comparing pointers is enough to spot a new one. Title, caption and closing carry over
    // between frames; without them a state would be noted again on later frames instead of once,
    // when it changes.
    template <class Note>
    static void Observe(const PopupMenu& menu, std::shared_ptr<PopupMenuMessage>& window, std::string& title,
                        std::string& caption, bool& closing, const Note& note)
    {
        if (menu.GetWindow() != window) {
            if (window)
                note("gone " + title);
            window = menu.GetWindow();
            closing = false;
            // Lets a new window's caption be noted even if it equals the last one.
            caption.clear();
            if (window) {
                title = window->FindChildByName("message_menu_card")
                            ->FindChild<Label>("label_header")
                            ->GetDisplayText();
                note("show " + title);
            }
        }
        if (!window)
            return;
        if (window->IsClosing() && !closing)
            note("outro " + title);
        closing = window->IsClosing();
        const auto& row = *window->GetButtonRow();
        auto* yes = row.FindChild<CompoundButton>("compoundbutton_yes");
        // With a 2.5 second countdown the caption starts at Yes (3), the seconds rounded up, turns
        // to 2 at f30 and 1 at f90, and loses its number at f150. Accept at f60 sounds menu_ok but
        // gives no answer; at f160 it answers 1.
        if (yes && !yes->hidden && CaptionOf(*yes).GetDisplayText() != caption) {
            caption = CaptionOf(*yes).GetDisplayText();
            note("caption " + caption);
        }
    }
};

TEST_P(PopupTimeline, ShowsAndAnswersEachPopupInTurn)
{
    EXPECT_EQ(Run(GetParam()), GetParam().expected);
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TimelineCase; without it a failure would print the struct's raw bytes.
void PrintTo(const TimelineCase& c, std::ostream* os)
{
    *os << c.name;
}

// At 0.58 seconds, 34.8 updates, a popup closed at f6 answers -1 there but stays up until the
// outro at f35.
std::shared_ptr<BasicPopup> MessageShownAtLeast(float seconds)
{
    auto popup = ShowPopupMessage("A", "", -1);
    popup->SetCloseDelay(seconds);
    return popup;
}

// Outros of the sample card last 19 updates; the next window comes in the update after.
const TimelineCase kTimelines[] = {
    {"three_popups_in_one_frame_show_oldest_first_after_each_outro",
     [] { return Popups{ShowPopupOk("A", "", -1), ShowPopupOk("B", "", -1), ShowPopupOk("C", "", -1)}; },
     {{30, "menu_accept"}, {40, "menu_left"}, {80, "menu_accept"}, {130, "menu_accept"}},
     200,
     {"f0 show A", "f30 A answers 0", "f30 cue menu_ok", "f30 outro A", "f49 gone A", "f50 show B",
      "f80 B answers 0", "f80 cue menu_ok", "f80 outro B", "f99 gone B", "f100 show C", "f130 C answers 0",
      "f130 cue menu_ok", "f130 outro C", "f149 gone C"}},
    {"closed_by_its_opener_before_shown_still_gets_a_window_and_outro",
     [] { return Popups{ShowPopupOk("A", "", -1)}; },
     {{0, "close"}, {5, "menu_accept"}},
     30,
     {"f0 A answers -1", "f0 show A", "f0 outro A", "f19 gone A"}},
    {"close_at_once_drops_the_window_without_its_outro",
     [] {
         // Without an outro A is gone at f10, the frame of its answer, and B follows at f11; an
         // outro would add 19 updates.
         auto first = ShowPopupOk("A", "", -1);
         first->SetCloseAtOnce(true);
         return Popups{first, ShowPopupOk("B", "", -1)};
     },
     {{10, "menu_accept"}},
     12,
     {"f0 show A", "f10 A answers 0", "f10 cue menu_ok", "f10 gone A", "f11 show B"}},
    {"minimum_display_time_keeps_a_closed_popup_shown",
     [] { return Popups{MessageShownAtLeast(0.58f)}; },
     {{6, "close"}},
     60,
     {"f0 show A", "f6 A answers -1", "f35 outro A", "f54 gone A"}},
    {"default_button_1_focuses_no_and_accept_answers_0_with_the_cancel_cue",
     [] { return Popups{ShowPopupYesNo("A", "", 1, -1)}; },
     {{30, "menu_accept"}, {31, "menu_accept"}},
     40,
     {"f0 show A", "f0 caption Yes", "f30 A answers 0", "f30 cue menu_cancel", "f30 outro A"}},
    {"default_button_0_focuses_yes",
     [] { return Popups{ShowPopupYesNo("A", "", 0, -1)}; },
     {{30, "menu_accept"}},
     40,
     {"f0 show A", "f0 caption Yes", "f30 A answers 1", "f30 cue menu_ok", "f30 outro A"}},
    {"countdown_counts_whole_seconds_up_then_frees_the_yes_button",
     [] { return Popups{ShowPopupYesNo("A", "", 0, 2.5f)}; },
     {{60, "menu_accept"}, {160, "menu_accept"}},
     170,
     // Sixtieths summed in floats reach each whole second one update late.
     {"f0 show A", "f0 caption Yes (3)", "f30 caption Yes (2)", "f60 cue menu_ok", "f90 caption Yes (1)",
      "f150 caption Yes", "f160 A answers 1", "f160 cue menu_ok", "f160 outro A"}},
    {"cancel_answers_0_with_one_cancel_cue",
     [] { return Popups{ShowPopupOk("A", "", -1), ShowPopupYesNo("B", "", 0, -1)}; },
     {{10, "menu_cancel"}, {11, "menu_cancel"}, {40, "menu_cancel"}},
     50,
     {"f0 show A", "f10 A answers 0", "f10 cue menu_cancel", "f10 outro A", "f29 gone A", "f30 show B",
      "f30 caption Yes", "f40 B answers 0", "f40 cue menu_cancel", "f40 outro B"}},
    {"a_message_without_buttons_closes_by_accept",
     [] { return Popups{ShowPopupMessage("A", "", -1)}; },
     {{10, "menu_accept"}},
     20,
     {"f0 show A", "f10 A answers 0", "f10 cue menu_cancel", "f10 outro A"}},
    {"input_passes_only_while_no_window_exists",
     [] { return Popups{}; },
     {{0, "menu_accept"}, {1, "menu_cancel"}},
     3,
     {"f0 input passes", "f1 input passes"}},
};

// The case name becomes part of the test's name, so GoogleTest needs it unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Popups, PopupTimeline, ::testing::ValuesIn(kTimelines),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vek
