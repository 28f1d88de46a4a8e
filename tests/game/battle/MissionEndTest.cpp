/*
 * Runs a battle from the moment its end is set up to the restart event and checks the outcome of a
 * defeat (state 1) and of leaving (state 2). A first countdown of 2 s settles money, failures and
 * the tutorial flags; then a restart fade of 0.3 s leads to RestartGameEvent. A defeat puts a
 * popup between the two and the fade starts when that popup is gone, while leaving goes straight
 * on to the fade. The cases share one fixture, so each sets its inputs anew and clears the end
 * state afterwards.
 */
#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/runtime/popups/BasicPopup.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/session/game/GameEvents.h"

#include "../../support/BattleFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vek {
namespace {

class MissionEndTest : public test::BattleFixture
{
protected:
    void SetUp() override
    {
        BattleFixture::SetUp();
        Build();
        m_restarts = RestartGameEvent.Connect([this] { ++restarts; });
    }

    // The end as others set it: its state with both delays at 2 s.
    void EndMission(int32_t state)
    {
        session->colourFadeState = state;
        session->colourFadeRemaining = session->colourFadeDuration = 2.0f;
    }
    static std::shared_ptr<EncounterDefinition> Encounter(EncounterKind kind, bool canRestart,
                                                          bool skipsTutorial)
    {
        auto encounter = std::make_shared<EncounterDefinition>();
        encounter->missionType = kind;
        encounter->canRestart = canRestart;
        encounter->skipsTutorial = skipsTutorial;
        return encounter;
    }
    std::shared_ptr<BasicPopup> Popup() const
    {
        return HasPopup() ? std::dynamic_pointer_cast<BasicPopup>(GetPopupStack().front()) : nullptr;
    }

    int restarts = 0;

private:
    Event<>::ConnectionHandle m_restarts;
};

TEST_F(MissionEndTest, TheEndWaitsForItsDelayThenTurnsIntoItsOutcome)
{
    const std::string defeat = LocalizationHandler::LineOrKey("popup_confirm_defeat_text");
    const std::string costLine = LocalizationHandler::LineOrKey("popup_confirm_defeat_text_cost");
    // Without the placeholder the text built below would go wrong silently: npos + 3 wraps round
    // to 2, so substr would cut from the third character instead of failing.
    ASSERT_NE(costLine.find("%1%"), std::string::npos);
    struct Case
    {
        const char* name;
        int32_t state;
        std::string difficulty;
        int32_t money;
        std::shared_ptr<EncounterDefinition> encounter;
        bool popup;
        // Empty for the text without the cost line.
        std::string cost;
        int32_t moneyAfter;
        int32_t failures;
        bool tutorialSkipped;
    };
    const auto boarding = Encounter(EncounterKind::Zarpo, false, false);
    // The charged Casual rows lose seven tenths of the money, rounded down: 1000 pays 700 and
    // keeps 300, 999999 pays 699999 and keeps 300000. A cost of 0 drops the cost line from the
    // popup, as the row with no money shows. Among the rows for leaving, only the boarding that
    // can neither restart nor skip the tutorial is charged and counted as a failure.
    const std::vector<Case> cases = {
        {"defeat costing nothing", 1, "Regular", 500, nullptr, true, "", 500, 1, false},
        {"defeat with a cost", 1, "Casual", 1000, nullptr, true, "700", 300, 1, false},
        {"defeat with no money", 1, "Casual", 0, nullptr, true, "", 0, 1, false},
        {"defeat with the most money", 1, "Casual", 999999, nullptr, true, "699999", 300000, 1, false},
        {"unknown difficulty", 1, "no_such_difficulty", 800, nullptr, true, "", 800, 1, false},
        {"leaving without an encounter", 2, "Casual", 1000, nullptr, false, "", 1000, 0, false},
        {"skipping the tutorial", 2, "Casual", 1000, Encounter(EncounterKind::Zarpo, false, true), false, "",
         1000, 0, true},
        {"leaving a boarding that cannot restart", 2, "Casual", 1000, boarding, false, "", 300, 1, false},
        {"leaving a boarding that can restart", 2, "Casual", 1000,
         Encounter(EncounterKind::Zarpo, true, false), false, "", 1000, 0, false},
        {"leaving a bar", 2, "Casual", 1000, Encounter(EncounterKind::Bar, false, false), false, "", 1000, 0,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        persistent->Difficulty = c.difficulty;
        persistent->Money = c.money;
        persistent->MissionsFailed = 0;
        persistent->TutorialSkipped = false;
        persistent->NewCampaignPending = false;
        world->CurrentEncounter = c.encounter;
        restarts = 0;
        EndMission(c.state);

        // 0.25 is exact in binary, so eight frames take off exactly 2 s and the remaining time can
        // be compared with 0 directly.
        for (int i = 0; i < 7; ++i)
            Frame(0.25f);
        EXPECT_EQ(session->colourFadeState, c.state) << "1.75 s of 2";
        EXPECT_FALSE(HasPopup());
        Frame(0.25f);
        EXPECT_EQ(session->colourFadeState, GameSession::kColourFadeDone);
        EXPECT_EQ(session->colourFadeRemaining, 0.0f);
        EXPECT_EQ(persistent->Money, c.moneyAfter);
        EXPECT_EQ(persistent->MissionsFailed, c.failures);
        EXPECT_EQ(persistent->TutorialSkipped, c.tutorialSkipped);
        EXPECT_EQ(persistent->NewCampaignPending, c.tutorialSkipped);
        const std::shared_ptr<BasicPopup> popup = Popup();
        ASSERT_EQ(popup != nullptr, c.popup);
        if (popup) {
            EXPECT_EQ(popup->GetTitle(), LocalizationHandler::LineOrKey("popup_confirm_defeat_title"));
            std::string text = defeat;
            if (!c.cost.empty())
                text += " " + costLine.substr(0, costLine.find("%1%")) + c.cost +
                        costLine.substr(costLine.find("%1%") + 3);
            EXPECT_EQ(popup->GetText(), text);
            Frame(0.25f);
            EXPECT_EQ(session->restartFadeRemaining, 0.0f) << "the fade waits for the popup";
            popup->Close();
            RemovePopup(popup);
            // No frame runs between removing the popup and this check, so the fade still has its
            // full 0.3 s.
            EXPECT_EQ(session->restartFadeRemaining, 0.3f);
        } else {
            // The frame that ends the delay also takes its 0.25 s off the new fade: 0.3 - 0.25
            // leaves 0.05.
            EXPECT_FLOAT_EQ(session->restartFadeRemaining, 0.05f)
                << "the fade starts on the frame of the end";
        }
        EXPECT_EQ(session->restartFadeDuration, 0.3f);
        EXPECT_EQ(restarts, 0);
        Frame(0.25f);
        // After this frame the popup cases still have 0.05 s of fade left, while the others had
        // only 0.05 s before it and are done.
        EXPECT_EQ(restarts, c.popup ? 0 : 1);
        for (int i = 0; i < 3; ++i)
            Frame(0.25f);
        EXPECT_EQ(restarts, 1) << "once, when the fade has run out";
        session->restartFadeDuration = session->restartFadeRemaining = 0.0f;
        session->colourFadeState = GameSession::kColourFadeNone;
    }
}

} // namespace
} // namespace vek
