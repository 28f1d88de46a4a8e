/*
 * Plays a cutscene from a loading overlay through to its finished signal. A worker job builds the
 * sprite and cues, then queues Start on the main thread, which sets up the prompt and music.
 * Update waits for the overlay to hide, then advances the picture, cues, subtitles and fades. The
 * state lies in three members: the overlay is present while loading, m_finishing with a fade means
 * fading out, and m_finishing without one means done. A missing sprite goes straight to that last
 * state.
 */
#include "game/session/states/CutscenePlayer.h"

#include "engine/audio/IMusicPlayer.h"
#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/foundation/settings/LogHandler.h"
#include "engine/foundation/color/PackedColor.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/graphics/device/BlendMode.h"
#include "engine/graphics/view/Camera.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/view/MatrixMath.h"
#include "engine/graphics/batches/PrimitiveBatch.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/view/Screen.h"
#include "engine/graphics/sprites/SpriteManager.h"
#include "engine/graphics/text/TextLayout.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/system/SystemComponents.h"
#include "engine/runtime/input/UserInput.h"
#include "engine/runtime/work/WorkQueues.h"
#include "engine/ui/indicators/Indicator.h"
#include "engine/ui/menus/MenuComponents.h"
#include "game/definitions/presentation/CutsceneDefinition.h"
#include "game/menus/frontend/LoadingMenu.h"
#include "game/menus/frontend/ScreenFill.h"
#include "game/session/states/CutsceneCues.h"

#include <algorithm>
#include <cmath>

namespace vek {

// Shared by the player and the worker job, so it outlives whichever ends first. The worker fills
// the sprite set, sprite and cues; Start fills the rest. Members are destroyed in reverse order,
// so the sprite goes before its manager and the prompt before its menu components.
struct CutscenePlayer::Loaded
{
    std::unique_ptr<MenuComponents> menuComponents;
    std::unique_ptr<Indicator> prompt;
    fpRect band;
    std::shared_ptr<SpriteManager> sprites;
    SpritePtr sprite;
    CutsceneCues cues;
};

namespace {

// Twice the arctangent of one half, in radians: at one unit from the camera this angle spans one
// unit, which the scale in DrawCutscene relies on.
constexpr float kFieldOfView = 0.9272952f;
constexpr float kNearZ = 0.5f;
constexpr float kFarZ = 150.0f;
constexpr float kSubtitleLines = 5.0f;
constexpr float kSubtitleBottomMargin = 20.0f;
constexpr const char* kAssetSet = "movie_player";

// The worker's part: the sprite and its cues.
void BuildLoaded(CutscenePlayer::Loaded& loaded, SystemComponents& components,
                 const CutsceneDefinition& definition)
{
    loaded.sprites = components.assetHandler->GetSpriteManager(const_string_ref(definition.GetSpriteSet()));
    // Leaves the sprite null, which Start takes as the sign to finish at once.
    if (!loaded.sprites || loaded.sprites->GetLoadState() != Asset::kLoaded)
        return;
    loaded.sprite = loaded.sprites->CreateSprite(definition.GetSprite());
    if (loaded.sprite)
        loaded.cues = PrepareCutsceneSprite(*loaded.sprite, definition);
}

bool IsInside(const fpRect& rect, const fpVector2& point)
{
    return point.x >= rect.x && point.x < rect.x + rect.width && point.y >= rect.y &&
           point.y < rect.y + rect.height;
}

// The cutscene's place in its table; -1 when it is not one of the table's rows.
int32_t TableIndex(const CutsceneDefinition& definition)
{
    const auto& table = CutsceneDefinition::GetTable();
    // Rows are matched by address, so a copy of a definition is not found.
    for (size_t i = 0; i < table.GetCount(); ++i)
        if (table.GetAt(i).get() == &definition)
            return static_cast<int32_t>(i);
    return -1;
}

void RecordPlayed(const CutsceneDefinition& definition)
{
    SettingsHandler* settings = SettingsHandler::Instance();
    const int32_t index = TableIndex(definition);
    // The setting keeps the highest index played, so replaying cutscene 2 after 5 leaves it at 5
    // and saves nothing.
    if (!settings || index <= settings->GetInt(CutscenePlayer::kPlayedSetting))
        return;
    settings->Set(CutscenePlayer::kPlayedSetting, Variant(index));
    settings->SaveToUserDefaults();
}

fpRect SubtitleBox(const Font& font)
{
    const fpRect& visible = Screen::Get(0).visibleRect;
    const SettingsHandler* settings = SettingsHandler::Instance();
    const float margin = settings ? settings->GetFloat("Screen.SafeAreaScale") : 0.0f;
    // The margin is the total share removed per axis, half on each side: 0.1 of a width of 1000
    // trims 50 left and right and leaves 900.
    const fpRect safe(visible.x + visible.width * margin / 2.0f, visible.y + visible.height * margin / 2.0f,
                      visible.width * (1.0f - margin), visible.height * (1.0f - margin));
    const float height = std::min(safe.height, kSubtitleLines * static_cast<float>(font.GetLineHeight()));
    // With a safe height of 700 from 0 and lines of 30, the box is 150 high, starts at 530 and
    // ends 20 above the bottom.
    return {safe.x, safe.y + safe.height - kSubtitleBottomMargin - height, safe.width, height};
}

} // namespace

// Shows the overlay, then hands the slow work to the threaded queue. The job keeps references to
// the components and the definition, so both must outlive it even if the player is destroyed
// early.
CutscenePlayer::CutscenePlayer(SystemComponents& components, const CutsceneDefinition& definition)
    : m_components(components), m_definition(definition), m_font(components.FindFont("body_medium")),
      m_overlay(MakeLoadingMenu(components)), m_loaded(std::make_shared<Loaded>()),
      m_alive(std::make_shared<CutscenePlayer*>(this))
{
    m_overlay->StartLoading();
    // Texts are looked up on the main thread only.
    const LocalizationHandler* localization = LocalizationHandler::Instance();
    m_skipText = localization ? localization->GetLine("skip").str() : "skip";
    AssetHandler& assets = *components.assetHandler;
    assets.LoadAssetSetAsync(const_string_ref(kAssetSet), {}, *GetPumpedWorkQueue());
    // The job shares ownership of the loaded state but holds the player weakly, so it neither
    // writes to freed memory nor keeps the player alive.
    GetThreadedWorkQueue()->Post(
        [loaded = m_loaded, &components, &definition, alive = std::weak_ptr<CutscenePlayer*>(m_alive)] {
            try {
                BuildLoaded(*loaded, components, definition);
            } catch (const std::exception& error) {
                // A broken sprite set ends the cutscene unseen rather than stopping the worker.
                LogHandler::Log(LogChannel::kAssets, LogHandler::kWarning,
                                "Cutscene '" + definition.GetName().str() + "': " + error.what());
                // Drops a sprite whose cues failed halfway, so that Start does not play it.
                loaded->sprite.reset();
            }
            GetPumpedWorkQueue()->Post([alive] {
                // Once the destructor has released m_alive the lock fails and Start is not called
                // on a dead player.
                if (const std::shared_ptr<CutscenePlayer*> player = alive.lock())
                    (*player)->Start();
            });
        });
    // Switched off again by Start, or by the destructor when Start has not run.
    SetMainThreadSleepsForWorker(true);
    RecordPlayed(definition);
}

CutscenePlayer::~CutscenePlayer()
{
    // Released first, so a start job still in the queue finds no player.
    m_alive.reset();
    // Until the start job has run, the setup job may still be filling the shared state.
    if (m_started)
        m_loaded->sprite.reset();
    else
        SetMainThreadSleepsForWorker(false);
    // Comes after the sprite's release; before the start job has run, the sprite is left to the
    // worker's share of the state.
    m_components.assetHandler->Flush(Asset::kPersistenceNormal);
}

float CutscenePlayer::PromptAlpha(float timer)
{
    const float half = kPromptTime / 2.0f;
    // The distance from the middle of the prompt time, 0 there and 1 at both ends. Cubing it keeps
    // the prompt near full strength for longer: halfway to an end, g is 0.5 and the alpha 0.875.
    const float g = std::fabs(timer - half) / half;
    return 1.0f - g * g * g;
}

void CutscenePlayer::Start()
{
    m_started = true;
    // Begins the hiding; Update holds playback back until the overlay reports that it is hidden.
    m_overlay->Hide();
    SetMainThreadSleepsForWorker(false);
    // Here, not on the worker: the prompt reads the input device and bindings, the band the screens, and
    // the main thread changes all of them.
    m_loaded->menuComponents = std::make_unique<MenuComponents>(
        m_components.assetHandler, m_components.inputHandler, m_components.soundPlayer,
        m_components.fontRegistry, "menu_ok", "menu_cancel");
    m_loaded->prompt =
        std::make_unique<Indicator>(*m_loaded->menuComponents, "menu_cancel", m_skipText, 1, 0);
    const fpRect& visible = Screen::Get(0).visibleRect;
    const float line = m_font ? static_cast<float>(m_font->GetLineHeight()) : 0.0f;
    // One text line high along the bottom of the visible area; without a font it has no height.
    m_loaded->band = fpRect(visible.x, visible.y + visible.height - line, visible.width, line);
    IMusicPlayer* music = m_components.musicPlayers[0];
    // Player 0 carries the cutscene's music and player 1 its audio cues.
    IMusicPlayer* cuePlayer = m_components.musicPlayers[1];
    if (music && !m_definition.GetMusic().empty()) {
        music->SetTrack(m_definition.GetMusic());
        music->SetVolume(1.0f, false);
        music->Start(0, 0.0f);
    }
    if (const SettingsHandler* settings = SettingsHandler::Instance()) {
        if (settings->Has("SoundVolume"))
            m_soundVolume = settings->GetFloat("SoundVolume");
        if (settings->Has(kSubtitlesSetting))
            m_subtitles = settings->GetBool(kSubtitlesSetting);
    }
    const std::vector<CutsceneCues::Audio>& audio = m_loaded->cues.audio;
    // Whatever plays there fades before the first cue needs the player: a cue at 0.4 gives 0.4
    // seconds, while one at 3, or none, gives 1. The front cue is the earliest because cues are
    // gathered in frame order.
    if (cuePlayer)
        cuePlayer->Stop(audio.empty() ? 1.0f : std::min(audio.front().start, 1.0f));
    if (Sprite* sprite = m_loaded->sprite.get()) {
        sprite->Reset();
        // UpdatePlayback ends the cutscene when the sprite has finished, so it must not loop.
        sprite->stopAtEnd = true;
    } else {
        m_fade.reset();
        // Update still waits for the overlay to go before it sends the signal.
        m_finishing = true;
    }
}

// Starts the end of the cutscene, whether it was skipped or ran out. With no time given, the fade
// is dropped and the next Update stops the music and sends the signal.
void CutscenePlayer::FinishWithFade(float seconds)
{
    if (seconds > 0.0f) {
        for (IMusicPlayer* music : m_components.musicPlayers)
            if (music)
                music->Stop(seconds);
        m_fade.emplace();
        // Direction 1 fades to black and 0 from black; UpdatePlayback reads the direction to tell
        // them apart.
        m_fade->Start(Color4Black(), 1, seconds);
        m_fade->SetScreen(0);
    } else {
        m_fade.reset();
    }
    m_finishing = true;
}

// Skipping takes two steps: a first input brings up the prompt, and cancel or a tap on its glyph
// while it shows starts the fade. The result is false on every path.
bool CutscenePlayer::HandleInput(UserInput& input)
{
    if (m_overlay || m_finishing)
        return false;
    m_loaded->prompt->OnInputDeviceChanged(input);
    if (m_promptTimer <= 0.0f) {
        const bool released = input.pointer.released;
        // A pointer counts on release, not on press, so the touch that reveals the prompt is over
        // before a tap can skip.
        if (released || (!input.NothingPressed() && !input.pointer.pressed))
            m_promptTimer = kPromptTime;
        return false;
    }
    if (input.ConsumePressed("menu_cancel") ||
        (input.pointer.tap && IsInside(m_loaded->prompt->GetGlyphBounds(), input.pointer.position)))
        FinishWithFade(kSkipFadeTime);
    return false;
}

void CutscenePlayer::Update(float dt)
{
    // The playback clock stands still while the overlay exists, so no cue is missed behind it.
    if (m_overlay) {
        m_overlay->Update(dt);
        if (m_started && m_overlay->IsHidden()) {
            m_overlay.reset();
            // Without a sprite there is nothing to fade in to.
            if (m_loaded->sprite) {
                m_fade.emplace();
                m_fade->Start(Color4Black(), 0, kFadeInTime);
            }
        }
        return;
    }
    // A running fade-out keeps playback going; once it is gone, control falls through to the
    // ending below.
    if (!m_finishing || m_fade) {
        UpdatePlayback(dt);
        return;
    }
    if (m_finishedSent)
        return;
    // Set before the signal, so an Update called from a listener cannot send it twice.
    m_finishedSent = true;
    IMusicPlayer* cuePlayer = m_components.musicPlayers[1];
    for (IMusicPlayer* music : m_components.musicPlayers)
        if (music)
            music->Stop(0.0f);
    if (cuePlayer) {
        const SettingsHandler* settings = SettingsHandler::Instance();
        // The cues ran this player at the sound volume, so it goes back to the music volume.
        cuePlayer->SetVolume(settings ? settings->GetFloat("MusicVolume") : 1.0f, false);
    }
    finished.Emit();
}

void CutscenePlayer::UpdatePlayback(float dt)
{
    if (m_fade) {
        m_fade->Update(dt);
        if (m_fade->IsDone()) {
            const bool fadedOut = m_fade->direction == 1;
            m_fade.reset();
            // The fade-out is over, so nothing more is advanced; the next Update ends the cutscene
            // and Draw shows black until then.
            if (fadedOut)
                return;
        }
    }
    // Reaching 0 hides the prompt, and the next input has to bring it up again.
    m_promptTimer = std::max(m_promptTimer - dt, 0.0f);
    const Screen& secondary = Screen::Get(Screen::GetSecondaryIndex());
    Indicator& prompt = *m_loaded->prompt;
    prompt.SetPosition(fpVector2(secondary.visibleRect.x + secondary.visibleRect.width * 0.5f,
                                 secondary.visibleRect.y + secondary.height * 0.15f));
    prompt.SetColor(Color4::ToPackedPremultiplied(Color4(1.0f, 1.0f, 1.0f, PromptAlpha(m_promptTimer))));
    prompt.Update(dt);

    Sprite* sprite = m_loaded->sprite.get();
    if (!sprite)
        return;
    // Cues and subtitles follow this sum of frame times, not the sprite's own frame.
    m_playbackTime += dt;
    sprite->Update(dt);
    // During the fade-out the picture keeps moving, but no new cue or subtitle starts.
    if (m_finishing)
        return;
    IMusicPlayer* cuePlayer = m_components.musicPlayers[1];
    for (CutsceneCues::Audio& cue : m_loaded->cues.audio) {
        // The test is for a start already passed, so a long frame delays a cue but does not lose
        // it.
        if (cue.start >= m_playbackTime || cue.played || cue.track.empty())
            continue;
        if (cuePlayer) {
            cuePlayer->SetVolume(m_soundVolume, true);
            cuePlayer->Play(cue.track, 0, kCueFadeTime);
        }
        // Marked even without a player, so each cue is handled once.
        cue.played = true;
    }
    if (m_subtitles)
        UpdateSubtitle();
    // A sprite that ends during the fade-in waits for that fade, since a new one would replace it.
    if (sprite->finished && !m_fade)
        FinishWithFade(kFadeOutTime);
}

void CutscenePlayer::UpdateSubtitle()
{
    const CutsceneCues::Subtitle* subtitle = m_loaded->cues.FindSubtitle(m_playbackTime);
    if (!subtitle) {
        m_subtitle.reset();
        return;
    }
    // The layout is kept while the text id stays the same, which avoids laying the text out again
    // each frame.
    if (subtitle->textId == m_subtitleId)
        return;
    m_subtitleId = subtitle->textId;
    // Dropped before the checks below, so the old text does not linger when the new one cannot be
    // laid out.
    m_subtitle.reset();
    const LocalizationHandler* localization = LocalizationHandler::Instance();
    if (!m_font || !localization)
        return;
    const std::string text = localization->GetLine(m_subtitleId).str();
    AssetHandler& assets = *m_components.assetHandler;
    const fpRect box = SubtitleBox(*m_font);
    m_subtitle = Screen::IsPhone() ? LayoutTextShrinkToFit(3, assets, *m_font, text, box, 5, 0, nullptr, 1.0f,
                                                           0.3f, nullptr)
                                   : LayoutText(assets, *m_font, text, box, 5);
}

void CutscenePlayer::Draw(DrawContext& context)
{
    // Comes before the overlay test, so a cutscene without a sprite shows black as soon as Start
    // has run.
    if (m_finishing && !m_fade) {
        FillScreen(context, ColorBlack());
        return;
    }
    if (m_overlay) {
        m_overlay->Draw(context);
        return;
    }
    if (!m_loaded->sprite)
        return;
    if (context.screenIndex == 0)
        DrawCutscene(context);
    else if (!Screen::IsSingleDisplayMode())
        FillScreen(context, ColorBlack());
    // Drawn after the picture so that it covers it, and before the prompt, which stays clear of
    // the fade-in.
    if (m_fade && context.primitiveBatch)
        m_fade->Draw(*context.primitiveBatch, context.screenIndex);
    if (!m_finishing && context.screenIndex == Screen::GetSecondaryIndex() && m_promptTimer > 0.0f &&
        context.quadBatch) {
        context.quadBatch->Begin(kBlendAlpha, fpMatrix4::Identity());
        m_loaded->prompt->DrawGlyphs(*context.quadBatch);
        context.quadBatch->End();
    }
}

// Draws black, the sprite in perspective, the bottom band and the subtitle, in that order, so the
// band hides the picture's lower edge but not the text.
void CutscenePlayer::DrawCutscene(DrawContext& context)
{
    FillScreen(context, ColorBlack());
    const Screen& screen = context.GetScreen();
    if (context.quadBatch) {
        // One unit across the visible width at one unit from the camera; y and depth flipped.
        const float unit = 1.0f / screen.visibleRect.width;
        fpMatrix4 flip = fpMatrix4::Identity();
        // With a visible width of 1280, a point 640 from the centre lands at 0.5, the edge of the
        // view at depth 0.
        flip.m[0] = unit;
        flip.m[5] = -unit;
        flip.m[10] = -1.0f;
        // A reference to the batch's own camera, so the perspective set here would stay in force
        // for later drawing.
        Camera& camera = context.quadBatch->GetCamera();
        camera = Camera::CreatePerspective(context, MultiplyMatrix4(flip, MakeTranslation(0.0f, 0.0f, -1.0f)),
                                           kFieldOfView, kNearZ, kFarZ);
        context.quadBatch->Begin(kBlendAlpha, fpMatrix4::Identity());
        m_loaded->sprite->Draw(*context.quadBatch);
        context.quadBatch->End();
        // Returns the camera to screen pixels for the subtitle below and the prompt in Draw, after
        // End has closed the sprite's batch.
        Camera::SetOrthoForScreen(camera, fpMatrix4::Identity(), screen, true, -1024.0f, 1024.0f);
    }
    if (context.primitiveBatch) {
        context.primitiveBatch->Begin(kBlendAlpha, 0, fpMatrix4::Identity());
        context.primitiveBatch->AddFilledRect(m_loaded->band, ColorBlack());
        context.primitiveBatch->End();
    }
    if (m_subtitles && m_subtitle && context.quadBatch) {
        context.quadBatch->Begin(kBlendAlpha, fpMatrix4::Identity());
        FontLayout::DrawAt(*m_subtitle, *context.quadBatch, ColorWhite());
        context.quadBatch->End();
    }
}

} // namespace vek
