#pragma once

#include "engine/foundation/containers/Event.h"
#include "engine/graphics/text/FontLayout.h"
#include "engine/graphics/view/ScreenFade.h"

#include <memory>
#include <optional>
#include <string>

namespace vek {

class CutsceneDefinition;
class Font;
class LoadingMenu;
struct DrawContext;
struct SystemComponents;
struct UserInput;

// Plays one cutscene full screen: its sprite loads on the worker behind the loading overlay (the skip prompt
// is made on the main thread once it has), then plays once with its music, audio cues and subtitles; any
// press shows the skip prompt, a second one skips. The finished event fires once, with both music players
// stopped. Safe to destroy at any time: the worker's
// jobs reach only state they share, and the start job does nothing once the player is gone. Main thread.
class CutscenePlayer
{
public:
    static constexpr float kFadeInTime = 1.0f;
    static constexpr float kFadeOutTime = 1.0f;
    static constexpr float kSkipFadeTime = 0.2f;
    static constexpr float kPromptTime = 3.0f;
    static constexpr float kCueFadeTime = 0.1f;
    static constexpr const char* kPlayedSetting = "Game.CutscenesPlayed";
    static constexpr const char* kSubtitlesSetting = "Game.Subtitles";

    // The components and the definition outlive the player.
    CutscenePlayer(SystemComponents& components, const CutsceneDefinition& definition);
    CutscenePlayer(const CutscenePlayer&) = delete;
    CutscenePlayer& operator=(const CutscenePlayer&) = delete;
    virtual ~CutscenePlayer();

    // Never consumes the input, but "menu_cancel" when it skips.
    virtual bool HandleInput(UserInput& input);
    virtual void Update(float dt);
    virtual void Draw(DrawContext& context);

    Event<> finished;

    bool IsLoading() const { return m_overlay != nullptr; }
    bool IsFinished() const { return m_finishedSent; }
    float GetPromptTimer() const { return m_promptTimer; }
    // The subtitle laid out now, or null.
    const FontLayout* GetSubtitle() const { return m_subtitle.get(); }
    // 1 - g^3 with g = |timer - 1.5| / 1.5: in over the first half of its three seconds, out over the last.
    static float PromptAlpha(float timer);

    // What the worker builds and the start job completes; read on the main thread only after the start job.
    struct Loaded;

private:
    void Start();
    void FinishWithFade(float seconds);
    void UpdatePlayback(float dt);
    void UpdateSubtitle();
    void DrawCutscene(DrawContext& context);

    SystemComponents& m_components;
    const CutsceneDefinition& m_definition;
    std::shared_ptr<const Font> m_font;
    std::string m_skipText;
    std::shared_ptr<LoadingMenu> m_overlay;
    std::shared_ptr<Loaded> m_loaded;
    // Only the player holds it: the start job's sign that the player still lives.
    std::shared_ptr<CutscenePlayer*> m_alive;
    std::optional<ScreenFade> m_fade;
    float m_playbackTime = 0.0f;
    float m_promptTimer = 0.0f;
    float m_soundVolume = 1.0f;
    bool m_subtitles = true;
    std::string m_subtitleId;
    FontLayoutPtr m_subtitle;
    bool m_started = false;
    bool m_finishing = false;
    bool m_finishedSent = false;
};

} // namespace vek
