/*
 * Checks conversations from single dialogs up to whole tables. A conversation is a list of steps,
 * where a step is one dialog or a random choice among several, and a dialog is a list of lines
 * with responses that lead to other lines. The first tests parse elements directly, which leaves
 * out the checks made when a table loads a file. The later ones go through FileHandler and
 * DefinitionTable to see broken rows rejected and the sample rows read.
 */
#include "engine/foundation/math/Random.h"
#include "game/definitions/presentation/ConversationDefinition.h"

#include "../../../support/ErrorOf.h"
#include "../../../support/XmlText.h"
#include "../SampleBundle.h"

#include <gtest/gtest.h>

#include <set>

namespace vek {
namespace {

// The XML document ends with this function, so the returned conversation has to hold everything it
// needs itself. Parse gets the outermost element.
ConversationDefinition Parsed(const char* xml)
{
    const auto document = test::ParseXml(xml);
    ConversationDefinition conversation;
    conversation.Parse(document.first_child());
    return conversation;
}

// Gives the text of the dialog's first line, which the tests use to tell dialogs apart. The dialog
// must have at least one line, because front() is undefined on an empty list.
const_string_ref TextOf(const std::shared_ptr<DialogDefinition>& dialog)
{
    return dialog->GetLines().front().text;
}

TEST(DialogDefinition, LineIndexCountsLinesAndExitIsTheEnd)
{
    const auto document = test::ParseXml("<Dialog><Entry><Name>a</Name></Entry><Entry><Name>b</Name></"
                                         "Entry><Entry/><Entry><Name>c</Name></Entry>"
                                         "<Entry><Name>a</Name></Entry></Dialog>");
    // A dialog can be parsed without an owning conversation; the tests of single dialogs use this.
    DialogDefinition dialog(nullptr);
    dialog.Parse(document.first_child());
    // The five entries are a, b, one without a name, c and a again, counted from one. The nameless
    // entry still takes number 3, which puts "c" at 4. For the repeated "a" the later line wins
    // with 5. "exit" gives the number of lines, here also 5.
    const struct
    {
        const char* name;
        int32_t index;
    } cases[] = {{"a", 5}, {"b", 2}, {"c", 4}, {"exit", 5}};
    for (const auto& c : cases) {
        const int32_t* index = dialog.FindLineIndex(c.name);
        ASSERT_NE(index, nullptr) << c.name;
        EXPECT_EQ(*index, c.index) << c.name;
    }
    EXPECT_EQ(dialog.FindLineIndex("d"), nullptr);
    // The third entry has no name, yet the empty name finds nothing: nameless lines are counted
    // but cannot be looked up.
    EXPECT_EQ(dialog.FindLineIndex(""), nullptr);
}

TEST(DialogDefinition, LinesReadTheirAttributesAndAlwaysHaveAResponse)
{
    const auto document =
        test::ParseXml("<Dialog><Entry Speaker='s' Text='t' Animation='wave' TalkTo='l' "
                       "Remote='1'><Response/><Response/></Entry><Entry><Response Next='x'/>"
                       "</Entry><Entry/></Dialog>");
    DialogDefinition dialog(nullptr);
    dialog.Parse(document.first_child());
    const auto& lines = dialog.GetLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].speaker, const_string_ref("s"));
    EXPECT_EQ(lines[0].text, const_string_ref("t"));
    EXPECT_EQ(lines[0].animation, const_string_ref("wave"));
    EXPECT_EQ(lines[0].talkTo, const_string_ref("l"));
    EXPECT_TRUE(lines[0].remote);
    // Two responses without Next are kept as two empty entries, so the position of a response in
    // the list matches its place in the document.
    EXPECT_EQ(lines[0].responses, (std::vector<const_string_ref>{"", ""}));
    // No line is called "x", yet Parse accepts it. Such targets are rejected when a table loads
    // the row, as a later test shows.
    EXPECT_EQ(lines[1].responses, (std::vector<const_string_ref>{"x"}));
    EXPECT_FALSE(lines[2].remote);
    // An entry without any Response still gets one, with an empty target.
    EXPECT_EQ(lines[2].responses, (std::vector<const_string_ref>{""}));
}

TEST(ConversationDefinition, StepsInDocumentOrderAndClampedLookup)
{
    const ConversationDefinition conversation =
        Parsed("<Conversation><Dialog><Entry Text='one'/></Dialog><Random><Dialog><Entry Text='r1'/></Dialog>"
               "<Dialog><Entry Text='r2'/></Dialog></Random><MaxDialogCount>2</MaxDialogCount>"
               "<Dialog><Entry Text='three'/></Dialog></Conversation>");
    // The steps are a dialog, a random choice and a dialog. MaxDialogCount stands between them
    // without becoming a step, and its value of 2 does not shorten the list.
    ASSERT_EQ(conversation.GetDialogCount(), 3);
    EXPECT_EQ(conversation.GetMaxDialogCount(), 2);
    EXPECT_EQ(TextOf(conversation.GetDialog(0)), const_string_ref("one"));
    EXPECT_EQ(TextOf(conversation.GetDialog(2)), const_string_ref("three"));
    // An index past the end gives the last step, so 9 is read as 2.
    EXPECT_EQ(TextOf(conversation.GetDialog(9)), const_string_ref("three"));
    EXPECT_EQ(conversation.GetDialog(0)->GetOwner(), &conversation);

    // The global generator is started just for the lookups of the Random step; the plain steps
    // above were read without it. It is shut down again so that no state is left for other tests.
    Random::InitGlobal(5);
    std::set<std::string> picks;
    // Each lookup picks anew. With an even choice between two dialogs, 64 picks that all agree
    // would be next to impossible.
    for (int i = 0; i < 64; ++i)
        picks.insert(TextOf(conversation.GetDialog(1)).str());
    Random::ShutdownGlobal();
    EXPECT_EQ(picks, (std::set<std::string>{"r1", "r2"}));
}

TEST(ConversationDefinition, ModalMapsResponsesAndLaterEntriesWin)
{
    const ConversationDefinition conversation =
        Parsed("<Conversation><Modal><Name>shop</Name><PostModal OnResponse='1' Conversation='first'/>"
               "<PostModal OnResponse='1' Conversation='second'/><PostModal Conversation='zero'/></Modal>"
               "</Conversation>");
    EXPECT_EQ(conversation.GetModal(), const_string_ref("shop"));
    // The third PostModal has no OnResponse and is stored under 0. Response 1 is given twice, and
    // the later "second" replaces "first".
    EXPECT_EQ(conversation.GetPostModals(),
              (std::map<int32_t, const_string_ref>{{0, "zero"}, {1, "second"}}));
    EXPECT_EQ(conversation.GetDialogCount(), 0);
}

TEST(ConversationDefinition, BrokenRowsFailNamingTheirPlaceAndAreLeftOut)
{
    // Steps are counted from one in the messages. In the last case a line "a" does exist, but in
    // step 1: a response can only reach lines of its own dialog.
    const struct
    {
        const char* row;
        const char* message;
    } cases[] = {
        {"<Modal/>", "Missing node: /Conversations/Conversation/Modal/Name"},
        {"<Modal><Name>m</Name><PostModal OnResponse='1'/></Modal>",
         "Missing attribute: /Conversations/Conversation/Modal/PostModal/@Conversation"},
        {"<Dialog><Entry/></Dialog><Random/>",
         "Conversation 'talk', step 2: a \"Random\" step has no \"Dialog\""},
        {"<Dialog/>", "Conversation 'talk', step 1: a \"Dialog\" has no \"Entry\""},
        {"<Random><Dialog><Entry/></Dialog><Dialog/></Random>",
         "Conversation 'talk', step 1: a \"Dialog\" has no \"Entry\""},
        {"<Dialog><Entry><Name>a</Name></Entry></Dialog><Dialog><Entry><Response Next='a'/></Entry></Dialog>",
         "Conversation 'talk', step 2: the response \"a\" names neither a line of its dialog nor \"exit\""},
    };
    for (const auto& c : cases) {
        // Each case gets a folder of its own, which must stay alive until the table has loaded the
        // file. The file is written first, then FileHandler is pointed at the new folder.
        test::TempFolder temp;
        temp.Write("Bundle/Definitions/conversations.xml",
                   std::string("<Conversations><Conversation Name='talk'>") + c.row +
                       "</Conversation></Conversations>");
        FileHandler::Init(temp / "Bundle", temp / "user");
        // The key "@Name" means that a conversation is named by an attribute of its row, not by a
        // child element.
        DefinitionTable<ConversationDefinition> table("Conversations", "Conversation", "@Name", "", 0);
        const std::string error = test::ErrorOf([&] { table.LoadFile("Definitions/conversations.xml"); });
        // Only a part of the message is compared, so the load may put further text around it.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // Besides being reported, the broken row must not remain in the table half read.
        EXPECT_EQ(table.GetCount(), 0u) << c.row;
    }
}

TEST(ConversationDefinition, SampleRowsNeverKeepInheritedDialogs)
{
    test::SampleBundle bundle;
    const auto table =
        bundle.Load<ConversationDefinition>("Conversations", "Conversation", "Definitions/conversations.xml");
    const auto hail = table->Find("pirate_hail");
    ASSERT_NE(hail, nullptr);
    // The limit of 1 is lower than the 2 steps found below; the steps are all kept.
    EXPECT_EQ(hail->GetMaxDialogCount(), 1);
    ASSERT_EQ(hail->GetDialogCount(), 2);
    const auto dialog = hail->GetDialog(0);
    EXPECT_EQ(TextOf(dialog), const_string_ref("hail_pirate_1"));
    EXPECT_EQ(dialog->GetLines()[0].responses, (std::vector<const_string_ref>{"surrender", "exit"}));
    EXPECT_EQ(*dialog->FindLineIndex("surrender"), 3);
    // The owner is the very record held by the table, not a temporary one used while loading.
    EXPECT_EQ(dialog->GetOwner(), hail.get());

    const auto bar = table->Find("bar_talk");
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->GetDialogCount(), 1);
    EXPECT_EQ(TextOf(bar->GetDialog(0)), const_string_ref("bar_greeting_late"));
    // The second check closes the chain: the conversation named for response 2 has to exist in the
    // same table.
    EXPECT_EQ(bar->GetPostModals().at(2), const_string_ref("bar_rumours"));
    EXPECT_NE(table->Find("bar_rumours"), nullptr);
}

} // namespace
} // namespace vek
