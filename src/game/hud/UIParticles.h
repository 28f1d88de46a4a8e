#pragma once

#include <memory>
#include <string>

namespace vek {

class ParticleManager;
struct MenuComponents;

// The HUD's particle set "Effects/ui.pe"; null, with one warning naming the screen, when it cannot be read,
// so that the screen shows without effects.
std::unique_ptr<ParticleManager> LoadUIParticles(const MenuComponents* context, const std::string& screen);

} // namespace vek
