#pragma once

#include "engine/foundation/text/const_string_ref.h"
#include "engine/ui/menus/Menu.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace vek {

class CompoundButton;
class IndicatorBar;
class InfoScreen;
class World;

// Asks whether to take an offer of the shop or of a crew recruitment, over an info screen of the offer.
// An offer that cannot be taken shows why in the status bar and freezes the yes button. It only asks: the
// result callback hears the answer, once, before the outro. Main thread only.
class BuyMenu final : public Menu
{
public:
    static constexpr const char* kLayoutFile = "Menus/game_menus";
    static constexpr const char* kLayoutName = "menu_buy";
    static constexpr const char* kBuyCue = "buy_item";

    // offer: the item's or crew member's definition name. The header, description and reason are shown as
    // they are; the reason is empty when the offer can be taken.
    BuyMenu(MenuComponents* context, World& world, const_string_ref offer, const std::string& genericHeaderId,
            const std::string& header, const std::string& description, const std::string& reason);
    ~BuyMenu() override;

    void OnYes();
    void OnNo();
    // For a crew member: its abilities over the info screen.
    void OnInfo();

    bool HandleInput(UserInput& input) override;
    void Update(const UpdateInfo& info) override;
    void Draw(DrawContext& context) override;

    InfoScreen& GetInfoScreen() const { return *m_infoScreen; }

    // 1: take it, 0: not. Empty: nobody is told.
    std::function<void(int32_t)> onResult;

private:
    void Answer(int32_t result);

    std::unique_ptr<InfoScreen> m_infoScreen;
};

} // namespace vek
