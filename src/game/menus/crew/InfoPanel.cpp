/*
 * Shows one item's texts, picture and owner portrait. SetInfo writes the texts, drops the portrait
 * and asks for the picture, which arrives later through a callback and fades in; SetPortrait
 * therefore has to follow SetInfo. The name requested last decides whether an arriving picture is
 * shown or set aside, and Update releases those set aside. A shared pointer must own the panel
 * before it asks for a picture.
 */
#include "game/menus/crew/InfoPanel.h"

#include "engine/foundation/color/PackedColor.h"
#include "engine/foundation/settings/CheckReleaseError.h"
#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/foundation/settings/LocalizedFormat.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/runtime/work/WorkQueues.h"
#include "engine/ui/menus/MenuComponents.h"
#include "engine/ui/widgets/Label.h"
#include "game/definitions/items/Rarity.h"
#include "game/menus/crew/CentredTexture.h"
#include "game/menus/crew/InfoPanelAttribute.h"

#include <algorithm>

namespace vek {
namespace {

// Textures may share one physical texture, so the region and the natural size have to match too.
bool SameTexture(const Texture& a, const Texture& b)
{
    return a.physical == b.physical && a.region.x == b.region.x && a.region.y == b.region.y &&
           a.region.width == b.region.width && a.region.height == b.region.height &&
           a.GetNaturalSize().x == b.GetNaturalSize().x && a.GetNaturalSize().y == b.GetNaturalSize().y;
}

InfoPanel::ImageLoader BackgroundLoader(AssetHandler* assets)
{
    return [assets](const std::string& name, std::function<void(const Texture&)> onLoaded) {
        // The queue is looked up at each load, not when the panel is built, so a panel can be
        // constructed before the queue exists. The loaded callback is handed to that queue.
        PumpedWorkQueue* mainThread = GetPumpedWorkQueue();
        VEK_CHECK(assets != nullptr && mainThread != nullptr,
                  "Info panel pictures load only while the engine runs.");
        assets->LoadTextureAsync(name, std::move(onLoaded), *mainThread);
    };
}

} // namespace

InfoPanel::InfoPanel(MenuComponents* context, const std::string& spriteName)
    : LayoutSpriteItem(context, kLayoutFile, spriteName),
      imageLoader(BackgroundLoader(context ? context->assetHandler : nullptr)),
      m_name(FindChild<Label>("label_name")), m_class(FindChild<Label>("label_class")),
      m_description(FindChild<Label>("label_description")), m_value(FindChild<Label>("label_value")),
      m_imagePanel(FindChild<MenuItem>("panel_image")), m_portraitPanel(FindChild<MenuItem>("panel_portrait"))
{
    if (m_portraitPanel)
        m_portraitPanel->hidden = true;
    // Kept now because SetInfo recolours this very node; read later, it would give the previous
    // item's rarity colour.
    if (m_name && m_name->GetLayoutNode())
        m_nameLayoutColor = m_name->GetLayoutNode()->color;
    if (LocalizationHandler* texts = LocalizationHandler::Instance())
        m_languageConnection = texts->GetLanguageChangedEvent().Connect([this] { RebuildTexts(); });
}

InfoPanel::~InfoPanel()
{
    Release(m_image);
}

// Without an asset handler there is nobody to hand the texture back to, so it is just emptied.
void InfoPanel::Release(Texture& texture) const
{
    MenuComponents* context = GetContext();
    if (context && context->assetHandler)
        context->assetHandler->ReleaseTexture(texture);
    else
        texture = Texture();
}

void InfoPanel::SetInfo(const std::string& name, const std::string& classId, const std::string& descriptionId,
                        const std::string& image, const Rarity& rarity, int32_t value)
{
    if (m_name) {
        m_name->SetText(name);
        if (Sprite* node = m_name->GetLayoutNode())
            node->SetColor(RarityColor(rarity.Type, m_nameLayoutColor));
    }
    if (m_description)
        m_description->SetTextId(descriptionId);
    m_classId = classId;
    m_tier = rarity.Tier;
    ApplyClassLine();
    if (m_value) {
        // Values below 1 blank the label. The argument is set after the text id and only when
        // there is a text to use it.
        m_value->SetTextId(value < 1 ? "" : "info_value");
        if (value >= 1)
            m_value->SetArgument(0, std::to_string(value));
    }
    // A new item has no owner until the screen names one.
    Release(m_portrait);
    if (m_portraitPanel)
        m_portraitPanel->hidden = true;
    RequestImage(image);
}

void InfoPanel::RebuildTexts()
{
    // The class line is joined from several texts and set as a literal, so it has to be put
    // together again from the kept class id and tier when the language changes.
    ApplyClassLine();
}

void InfoPanel::ApplyClassLine()
{
    if (m_class == nullptr)
        return;
    if (m_classId.empty()) {
        m_class->SetText("");
        return;
    }
    std::string line = LocalizationHandler::LineOrKey(m_classId);
    // A negative tier means no tier and leaves the class alone on the line; tier 0 is still shown.
    if (m_tier >= 0)
        line += " - " + (LocalizedFormat::FromKey(const_string_ref("weapon_tier")) % m_tier).Str();
    m_class->SetText(line);
}

void InfoPanel::RequestImage(const std::string& image)
{
    if (image == m_requestedImage)
        return;
    // Noted before the next return, so that clearing the picture during a load also outdates that
    // load: the names are then both empty, nothing is requested, and the late picture no longer
    // matches.
    m_requestedImage = image;
    if (image == m_imageName)
        return;
    Release(m_image);
    m_imageName.clear();
    if (image.empty())
        return;
    // The load can outlast the panel, so the callback holds a weak pointer and does not keep the
    // panel alive. The asset handler is captured separately for the case where the panel is gone.
    const std::weak_ptr<MenuItem> panel = weak_from_this();
    VEK_CHECK(!panel.expired(), "An info panel asks for its picture only once a shared pointer owns it.");
    AssetHandler* assets = GetContext() ? GetContext()->assetHandler : nullptr;
    imageLoader(image, [panel, image, assets](const Texture& texture) {
        if (const auto alive = std::static_pointer_cast<InfoPanel>(panel.lock())) {
            alive->OnImageLoaded(image, texture);
        } else if (assets) {
            // The panel is gone: nobody shows it.
            Texture unused = texture;
            assets->ReleaseTexture(unused);
        }
    });
}

void InfoPanel::OnImageLoaded(const std::string& requested, const Texture& texture)
{
    // After requests for A and then B, a late A lands here. It waits in the stale list for the
    // next Update and leaves the display as it is.
    if (requested != m_requestedImage) {
        m_stale.push_back(texture);
        return;
    }
    // Requests for A, B and A again can deliver A twice. The second arrival keeps the shown
    // picture and does not restart its fade.
    if (SameTexture(texture, m_image))
        return;
    Release(m_image);
    m_image = texture;
    m_imageName = requested;
    m_fadeTimer = 0.0f;
}

// Replaces the portrait at once, without the background loader. An empty name or a missing asset
// handler leaves no portrait and hides its panel.
void InfoPanel::SetPortrait(const std::string& texture)
{
    Release(m_portrait);
    MenuComponents* context = GetContext();
    if (!texture.empty() && context && context->assetHandler)
        m_portrait = context->assetHandler->GetTexture(texture);
    if (m_portraitPanel)
        m_portraitPanel->hidden = m_portrait.IsEmpty();
}

void InfoPanel::SetAttributes(MenuItem* container, const std::vector<InfoAttributeRow>& rows)
{
    if (container == nullptr)
        return;
    // The row is rebuilt from nothing on each call, so earlier attribute items are dropped.
    container->ClearChildren();
    float x = 0.0f;
    for (const InfoAttributeRow& row : rows) {
        // Rows of another kind are skipped before x advances, so they leave no gap.
        if (row.kind != 0)
            continue;
        auto item = std::make_shared<InfoPanelAttribute>(GetContext());
        container->AddChild(item);
        const fpRect own = item->GetReferenceRect();
        // Each item keeps its own layout size and starts where the last one ended: widths of 80
        // and 60 put the items at 0 and 80.
        item->SetRect(fpRect(x, 0.0f, own.width, own.height));
        item->Set(row.icon, row.text);
        x += own.width;
    }
}

float InfoPanel::GetImageOpacity() const
{
    // Halfway through the fade this gives 0.5; the clamp holds it at 1 afterwards, as the timer
    // keeps growing.
    return std::clamp(m_fadeTimer / kFadeSeconds, 0.0f, 1.0f);
}

void InfoPanel::Update(const UpdateInfo& info)
{
    for (Texture& texture : m_stale)
        Release(texture);
    m_stale.clear();
    m_fadeTimer += info.dt;
    MenuItem::Update(info);
}

void InfoPanel::Draw(DrawContext& context)
{
    // Drawn on the screen with index 0 alone.
    if (context.screenIndex != 0 || hidden)
        return;
    // The child items come first, so the picture and the portrait lie over them. The fade goes
    // into a premultiplied colour, as DrawCentredTexture expects.
    MenuItem::Draw(context);
    if (m_imagePanel) {
        const float opacity = GetImageOpacity();
        DrawCentredTexture(context, m_image, m_imagePanel->GetScreenRect(),
                           Color4::ToPackedPremultiplied(Color4(1.0f, 1.0f, 1.0f, opacity)));
    }
    if (m_portraitPanel)
        DrawCentredTexture(context, m_portrait, m_portraitPanel->GetScreenRect(), ColorWhite());
}

} // namespace vek
