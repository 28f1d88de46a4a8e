/*
 * Runs a whole screen of widgets from opening to closing. The layout is loaded first, because the
 * widget base needs its node and rectangle at construction; Init then fits the rectangle, sets up
 * focus and starts "intro". Input goes to the focused item, then to navigation, then to the
 * remaining widget tree. The end of "intro" leads to "idle", and Close leads through "outro" to
 * Finish, which reports to onClosed.
 */
#include "engine/ui/menus/Menu.h"

#include "engine/foundation/settings/CheckReleaseError.h"
#include "engine/foundation/settings/LogHandler.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/sprites/SpriteManager.h"
#include "engine/graphics/view/Screen.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/input/UserInput.h"
#include "engine/ui/menus/MenuComponents.h"

namespace vek {
namespace {

constexpr const char* kSafeAreaKey = "Screen.SafeAreaScale";

// The full virtual size of a screen; an index out of range gives an empty rectangle.
fpRect VirtualRect(int32_t screenIndex)
{
    if (screenIndex < 0 || screenIndex >= Screen::GetCount())
        return fpRect();
    const Screen& screen = Screen::Get(screenIndex);
    return fpRect(0.0f, 0.0f, screen.width, screen.height);
}

} // namespace

// The layout tree and its screen, loaded before the widget part is built from them.
struct Menu::Layout
{
    // Kept beside the tree so that the set outlives the nodes made from it.
    std::shared_ptr<const SpriteManager> set;
    SpritePtr tree;
    int32_t screen = 0;

    static Layout Load(MenuComponents* context, const std::string& file, const std::string& spriteName)
    {
        Layout layout;
        if (!context || !context->assetHandler)
            return layout;
        try {
            const auto set = context->assetHandler->Get<SpriteManager>(const_string_ref(file));
            if (!set)
                return layout;
            layout.set = set;
            layout.tree = set->CreateSprite(spriteName);
            // The mere presence of a "bottom_screen" segment sends the menu to the secondary
            // screen.
            if (layout.tree && set->HasAnimation(spriteName, "bottom_screen"))
                layout.screen = Screen::GetSecondaryIndex();
        } catch (const std::exception& error) {
            LogHandler::Log(LogChannel::kSystem, LogHandler::kError,
                            "Menu layout '" + file + "' cannot be read: " + error.what());
            // Without a tree the menu is still built, just with no node and no layout children.
            return layout;
        }
        if (!layout.tree)
            LogHandler::Log(LogChannel::kSystem, LogHandler::kError,
                            "Menu layout '" + file + "' has no sprite '" + spriteName + "'");
        return layout;
    }
};

Menu::Menu(MenuComponents* context, const std::string& file, const std::string& spriteName)
    : Menu(context, Layout::Load(context, file, spriteName))
{
    // Set after the delegated constructor, so the name is still empty while Init runs.
    m_spriteName = spriteName;
}

Menu::Menu(MenuComponents* context, Layout layout)
    : MenuItem(context, nullptr, MenuItemDesc::Empty(), layout.tree.get(), 0, VirtualRect(layout.screen)),
      screen(layout.screen), m_layoutSet(std::move(layout.set))
{
    // The base was given the plain pointer above; ownership moves here, once the base exists.
    OwnLayoutTree(std::move(layout.tree));
    Init();
}

Menu::Menu(MenuComponents* context, int32_t screenIndex)
    : MenuItem(context, nullptr, MenuItemDesc::Empty(), nullptr, 0, VirtualRect(screenIndex)),
      screen(screenIndex)
{
    Init();
}

void Menu::Init()
{
    // Without a settings handler the margin stays 0.
    if (SettingsHandler* settings = SettingsHandler::Instance()) {
        m_safeAreaConnection = settings->GetChangedEvent(kSafeAreaKey).Connect([this](const Variant& value) {
            m_safeAreaScale = value.AsFloat();
        });
        m_safeAreaScale = settings->Has(kSafeAreaKey) ? settings->GetFloat(kSafeAreaKey) : 0.0f;
    }
    closed = false;
    SetRect(VirtualRect(screen));
    UpdateRect();
    // Comes after the layout's children are built and placed, so that there is something to focus.
    navigation = std::make_unique<MenuNavigation>(this);
    navigation->FocusFirst();
    if (HasAnimation("intro"))
        PlayAnimation("intro", false);
}

// The setting is the share of the screen lost in total, half of it on each side: at 0.1 a visible
// width of 1000 starts 50 further in and is 900 wide.
void Menu::ApplySafeArea()
{
    const fpRect r = vek::GetScreenRect(screen);
    const float k = m_safeAreaScale;
    SetScreenRect(fpRect(r.x + r.width * k / 2, r.y + r.height * k / 2, r.width - r.width * k,
                         r.height - r.height * k));
}

// A closing menu swallows input, so nothing beneath reacts during "outro". A focused child that
// declines the input may be offered it again in the last step, which walks the children.
bool Menu::HandleInput(UserInput& input)
{
    if (IsClosing())
        return true;
    // Lives until return, so the pointer is restored on each path out.
    const ScreenInputFilter filter(*this, input);
    if (const auto focused = navigation->GetFocused(); focused && focused->HandleInput(input))
        return true;
    if (navigation->HandleInput(input))
        return true;
    return MenuItem::HandleInput(input);
}

void Menu::Update(const UpdateInfo& info)
{
    ApplySafeArea();
    navigation->Update();
    MenuItem::Update(info);
}

void Menu::Draw(DrawContext& context)
{
    if (context.screenIndex != screen)
        return;
    ApplySafeArea();
    MenuItem::Draw(context);
}

void Menu::OnAnimationFinished(const std::string& name)
{
    MenuItem::OnAnimationFinished(name);
    if (name == "intro")
        PlayAnimation("idle", true);
    else if (name == "outro")
        Finish();
}

void Menu::Close()
{
    // A repeated call neither restarts "outro" nor reports the closing twice.
    if (closed || IsClosing())
        return;
    if (HasAnimation("outro"))
        PlayAnimation("outro", false);
    else
        Finish();
}

bool Menu::IsClosing() const
{
    // The name comes from the segment's first frame, which is kept after the segment ends.
    return HasAnimation("outro") && GetAnimationName() == "outro";
}

void Menu::Finish()
{
    // Set before the callback, which therefore already sees the menu as closed.
    closed = true;
    if (onClosed)
        onClosed();
}

fpRect GetScreenRect(int32_t screenIndex)
{
    if (screenIndex < 0 || screenIndex >= Screen::GetCount())
        return fpRect();
    return Screen::Get(screenIndex).visibleRect;
}

ScreenInputFilter::ScreenInputFilter(const Menu& menu, UserInput& input)
{
    // m_input stays null here, which tells the destructor to restore nothing.
    if (menu.screen == Screen::GetTouchScreenIndex())
        return;
    m_input = &input;
    PointerState& pointer = input.pointer;
    m_pressed = pointer.pressed;
    m_released = pointer.released;
    m_tap = pointer.tap;
    m_present = pointer.hover;
    m_slide = pointer.slide;
    // The flags must be copied before this clears them; the destructor writes the copies back,
    // over changes made in between.
    pointer.ClearClickFlags();
    pointer.hover = false;
}

ScreenInputFilter::~ScreenInputFilter()
{
    if (!m_input)
        return;
    PointerState& pointer = m_input->pointer;
    pointer.pressed = m_pressed;
    pointer.released = m_released;
    pointer.tap = m_tap;
    pointer.hover = m_present;
    pointer.slide = m_slide;
}

} // namespace vek
