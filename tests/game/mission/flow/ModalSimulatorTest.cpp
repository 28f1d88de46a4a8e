/*
 * Checks how a modal question is shown as a popup, answered, and turned into money changes, event
 * steps and a reply callback. A test shows "pay_toll" directly or lets a conversation open it,
 * then answers the front popup by its result value. The popup result runs opposite to the reply
 * index: result 1 is reply 0 (pay), result 0 is reply 1 (refuse). Each answer also takes the popup
 * off the stack, so whatever Newest finds afterwards was opened by that answer.
 */
#include "game/mission/flow/ModalSimulator.h"

#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/runtime/popups/BasicPopup.h"
#include "engine/runtime/popups/PopupStack.h"
#include "game/definitions/encounters/EventDefinition.h"
#include "game/mission/flow/ConversationSimulator.h"
#include "game/mission/flow/EscalationSimulator.h"
#include "game/script/sequences/SequenceConversation.h"

#include "../../../support/BattleFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace vek {
namespace {

// The sample "pay_toll" asks 50 credits for its first reply; its second shows a banner.
class ModalSimulatorTest : public test::BattleFixture
{
protected:
    void SetUp() override
    {
        BattleFixture::SetUp();
        Build();
    }

    ModalSimulator& Modals() const { return simulator->GetModalSimulator(); }
    std::shared_ptr<BasicPopup> Newest() const
    {
        // Null when the stack is empty or when the front popup is not a BasicPopup, so callers
        // assert on it before use.
        return HasPopup() ? std::dynamic_pointer_cast<BasicPopup>(GetPopupStack().front()) : nullptr;
    }
    // result: 1 for the first button, 0 for the second.
    void Answer(int32_t result)
    {
        // The shared pointer keeps the popup alive through Close and RemovePopup. The result is
        // set before closing so that it is in place when the close is handled. A failed assertion
        // here leaves only this helper, not the calling test.
        const std::shared_ptr<BasicPopup> popup = Newest();
        ASSERT_NE(popup, nullptr);
        popup->SetResult(result);
        popup->Close();
        RemovePopup(popup);
    }
};

TEST_F(ModalSimulatorTest, AQuestionAsksItsTwoRepliesWithTheArgumentInTheText)
{
    ASSERT_TRUE(Modals().Show("pay_toll", nullptr));
    const std::shared_ptr<BasicPopup> popup = Newest();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetTitle(), LocalizationHandler::LineOrKey("modal_toll_title"));
    EXPECT_EQ(popup->GetText(), "Pay 50 credits to pass?");
    // By result: the second reply reports 0, the first 1.
    EXPECT_EQ(popup->GetButtons(), (std::vector<std::string>{"modal_refuse", "modal_pay"}));
    EXPECT_FALSE(Modals().Show("no_such_modal", nullptr));
}

TEST_F(ModalSimulatorTest, MoneyBelowTheRequirementRefusesThenAsksAgain)
{
    struct Case
    {
        int32_t money;
        bool accepted;
        int32_t after;
    };
    // The two cases sit on either side of the price: 49 is one credit short and stays 49, 50 is
    // just enough and leaves 0.
    for (const Case c : {Case{49, false, 49}, Case{50, true, 0}}) {
        SCOPED_TRACE(c.money);
        persistent->Money = c.money;
        // -1 is neither reply index, so it shows that the callback has not run yet.
        int32_t replied = -1;
        ASSERT_TRUE(Modals().Show("pay_toll", [&](int32_t reply) { replied = reply; }));
        Answer(1);
        EXPECT_EQ(persistent->Money, c.after);
        if (c.accepted) {
            EXPECT_EQ(replied, 0);
            EXPECT_FALSE(HasPopup());
            continue;
        }
        // Being unable to pay is not a reply: the callback stays silent and a second popup
        // explains why.
        EXPECT_EQ(replied, -1);
        ASSERT_NE(Newest(), nullptr);
        EXPECT_EQ(Newest()->GetTitle(), LocalizationHandler::LineOrKey("popup_cannot_afford_title"));
        // Closing the explanation brings the question back, and only the refusal after it reaches
        // the callback, as reply 1.
        Answer(1);
        ASSERT_NE(Newest(), nullptr);
        EXPECT_EQ(Newest()->GetTitle(), LocalizationHandler::LineOrKey("modal_toll_title")) << "asked again";
        Answer(0);
        EXPECT_EQ(replied, 1);
    }
}

TEST_F(ModalSimulatorTest, ARefusalRunsItsEventStep)
{
    // Emptied first so that the count of one below covers this modal's step alone.
    simulator->GetEscalationSimulator().ranActions.clear();
    ASSERT_TRUE(Modals().Show("pay_toll", nullptr));
    Answer(0);
    const auto& ran = simulator->GetEscalationSimulator().ranActions;
    ASSERT_EQ(ran.size(), 1u);
    EXPECT_EQ(ran[0].type, kEventShowBanner);
    EXPECT_EQ(ran[0].name2.str(), "modal_toll_refused");
}

TEST_F(ModalSimulatorTest, AConversationsModalHoldsItsStepUntilTheReply)
{
    // Enough for the toll, so the payment goes through at once and 100 - 50 leaves 50.
    persistent->Money = 100;
    ConversationSimulator& conversations = simulator->GetConversationSimulator();
    ASSERT_TRUE(conversations.Start(const_string_ref("toll_demand"), false));
    // Read straight after Start, while the conversation is still the last sequence in the world.
    auto conversation = std::dynamic_pointer_cast<SequenceConversation>(world->Sequences.back());
    ASSERT_NE(conversation, nullptr);
    // The advance is accepted, yet the step is not finished: it opens the modal and waits for the
    // reply.
    EXPECT_TRUE(conversations.Advance(-1));
    EXPECT_FALSE(conversation->Done) << "held while the modal is open";
    EXPECT_TRUE(conversation->Hold);
    conversations.Skip();
    EXPECT_FALSE(conversation->Done) << "skipping does not pass the question";
    // The reply releases the hold and finishes the step in one go, with no further Advance.
    Answer(1);
    EXPECT_TRUE(conversation->Done);
    EXPECT_FALSE(conversation->Hold);
    EXPECT_EQ(persistent->Money, 50);
}

} // namespace
} // namespace vek
