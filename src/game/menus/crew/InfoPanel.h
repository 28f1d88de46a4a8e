#pragma once

#include "engine/foundation/color/Color4.h"
#include "engine/foundation/containers/Event.h"
#include "engine/graphics/textures/Texture.h"
#include "game/menus/crew/LayoutSpriteItem.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vek {

class Label;
struct Rarity;

// One entry of the crew panel's attribute row.
struct InfoAttributeRow
{
    // Only rows of kind 0 are laid out.
    int32_t kind = 0;
    std::string icon;
    std::string text;
};

// A panel of the info screen, built from a sprite of "Menus/info": a name coloured by rarity, a class line,
// a description, a value, a picture that loads in the background and fades in, and an optional owner
// portrait. It shows what it is handed and computes nothing. Must be owned by a shared pointer before it
// asks for a picture. Main thread only.
class InfoPanel : public LayoutSpriteItem
{
public:
    static constexpr const char* kLayoutFile = "Menus/info";
    static constexpr float kFadeSeconds = 0.15f;

    // Starts a background load of the named texture; onLoaded runs later on the main thread with it (empty
    // when it did not load).
    using ImageLoader =
        std::function<void(const std::string& name, std::function<void(const Texture&)> onLoaded)>;

    InfoPanel(MenuComponents* context, const std::string& spriteName);
    // Gives its picture back to the texture handler.
    ~InfoPanel() override;

    // name: already localized. classId and descriptionId: text ids; a tier of 0 or more adds "weapon_tier"
    // to the class line. A value below 1 shows none. A new image name starts its load; the same one again
    // changes nothing, and an empty one removes the picture at once.
    void SetInfo(const std::string& name, const std::string& classId, const std::string& descriptionId,
                 const std::string& image, const Rarity& rarity, int32_t value);
    // Loads at once; an empty name removes the portrait. The portrait part shows exactly while there is one.
    void SetPortrait(const std::string& texture);
    // Fills the container with one "attribute_item" per row of kind 0, left to right.
    void SetAttributes(MenuItem* container, const std::vector<InfoAttributeRow>& rows);

    virtual bool HasOpenSubMenu() const { return false; }
    virtual void OpenDetails() {}

    // The answer to the load of the image requested under that name. A texture for a request since
    // replaced is kept aside and released at the next update.
    void OnImageLoaded(const std::string& requested, const Texture& texture);

    void Update(const UpdateInfo& info) override;
    // Screen 0 only.
    void Draw(DrawContext& context) override;

    const std::string& GetRequestedImage() const { return m_requestedImage; }
    const Texture& GetImage() const { return m_image; }
    const Texture& GetPortrait() const { return m_portrait; }
    size_t GetStaleCount() const { return m_stale.size(); }
    // 0 to 1 over the fade after the picture arrived.
    float GetImageOpacity() const;

    // By default the asset handler's background load, answered through the main-thread queue.
    ImageLoader imageLoader;

protected:
    // After a language change: the texts the panel built itself, again.
    virtual void RebuildTexts();

private:
    void RequestImage(const std::string& image);
    void ApplyClassLine();
    void Release(Texture& texture) const;

    Label* m_name = nullptr;
    Label* m_class = nullptr;
    Label* m_description = nullptr;
    Label* m_value = nullptr;
    MenuItem* m_imagePanel = nullptr;
    MenuItem* m_portraitPanel = nullptr;
    Color4 m_nameLayoutColor = Color4White();
    std::string m_classId;
    int32_t m_tier = -1;
    std::string m_requestedImage;
    Texture m_image;
    std::string m_imageName;
    float m_fadeTimer = 0.0f;
    std::vector<Texture> m_stale;
    Texture m_portrait;
    ConnectionHandle m_languageConnection;
};

} // namespace vek
