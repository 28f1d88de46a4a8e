#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>

namespace vek {

class Menu;
struct UpdateInfo;

// The menus the HUD opens over a battle, one slot each, in the order the HUD updates them.
enum class ModalSlot : uint8_t
{
    Difficulty,
    Options,
    Inventory,
    Items,
    Pause,
    Loot,
    Loadout,
    Objectives,
    Buy,
    Summary,
    Experience,
};
inline constexpr size_t kModalSlotCount = 11;

// Where a slot takes part in the HUD's frame.
struct ModalSlotTraits
{
    enum GroupType : uint8_t
    {
        // Takes the input before everything but a popup, and all of it.
        kBlocking,
        kPause,
        // Takes the input after the pause menu, and all of it.
        kFront,
        // Offered the input after the others; what it leaves goes on to the HUD.
        kPassing,
    };
    enum BlurType : uint8_t
    {
        kNoBlur,
        kBlurs,
        // Blurs only while no other slot or popup asks.
        kBlursAlone,
    };

    const char* name;
    GroupType group;
    BlurType blur;
    // A filled slot refuses the pause menu.
    bool blocksPause;
    // With "LoadoutInventoryOpaque" on, a filled slot covers the battle and the HUD screens.
    bool opaque;
};

const ModalSlotTraits& GetTraits(ModalSlot slot);

// Each slot empty or holding one menu. Main thread only.
class ModalSlots
{
public:
    ModalSlots() = default;
    ModalSlots(const ModalSlots&) = delete;
    ModalSlots& operator=(const ModalSlots&) = delete;

    // Null while empty.
    const std::shared_ptr<Menu>& Get(ModalSlot slot) const { return m_menus[size_t(slot)]; }
    template <class T> std::shared_ptr<T> GetAs(ModalSlot slot) const
    {
        return std::static_pointer_cast<T>(Get(slot));
    }
    bool IsFilled(ModalSlot slot) const { return Get(slot) != nullptr; }
    // The first filled slot of the list.
    std::optional<ModalSlot> FirstFilled(std::initializer_list<ModalSlot> slots) const;
    // Whether any slot of the group is filled.
    bool AnyFilled(ModalSlotTraits::GroupType group) const;
    bool AnyBlocksPause() const;
    bool AnyOpaque() const;
    bool AnyBlurs() const;

    // A menu the slot held and that had not finished is finished (its on-closed callback runs, so that
    // its caller does not wait for ever) once the new one is in place; that is logged.
    void Fill(ModalSlot slot, std::shared_ptr<Menu> menu);
    // Empties every slot, finishing the menus that had not finished.
    void FinishAll();
    // Updates the slot's menu. A finished menu leaves the slot unless its update already put another one
    // there. True when it left.
    bool Update(ModalSlot slot, const UpdateInfo& info);

private:
    template <class Test> bool Any(Test test) const;

    std::array<std::shared_ptr<Menu>, kModalSlotCount> m_menus;
};

} // namespace vek
