#pragma once

#include "engine/graphics/sprites/Sprite.h"
#include "engine/runtime/system/StateSurface.h"
#include "engine/runtime/system/SystemMessage.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vek {

class QuadBatch;
class SpriteManager;
struct SystemComponents;

// Base of the states before the front end: one sprite of the state's own sprite set, centred on the main
// screen and played once, over a fill; at its end or at any press the state asks for its next state, every
// update until the switch happens. A missing set or sprite is logged once and the state moves on at its
// first update, so a broken bundle never stops the start-up on a blank screen. Main thread only.
class StartupState : public StateSurface
{
public:
    bool HandleInput(UserInput& input) override;
    void Update(const UpdateInfo& info) override;
    void Draw(DrawContext& context) override;

    // Null when the set or sprite is missing.
    const Sprite* GetSprite() const { return m_sprite.get(); }

protected:
    // fillColor: packed, for the main screen; the others are black.
    StartupState(System::MessageHandler sendMessage, SystemComponents& components,
                 const std::string& spriteFile, uint32_t fillColor);

    // Replaces the sprite with a new one of that name, reset, centred and playing once; false, logging
    // it, when there is none.
    bool StartSprite(const std::string& name);
    Sprite* MutableSprite() { return m_sprite.get(); }

    virtual int32_t GetNextState() const = 0;
    // When the sprite has finished: true when another took its place.
    virtual bool ShowNextOnFinish() { return false; }
    // On the main screen, after the sprite, in the same quad batch.
    virtual void DrawOverSprite(QuadBatch& batch);

    SystemComponents& m_components;

private:
    System::MessageHandler m_sendMessage;
    std::shared_ptr<SpriteManager> m_sprites;
    std::string m_spriteFile;
    SpritePtr m_sprite;
    uint32_t m_fillColor;
    bool m_done = false;
};

} // namespace vek
