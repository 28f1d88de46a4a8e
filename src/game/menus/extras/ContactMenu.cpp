/*
 * Binds the page's buttons to the links of a menu definition and runs a separate heading object
 * beside the page. Input and update reach the heading first and the page's own Menu code second.
 * The bar's entry and the cancel input both end in Back(), so the cue and the callback are the
 * same for either.
 */
#include "game/menus/extras/ContactMenu.h"

#include "engine/foundation/settings/LogHandler.h"
#include "engine/foundation/settings/PlatformServices.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/ui/indicators/IndicatorBar.h"
#include "engine/ui/menus/MenuComponents.h"
#include "engine/ui/menus/MenuInput.h"
#include "engine/ui/widgets/Button.h"
#include "game/definitions/presentation/MenuDefinition.h"
#include "game/menus/extras/BackAction.h"
#include "game/menus/extras/ContactMenuTop.h"

namespace vek {
namespace {

// A layout button's name with the definition member that holds its link; a member pointer lets one
// constant table serve whichever definition is passed in.
struct Link
{
    const char* button;
    const_string_ref MenuDefinition::*link;
};

const Link kLinks[] = {
    {"button_twitter", &MenuDefinition::URLTwitter}, {"button_facebook", &MenuDefinition::URLFacebook},
    {"button_youtube", &MenuDefinition::URLYoutube}, {"button_website", &MenuDefinition::URLWebsite},
    {"button_email", &MenuDefinition::URLEmail},
};

} // namespace

ContactMenu::ContactMenu(MenuComponents* context) : ContactMenu(context, MenuDefinition::GetDefault()) {}

ContactMenu::ContactMenu(MenuComponents* context, const MenuDefinition* options)
    : Menu(context, kLayoutFile, kLayoutName), m_top(std::make_unique<ContactMenuTop>(context))
{
    if (IndicatorBar* bar = FindChild<IndicatorBar>(kBarName))
        bar->SetEntries(MakeBackEntry([this] { Back(); }));
    BindLinks(options);
}

ContactMenu::~ContactMenu() = default;

void ContactMenu::BindLinks(const MenuDefinition* options)
{
    for (const Link& link : kLinks) {
        Button* button = FindChild<Button>(link.button);
        // A layout may lack a button: it is passed over without a log line, and the others are
        // still bound.
        if (!button)
            continue;
        // Without a definition every target is empty, so each button found ends up frozen.
        const std::string target = options ? (options->*link.link).str() : std::string();
        // As the platform would refuse the link at every press, the button says so once, by being frozen.
        if (!IsOpenableUrl(target)) {
            button->frozen = true;
            LogHandler::Log(LogChannel::kSystem, LogHandler::kWarning,
                            std::string("Contact menu: the link of '") + link.button +
                                (target.empty() ? "' is empty" : "' is no web or mail link") +
                                "; the button is frozen");
            continue;
        }
        // The target is captured by value, since the local string is gone by the time the button
        // is pressed.
        button->callback = [target] { OpenUrl(target); };
    }
}

bool ContactMenu::HandleInput(UserInput& input)
{
    if (IsClosing())
        return true;
    // The bar is a child of the page, which hands it the input below: a second pass would take one tap for
    // two.
    const bool top = m_top->HandleInput(input);
    // The heading's result is kept for the end instead of returned at once, so the page still sees
    // the input.
    if (IsMenuCancelPressed(input)) {
        Back();
        return true;
    }
    return Menu::HandleInput(input) || top;
}

void ContactMenu::Update(const UpdateInfo& info)
{
    m_top->Update(info);
    Menu::Update(info);
}

void ContactMenu::Draw(DrawContext& context)
{
    if (context.screenIndex == 0)
        m_top->Draw(context);
    Menu::Draw(context);
}

void ContactMenu::Back()
{
    if (const MenuComponents* context = GetContext())
        context->PlayCancelCue();
    // Nothing here closes the menu; leaving the page is up to the handler.
    if (OnBack)
        OnBack();
}

} // namespace vek
