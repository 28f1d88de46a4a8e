/*
 * Checks where a CompoundButton shows its caption: on a label nested in its layout node if there
 * is one, otherwise on itself. Each test builds a button from a named node of a small sprite tree,
 * whose name also carries the caption's text id. Ids set later reach the nested label in the
 * button's Update.
 */
#include "engine/ui/widgets/CompoundButton.h"

#include "engine/ui/menus/MenuItemFactory.h"

#include "../LayoutFixtures.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

// The part after the double underscore holds properties, so text$caption gives the text id
// "caption". Only the first button has a label node inside.
constexpr const char* kButtons = R"(<SpriteSet><Sprite Name="screen">
    <Node Name="compoundbutton_inner__text$caption"><Shape Name="bounds" Rect="0,0,200,60"/>
      <Node Name="label_inner"><Shape Name="bounds" Rect="20,10,160,40"/></Node>
    </Node>
    <Node Name="compoundbutton_plain__text$caption"><Shape Name="bounds" Rect="0,100,200,60"/></Node>
  </Sprite></SpriteSet>)";

class CompoundButtonTest : public ::testing::Test
{
protected:
    // The built-in item types have to be registered before a button builds items from its child
    // nodes.
    static void SetUpTestSuite() { MenuItemFactory::RegisterBuiltins(); }

    std::shared_ptr<CompoundButton> Make(const std::string& part)
    {
        // Stays null if no child has that name, and the button is then made without a layout node.
        Sprite* node = nullptr;
        for (const SpritePtr& child : m_tree.root->children)
            if (child->GetName() == part)
                node = child.get();
        MenuItemDesc desc;
        MenuItemDesc::Parse(part, desc);
        auto button = std::make_shared<CompoundButton>(nullptr, m_root.get(), desc, node);
        m_root->AddChild(button);
        return button;
    }

    // Declared before the root, so that the items go before the nodes they point to.
    test::LayoutTree m_tree{kButtons, "screen"};
    std::shared_ptr<MenuItem> m_root = std::make_shared<MenuItem>(fpRect(0, 0, 1920, 1080));
};

TEST_F(CompoundButtonTest, TheCaptionMovesToTheInnerLabel)
{
    const auto button = Make("compoundbutton_inner__text$caption");
    Label* inner = button->GetInnerLabel();
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->GetTextId(), "caption");

    button->SetTextId("later");
    // A zero tick is enough, because handing over the caption needs an Update but no elapsed time.
    button->Update(test::Tick(0.0f));
    EXPECT_EQ(inner->GetTextId(), "later");
    EXPECT_EQ(button->GetTextId(), "") << "the button's own label shows nothing twice";
}

TEST_F(CompoundButtonTest, WithoutAnInnerLabelTheButtonKeepsItsCaption)
{
    const auto button = Make("compoundbutton_plain__text$caption");
    // With no label to take it, the caption must survive the Update below.
    EXPECT_EQ(button->GetInnerLabel(), nullptr);
    button->Update(test::Tick(0.0f));
    EXPECT_EQ(button->GetTextId(), "caption");
}

} // namespace
} // namespace vek
