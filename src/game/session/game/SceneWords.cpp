/*
 * Builds one line of "key=value" words from the current state, for scripts to compare.
 * DescribeGameScene picks the front end or the running game by the state's dynamic type, then adds
 * the popup and save words whatever the state is. AddWord does the formatting for all of them, so
 * the helpers hand it an empty view to mean "none". Nothing is cached; each call reads the live
 * objects.
 */
#include "game/session/game/SceneWords.h"

#include "engine/runtime/popups/PopupStack.h"
#include "engine/ui/menus/Menu.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/hud/ModalSlots.h"
#include "game/hud/UserInterface.h"
#include "game/menus/frontend/Menus.h"
#include "game/session/game/Game.h"
#include "game/session/game/GameSession.h"
#include "game/session/saves/SaveWriter.h"
#include "game/session/states/Ingame.h"
#include "game/space/SpaceMenu.h"
#include "game/world/World.h"

#include <cctype>
#include <string_view>

namespace vek {
namespace {

// Keeps the line splittable at spaces: "menu" with the value "main title" becomes
// "menu=main_title", and an empty value becomes "menu=none".
void AddWord(std::string& words, std::string_view key, std::string_view value)
{
    if (!words.empty())
        words += ' ';
    words.append(key).append("=");
    if (value.empty())
        value = "none";
    // One word each: a title given as shown text keeps its words together.
    for (const char c : value)
        words += std::isspace(static_cast<unsigned char>(c)) ? '_' : c;
}

std::string_view SpriteOf(const Menu* menu)
{
    return menu ? std::string_view(menu->GetSpriteName()) : std::string_view();
}

// The oldest popup is the one on screen.
std::string_view PopupTitle()
{
    const auto& stack = GetPopupStack();
    if (stack.empty())
        return {};
    // A popup of another type has no title to ask for; "untitled" keeps it apart from "none",
    // which an empty stack gives.
    const auto* popup = dynamic_cast<const BasicPopup*>(stack.back().get());
    return popup ? std::string_view(popup->GetTitle()) : std::string_view("untitled");
}

// The filled slot that takes the input first; of a group, the one updated last.
const Menu* TopModal(const ModalSlots& slots)
{
    const Menu* top = nullptr;
    // Starts one past kPassing, so a filled slot of that group still counts when no lower group
    // has one. Only higher groups are skipped, so an equal one replaces the earlier find: filled
    // slots of groups 2, 1 and 1 give the third.
    int group = ModalSlotTraits::kPassing + 1;
    for (size_t i = 0; i < kModalSlotCount; ++i) {
        const auto slot = static_cast<ModalSlot>(i);
        if (!slots.IsFilled(slot) || GetTraits(slot).group > group)
            continue;
        group = GetTraits(slot).group;
        top = slots.Get(slot).get();
    }
    return top;
}

const char* GameStateWord(GameState state)
{
    switch (state) {
    case GameState::Combat:
        return "combat";
    case GameState::Roaming:
        return "roaming";
    case GameState::Initial:
        break;
    }
    return "initial";
}

void DescribeGame(std::string& words, const Ingame& ingame)
{
    const Game* game = ingame.GetGame();
    // Without a game there is nothing to ask, so the space, game, turn and encounter words are
    // left out entirely, not given as "none".
    if (!game) {
        AddWord(words, "menu", {});
        AddWord(words, "loading", "1");
        return;
    }
    const UserInterface& hud = game->GetUserInterface();
    const GameSession& session = game->GetSession();
    const Menu* top = TopModal(hud.GetSlots());
    // The space map's menu counts only when no modal slot is filled.
    if (!top && session.IsOnSpaceMap())
        top = hud.GetSpaceMenu();
    AddWord(words, "menu", SpriteOf(top));
    // Says 0 only when the game has finished loading and the state is running as well.
    AddWord(words, "loading", game->IsLoading() || !ingame.IsRunning() ? "1" : "0");
    AddWord(words, "space", session.IsOnSpaceMap() ? "1" : "0");
    AddWord(words, "game", GameStateWord(session.GetGameState()));
    const World& world = game->GetWorld();
    const int32_t turn = world.CurrentFactionIndex;
    // The index can lie outside the list. With two factions, 0 and 1 name one, while -1 or 2 gives
    // "turn=none".
    const bool inTurns = turn >= 0 && size_t(turn) < world.TurnFactions.size();
    AddWord(words, "turn", inTurns ? std::string_view(world.TurnFactions[size_t(turn)]) : std::string_view());
    const auto& encounter = world.CurrentEncounter;
    AddWord(words, "encounter", encounter ? encounter->GetName().view() : std::string_view());
}

} // namespace

std::string DescribeGameScene(const StateSurface* state)
{
    std::string words;
    // A dynamic_cast of null gives null, so a null state falls through to the last branch and is
    // described as "menu=none".
    if (const auto* menus = dynamic_cast<const Menus*>(state)) {
        AddWord(words, "menu", SpriteOf(menus->GetSwitcher().GetCurrent().get()));
        AddWord(words, "loading", menus->IsReady() ? "0" : "1");
    } else if (const auto* ingame = dynamic_cast<const Ingame*>(state)) {
        DescribeGame(words, *ingame);
    } else {
        AddWord(words, "menu", {});
    }
    AddWord(words, "popup", PopupTitle());
    AddWord(words, "saves", std::to_string(SaveWriter::GetWrittenCount()));
    return words;
}

} // namespace vek
