#pragma once

namespace vek {

struct Persistent;

// What a new-game-plus run keeps of the finished one: the crew with the hats they wear, every hat, the
// difficulty, the completion certificates plus one, the shown tutorial popups, the tutorial and
// new-game-plus flags and the total play time; it then starts with the conversation "post_ngp".
void CarryOverNewGamePlus(const Persistent& old, Persistent& fresh);

} // namespace vek
