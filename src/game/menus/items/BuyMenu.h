#pragma once

#include "engine/foundation/text/const_string_ref.h"
#include "game/hud/MenuCard.h"

#include <cstdint>
#include <functional>
#include <string>

namespace vek {

class World;

// Asks whether to take an offer of the shop or of a crew recruitment. Until it is built, a card: accept
// answers 1 (take it) and closes, cancel closes it.
class BuyMenu final : public MenuCard
{
public:
    // The header and the texts are shown as they are; the reason is empty when the offer can be taken.
    BuyMenu(MenuComponents* context, World&, const_string_ref offer, std::string genericHeaderId,
            std::string header, std::string description, std::string reason)
        : MenuCard(context, "BuyMenu"), offer(offer), genericHeaderId(std::move(genericHeaderId)),
          header(std::move(header)), description(std::move(description)), reason(std::move(reason))
    {
    }

    // 1: take it, 0: not.
    std::function<void(int32_t)> onResult;
    const const_string_ref offer;
    const std::string genericHeaderId;
    const std::string header;
    const std::string description;
    const std::string reason;

private:
    void OnAccept() override
    {
        if (onResult)
            onResult(1);
        Close();
    }
};

} // namespace vek
