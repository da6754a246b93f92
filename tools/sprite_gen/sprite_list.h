// Sprite generator: every sprite it draws, one entry a line. This is the one place a sprite's
// name is written: the generator compiles it in (sprite_table.cpp), CMake reads the names for
// the build's outputs (CMakeLists.txt here) and the asset tests read it for the files they
// check.
//
// Define TARVEX_SPRITE before including; it expands to nothing otherwise:
//   TARVEX_SPRITE(name, draw, width, height, border, isTintable)
//       name        the PNG's file name without ".png", the name scenes use
//       draw        the function in sprite_art.h that draws it
//       width       pixels
//       height      pixels
//       border      pixels of each edge kept unstretched when nine-sliced; 0 = not sliced
//       isTintable  drawn in white for the screen to colour
// Each entry starts its own line: CMake picks the names out with a regular expression.
// No include guard: each includer expands the list with its own definition.

#ifndef TARVEX_SPRITE
#define TARVEX_SPRITE(name, draw, width, height, border, isTintable)
#endif

// Collectibles and countdown (coloured artwork).
TARVEX_SPRITE(key_collected, KeyCollected, 256, 256, 0, false)
TARVEX_SPRITE(key_locked, KeyLocked, 256, 256, 0, false)
TARVEX_SPRITE(coin, Coin, 256, 256, 0, false)
TARVEX_SPRITE(star, Star, 256, 256, 0, false)
TARVEX_SPRITE(digit_1, Digit1, 256, 256, 0, false)
TARVEX_SPRITE(digit_2, Digit2, 256, 256, 0, false)
TARVEX_SPRITE(digit_3, Digit3, 256, 256, 0, false)
TARVEX_SPRITE(tap_hand, TapHand, 256, 256, 0, false)

// Settings toggles (coloured artwork): a white disc with its glyph, and the overlay shown
// over a toggle while its setting is off.
TARVEX_SPRITE(toggle_vibrate, ToggleVibrate, 256, 256, 0, false)
TARVEX_SPRITE(toggle_sound, ToggleSound, 256, 256, 0, false)
TARVEX_SPRITE(toggle_music, ToggleMusic, 256, 256, 0, false)
TARVEX_SPRITE(toggle_off, ToggleOff, 256, 256, 0, false)
// The application's icon, for the window; the desktop's sizes come from app_icon_sizes.h.
TARVEX_SPRITE(app_icon, AppIcon, 256, 256, 0, false)

// Button glyphs.
TARVEX_SPRITE(icon_play, IconPlay, 256, 256, 0, true)
TARVEX_SPRITE(icon_settings, IconSettings, 256, 256, 0, true)
TARVEX_SPRITE(icon_store, IconStore, 256, 256, 0, true)
TARVEX_SPRITE(icon_ranking, IconRanking, 256, 256, 0, true)
TARVEX_SPRITE(icon_close, IconClose, 128, 128, 0, true)
TARVEX_SPRITE(icon_lock, IconLock, 128, 128, 0, true)
TARVEX_SPRITE(icon_check, IconCheck, 128, 128, 0, true)
TARVEX_SPRITE(icon_ad, IconAd, 256, 256, 0, true)
TARVEX_SPRITE(icon_question, IconQuestion, 256, 256, 0, true)
TARVEX_SPRITE(icon_update, IconUpdate, 256, 256, 0, true)

// Plain shapes and soft light.
TARVEX_SPRITE(button, Button, 256, 128, 48, true)
TARVEX_SPRITE(panel, Panel, 256, 256, 56, true)
TARVEX_SPRITE(circle, Circle, 256, 256, 0, true)
TARVEX_SPRITE(shine, Shine, 512, 512, 0, true)
TARVEX_SPRITE(glow, Glow, 256, 256, 0, true)
TARVEX_SPRITE(vignette, Vignette, 512, 512, 0, true)

// Pushable buttons (a face over a darker lip), the home glyph, the mark of a button that costs
// an ad (coloured), and the ring behind the title.
TARVEX_SPRITE(btn_pill, BtnPill, 256, 128, 56, true)
TARVEX_SPRITE(btn_round, BtnRound, 256, 256, 0, true)
TARVEX_SPRITE(icon_home, IconHome, 256, 256, 0, true)
TARVEX_SPRITE(badge_ad, BadgeAd, 256, 256, 0, false)
TARVEX_SPRITE(logo_ring, LogoRing, 512, 256, 0, true)

// The made-up apps of the simulated ad network (coloured artwork): an icon each, and a wide
// scene of the app that the video pans across.
TARVEX_SPRITE(ad_icon_gemwhirl, AdIconGemwhirl, 256, 256, 0, false)
TARVEX_SPRITE(ad_icon_cloudhop, AdIconCloudhop, 256, 256, 0, false)
TARVEX_SPRITE(ad_icon_mintleaf, AdIconMintleaf, 256, 256, 0, false)
TARVEX_SPRITE(ad_icon_rally, AdIconRally, 256, 256, 0, false)
TARVEX_SPRITE(ad_scene_gemwhirl, AdSceneGemwhirl, 512, 256, 0, false)
TARVEX_SPRITE(ad_scene_cloudhop, AdSceneCloudhop, 512, 256, 0, false)
TARVEX_SPRITE(ad_scene_mintleaf, AdSceneMintleaf, 512, 256, 0, false)
TARVEX_SPRITE(ad_scene_rally, AdSceneRally, 512, 256, 0, false)

#undef TARVEX_SPRITE
