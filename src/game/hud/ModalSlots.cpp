/*
 * Keeps the HUD's open menus in an array indexed by slot and answers questions about them from a
 * constant table of traits indexed the same way, so the enum, the table and the array must agree
 * in order and size. Filling, finishing and updating run menu code that may come back and change
 * the slots. Each of them therefore holds its own reference to the menu it works on.
 */
#include "game/hud/ModalSlots.h"

#include "engine/foundation/settings/LogHandler.h"
#include "engine/ui/menus/Menu.h"

namespace vek {
namespace {

using Traits = ModalSlotTraits;

// In the order of ModalSlot.
constexpr std::array<Traits, kModalSlotCount> kTraits = {{
    {"difficulty", Traits::kBlocking, Traits::kBlurs, true, false},
    {"options", Traits::kBlocking, Traits::kNoBlur, true, false},
    {"inventory", Traits::kBlocking, Traits::kBlurs, true, true},
    {"items", Traits::kBlocking, Traits::kNoBlur, true, false},
    {"pause", Traits::kPause, Traits::kBlurs, false, false},
    {"loot", Traits::kFront, Traits::kBlurs, true, true},
    {"loadout", Traits::kFront, Traits::kBlurs, true, true},
    {"objectives", Traits::kFront, Traits::kBlurs, true, false},
    {"buy", Traits::kFront, Traits::kBlurs, true, true},
    {"summary", Traits::kPassing, Traits::kBlursAlone, true, true},
    {"experience", Traits::kPassing, Traits::kBlurs, true, true},
}};

} // namespace

const ModalSlotTraits& GetTraits(ModalSlot slot)
{
    return kTraits[size_t(slot)];
}

std::optional<ModalSlot> ModalSlots::FirstFilled(std::initializer_list<ModalSlot> slots) const
{
    // The order of the list decides, not the order of the enum.
    for (const ModalSlot slot : slots)
        if (IsFilled(slot))
            return slot;
    return std::nullopt;
}

template <class Test> bool ModalSlots::Any(Test test) const
{
    // A menu that has closed still counts until its slot is emptied or refilled.
    for (size_t i = 0; i < kModalSlotCount; ++i)
        if (m_menus[i] && test(kTraits[i]))
            return true;
    return false;
}

bool ModalSlots::AnyFilled(ModalSlotTraits::GroupType group) const
{
    return Any([group](const Traits& traits) { return traits.group == group; });
}

bool ModalSlots::AnyBlocksPause() const
{
    return Any([](const Traits& traits) { return traits.blocksPause; });
}

bool ModalSlots::AnyOpaque() const
{
    return Any([](const Traits& traits) { return traits.opaque; });
}

bool ModalSlots::AnyBlurs() const
{
    // kBlursAlone does not count: with only the summary filled the answer is false.
    return Any([](const Traits& traits) { return traits.blur == Traits::kBlurs; });
}

void ModalSlots::Fill(ModalSlot slot, std::shared_ptr<Menu> menu)
{
    // The new menu goes in before the old one finishes, so a callback run by Finish finds the
    // successor in the slot. A null menu just empties it.
    std::shared_ptr<Menu> previous = std::exchange(m_menus[size_t(slot)], std::move(menu));
    if (!previous || previous->closed)
        return;
    LogHandler::Log(LogChannel::kSystem, LogHandler::kInfo,
                    std::string("HUD: the open ") + GetTraits(slot).name + " menu is replaced and finished");
    previous->Finish();
}

void ModalSlots::FinishAll()
{
    // The slot is emptied before its menu finishes, so a callback that looks there finds nothing
    // of the old menu.
    for (std::shared_ptr<Menu>& slot : m_menus)
        if (const std::shared_ptr<Menu> menu = std::exchange(slot, nullptr); menu && !menu->closed)
            menu->Finish();
}

bool ModalSlots::Update(ModalSlot slot, const UpdateInfo& info)
{
    // Held while it runs: a callback of the update may replace it.
    const std::shared_ptr<Menu> menu = Get(slot);
    if (!menu)
        return false;
    menu->Update(info);
    // If the update closes menu A and a callback fills the slot with B, the slot no longer holds
    // A, so B stays and the result is false.
    if (!menu->closed || Get(slot) != menu)
        return false;
    m_menus[size_t(slot)].reset();
    return true;
}

} // namespace vek
