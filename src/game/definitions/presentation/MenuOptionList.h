#pragma once

#include "engine/foundation/text/const_string_ref.h"
#include "engine/foundation/math/fpVector2.h"
#include "engine/foundation/math/fpVector3.h"

#include <cstdint>

// The one list of the menu options: the MenuDefinition fields, their defaults, how a row is read and the
// tests all come from it. ELEMENT(type, Element, default) is the child element's text, field `Element`;
// ATTRIBUTE(type, Element, Attribute, default) is an attribute of that child, field `ElementAttribute`.
// The one fpVector3, UITextureScale, is a single float stored into all three components.
// clang-format off
#define VEK_MENU_OPTIONS(ELEMENT, ATTRIBUTE) \
    ELEMENT(bool, MouseEdgeScrolling, false) \
    ELEMENT(bool, EnableAchievements, true) \
    ELEMENT(bool, MainMenuExit, false) \
    ELEMENT(bool, VideoOptions, true) \
    ELEMENT(bool, AdvancedVideoOptions, false) \
    ELEMENT(bool, InputOptions, true) \
    ELEMENT(bool, InputShowPreviousActions, true) \
    ELEMENT(bool, InputShowQuickActions, false) \
    ELEMENT(bool, DirectAimOption, true) \
    ELEMENT(bool, AimSensitivityOption, true) \
    ELEMENT(bool, ConfirmGuardOption, true) \
    ELEMENT(bool, LoadoutInventoryOpaque, false) \
    ELEMENT(bool, HideButtonsUI, false) \
    ELEMENT(bool, ShowActionInStatusUI, false) \
    ELEMENT(bool, ToggleActionsButtons, false) \
    ELEMENT(bool, LateScrollButtonsActive, false) \
    ELEMENT(bool, PathBlocksPause, true) \
    ELEMENT(bool, PauseMenuOverlay, false) \
    ELEMENT(bool, SpaceMapMouseControl, true) \
    ELEMENT(bool, RoamingMouseControl, true) \
    ELEMENT(bool, RoamingCameraActorFocusOnTap, true) \
    ELEMENT(bool, TapPingEffect, false) \
    ELEMENT(bool, AimMouseControl, true) \
    ELEMENT(bool, NoAimGizmoMouseHover, false) \
    ELEMENT(bool, RightStickControlsCamera, false) \
    ELEMENT(bool, CrewUIVertical, false) \
    ELEMENT(bool, ActionsUIVertical, false) \
    ELEMENT(bool, AlwaysDrawPauseSubMenu, false) \
    ELEMENT(bool, ActionsUIDescDynamic, true) \
    ELEMENT(bool, SpaceMapBriefingDynamic, true) \
    ELEMENT(bool, SpaceMapBriefingLockedPosition, false) \
    ELEMENT(bool, MenuDynamicWidth, true) \
    ELEMENT(bool, ActionIndicatorWorldSpace, true) \
    ELEMENT(bool, LogoDuringRankingMenu, false) \
    ELEMENT(bool, RightAdjustMissionIcons, false) \
    ELEMENT(bool, TopCenterAdjustCrewMenu, true) \
    ELEMENT(bool, TopCenterAdjustExpCrewList, true) \
    ELEMENT(bool, LoadoutConfirmTextSeparated, true) \
    ELEMENT(bool, SlidersAutoDeselectOnRelease, false) \
    ELEMENT(bool, AimOnEnemyClick, true) \
    ELEMENT(bool, EnableZoom, false) \
    ELEMENT(bool, HideNameLabel, true) \
    ELEMENT(bool, FadeUiWhileFrozen, true) \
    ELEMENT(bool, ClickableCovers, false) \
    ELEMENT(bool, TacticsBarPauseToTheLeft, true) \
    ELEMENT(bool, TacticsBarCenterButtonsAsGroup, false) \
    ELEMENT(bool, IndicatorBarsForceBorders, false) \
    ELEMENT(bool, RoamingIndicatorBarDisableBorders, false) \
    ELEMENT(bool, TacticsBarForceBorders, false) \
    ELEMENT(bool, TacticsBarWidthOverride, false) \
    ATTRIBUTE(float, TacticsBarWidthOverride, Value, 500.0f) \
    ELEMENT(bool, TacticsBarCrossBackButton, false) \
    ELEMENT(bool, MissionBriefBarForceBorders, false) \
    ELEMENT(bool, AlwaysShowAimGizmo, false) \
    ELEMENT(bool, TapToConfirmMove, true) \
    ELEMENT(bool, AxisSnapEnabled, true) \
    ELEMENT(bool, TapOnTalkUIToContinue, true) \
    ELEMENT(bool, TapOnMissionCompleteToContinue, true) \
    ELEMENT(bool, ShopMenuCanOpenOnlyWhenNear, false) \
    ELEMENT(bool, ActionIndicatorOnTarget, false) \
    ELEMENT(bool, ActionIndicatorShowVerb, true) \
    ELEMENT(bool, AlwaysShowIndicatorBarInteraction, false) \
    ELEMENT(bool, BackdropParticles, true) \
    ELEMENT(bool, MiniMapDisplayOption, true) \
    ELEMENT(bool, MiniMapToggleInput, true) \
    ELEMENT(bool, MiniMapHideWhenScreensOverlaid, false) \
    ELEMENT(bool, RoamingHoldMouseToMove, false) \
    ELEMENT(bool, ShowSmallIndicatorButtons, true) \
    ELEMENT(bool, SelectActionHidesObjectives, true) \
    ELEMENT(bool, RumbleToggleOption, false) \
    ELEMENT(bool, LootFlashScreen, false) \
    ELEMENT(bool, RemoveBracketIndicator, false) \
    ELEMENT(bool, ShowSocialMediaBar, false) \
    ELEMENT(bool, CameraPanAcceleration, true) \
    ELEMENT(float, BackdropDepth, 1000.0f) \
    ELEMENT(float, BackdropParallax, 1.0f) \
    ELEMENT(float, MissionIconSpacingScale, 0.8f) \
    ELEMENT(float, MissionIconSpacingScaleBubble, 0.68f) \
    ATTRIBUTE(float, TacticsScale, Min, 1.0f) \
    ATTRIBUTE(float, TacticsScale, Max, 1.0f) \
    ATTRIBUTE(float, TacticsScale, MinOverlaid, 1.0f) \
    ATTRIBUTE(float, TacticsScale, MaxOverlaid, 1.0f) \
    ATTRIBUTE(float, TacticsScale, MinSmallScreen, 1.0f) \
    ATTRIBUTE(float, TacticsScale, MaxSmallScreen, 1.0f) \
    ATTRIBUTE(float, CameraResistance, Tactics, 0.0f) \
    ATTRIBUTE(float, CameraResistance, Roaming, 200.0f) \
    ATTRIBUTE(float, CameraResistance, Space, 0.0f) \
    ATTRIBUTE(float, CameraResistance, TacticsSmallScreen, 0.0f) \
    ATTRIBUTE(float, CameraResistance, RoamingSmallScreen, 200.0f) \
    ATTRIBUTE(float, CameraResistance, SpaceSmallScreen, 0.0f) \
    ATTRIBUTE(float, CameraResistance, DecrementPerSecond, 0.0f) \
    ATTRIBUTE(bool, CameraResistance, TempOffset, true) \
    ELEMENT(float, TalkUISkipVerticalOffset, 0.0f) \
    ELEMENT(float, DefaultZoom, 1.0f) \
    ELEMENT(float, ActionIndicatorOnTargetShopOffset, 0.0f) \
    ELEMENT(float, ActionIndicatorOnTargetConsoleOffset, 0.0f) \
    ELEMENT(float, IndicatorBarDynamicButtonsPadding, 0.0f) \
    ELEMENT(float, MiniMapScale, 1.0f) \
    ELEMENT(float, MiniMapSmallScale, 0.5f) \
    ELEMENT(float, MiniMapSecondaryScale, 1.0f) \
    ELEMENT(float, MinimapCamCornerTextureScale, 1.0f) \
    ELEMENT(bool, MiniMapPixelSnap, false) \
    ELEMENT(const_string_ref, SkipAction, "menu_cancel") \
    ELEMENT(const_string_ref, BackgroundTop, "") \
    ELEMENT(const_string_ref, BackgroundBottom, "") \
    ELEMENT(const_string_ref, BackgroundBottomSecondary, "") \
    ELEMENT(const_string_ref, DefaultBackdrop, "default") \
    ELEMENT(const_string_ref, URLTwitter, "") \
    ELEMENT(const_string_ref, URLFacebook, "") \
    ELEMENT(const_string_ref, URLYoutube, "") \
    ELEMENT(const_string_ref, URLWebsite, "") \
    ELEMENT(const_string_ref, URLEmail, "") \
    ELEMENT(const_string_ref, SecondaryMinimapBackground, "") \
    ELEMENT(const_string_ref, MapFrame, "Frames/Map/map") \
    ELEMENT(fpVector2, MapFrameInflate, (fpVector2{-7.0f, -7.0f})) \
    ELEMENT(int32_t, BackdropScreenIndex, 0) \
    ELEMENT(int32_t, ButtonPadding, 18) \
    ATTRIBUTE(int32_t, SmallScreenMenu, DynamicButtonMargin, 18) \
    ATTRIBUTE(int32_t, SmallScreenMenu, DynamicButtonHitPadding, 0) \
    ATTRIBUTE(int32_t, SmallScreenMenu, PauseOffset, 0) \
    ATTRIBUTE(int32_t, SmallScreenMenu, OptionCategoriesOffset, 0) \
    ATTRIBUTE(int32_t, SmallScreenMenu, OptionCategoryButtonMargin, 0) \
    ATTRIBUTE(int32_t, SmallScreenMenu, OptionCategoryButtonHitPadding, 0) \
    ATTRIBUTE(int32_t, SmallScreenMenu, OptionButtonMargin, 0) \
    ATTRIBUTE(fpVector2, SmallScreenMenu, OptionButtonHitPadding, (fpVector2{0.0f, 0.0f})) \
    ELEMENT(int32_t, DefaultInventoryGridWidth, 4) \
    ELEMENT(int32_t, CrewInventoryGridWidth, 5) \
    ELEMENT(int32_t, IndicatorBarButtonSize, 70) \
    ELEMENT(int32_t, IndicatorBarButtonSizeSmallScreen, 105) \
    ELEMENT(int32_t, TacticsBarButtonSize, 70) \
    ELEMENT(int32_t, TacticsBarButtonSizeSmallScreen, 105) \
    ELEMENT(fpVector3, UITextureScale, (fpVector3{2.0f / 3.0f, 2.0f / 3.0f, 2.0f / 3.0f})) \
    ELEMENT(fpVector2, LoadoutCrewNewIconOffset, (fpVector2{35.0f, 0.0f}))

// clang-format on
