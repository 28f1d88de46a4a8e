/*
 * Turns a layout part's attributes into an indicator and keeps it on the part. The constructor
 * reads action, label, alignment and scale once. Each visible update then hands over the
 * rectangle's centre and the item's colour before advancing the indicator, and drawing puts it
 * over the part's own node and children.
 */
#include "engine/ui/indicators/IndicatorMenuItem.h"

#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/foundation/settings/LogHandler.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/ui/indicators/Indicator.h"

#include <boost/algorithm/string/replace.hpp>
#include <boost/lexical_cast.hpp>

namespace vek {
namespace {

constexpr float kPercent = 0.01f;

std::string ReadAction(const MenuItemDesc& desc)
{
    // "a_OR_b" becomes "a / b" and "a_AND_b" becomes "a + b"; other text passes through unchanged.
    std::string action = desc.GetAttribute("action");
    // Case matters: "_or_" is part of action names such as "cancel_or_pause".
    boost::algorithm::replace_all(action, "_OR_", " / ");
    boost::algorithm::replace_all(action, "_AND_", " + ");
    return action;
}

std::string ReadLabel(const MenuItemDesc& desc)
{
    const std::string id = desc.GetAttribute("text");
    const LocalizationHandler* handler = LocalizationHandler::Instance();
    if (id.empty() || handler == nullptr)
        return {};
    return handler->GetLine(id).str();
}

int ReadLabelAlignment(const MenuItemDesc& desc)
{
    // A missing attribute means north, but text that cannot be parsed gives 0.
    const std::string text = desc.GetAttribute("labelalign");
    if (text.empty())
        return kAlignNorth;
    int alignment = 0;
    if (!ParseAlignment(text, alignment))
        alignment = 0;
    return alignment;
}

} // namespace

IndicatorMenuItem::IndicatorMenuItem(MenuComponents* context, MenuItem* parent, const MenuItemDesc& desc,
                                     Sprite* node)
    : MenuItem(context, parent, desc, node, kNeverFocusable)
{
    if (context == nullptr)
        return;
    m_indicator = std::make_shared<Indicator>(*context, ReadAction(desc), ReadLabel(desc),
                                              ReadLabelAlignment(desc), 0);
    const std::string scale = desc.GetAttribute("scale");
    if (scale.empty())
        return;
    try {
        // The attribute is in percent, so "150" sets a scale of 1.5.
        m_indicator->SetScale(boost::lexical_cast<float>(scale) * kPercent);
    } catch (const boost::bad_lexical_cast&) {
        // One bad part must not cost the whole screen.
        LogHandler::Log(LogChannel::kSystem, LogHandler::kWarning,
                        "Layout part '" + GetName() + "' has a scale that is not a number: '" + scale + "'");
    }
}

IndicatorMenuItem::~IndicatorMenuItem() = default;

bool IndicatorMenuItem::HandleInput(UserInput& input)
{
    // The base also returns false for a hidden item, so a hidden indicator is still offered the
    // input.
    if (!MenuItem::HandleInput(input) && m_indicator)
        m_indicator->OnInputDeviceChanged(input);
    return false;
}

void IndicatorMenuItem::Update(const UpdateInfo& info)
{
    // Runs first because it may move the rectangle and refresh the colour that are read below.
    MenuItem::Update(info);
    if (!m_indicator || GetLayoutNode() == nullptr || hidden)
        return;
    const fpRect& rect = GetScreenRect();
    m_indicator->SetPosition(fpVector2(rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f));
    m_indicator->SetColor(GetColor());
    m_indicator->Update(info.dt);
}

void IndicatorMenuItem::Draw(DrawContext& context)
{
    MenuItem::Draw(context);
    if (m_indicator && !hidden)
        m_indicator->Draw(context);
}

} // namespace vek
