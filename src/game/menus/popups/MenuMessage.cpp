/*
 * Fills a message card from its layout: the title into the header, the text into the medium
 * description or, when that is too small, the small one. Labels missing from the layout are
 * skipped, and without the card itself nothing is filled in.
 */
#include "game/menus/popups/MenuMessage.h"

#include "engine/ui/widgets/Label.h"

namespace vek {

MenuMessage::MenuMessage(MenuComponents* context, const std::string& title, const std::string& text)
    : Menu(context, kLayoutFile, kSpriteName)
{
    const auto card = FindChildByName("message_menu_card");
    if (!card)
        return;
    if (auto* header = card->FindChild<Label>("label_header"))
        header->SetText(title);
    auto* small = card->FindChild<Label>("label_desc_small");
    if (auto* medium = card->FindChild<Label>("label_desc_medium")) {
        medium->SetText(text);
        // Measured after SetText, since the answer depends on the text the label holds.
        if (!medium->FitsText()) {
            medium->hidden = true;
            if (small)
                small->SetText(text);
        }
    } else if (small) {
        small->SetText(text);
    }
    // The slide counter and arrows belong to paged cards.
    for (const char* part : {"label_slidenumber", "slidearrow_previous", "slidearrow_next"})
        if (const auto item = card->FindChildByName(part))
            item->hidden = true;
}

} // namespace vek
