// Sprite generator: the drawing of every sprite, one function each, in 256-unit design space
// (the canvas maps it to the sprite's pixel size).
#pragma once

#include "canvas.h"

namespace tarvex::spritegen::art {

// Collectibles and countdown (coloured artwork).
void KeyCollected(Canvas& c);
void KeyLocked(Canvas& c);
void Coin(Canvas& c);
void Star(Canvas& c);
void Digit1(Canvas& c);
void Digit2(Canvas& c);
void Digit3(Canvas& c);
void TapHand(Canvas& c);

// Settings toggles (coloured artwork).
void ToggleVibrate(Canvas& c);
void ToggleSound(Canvas& c);
void ToggleMusic(Canvas& c);
void ToggleOff(Canvas& c);
// The application's icon (the window's, the desktop's and the package's at every size).
void AppIcon(Canvas& c);

// Button glyphs (white, tinted by the screen that shows them).
void IconPlay(Canvas& c);
void IconSettings(Canvas& c);
void IconStore(Canvas& c);
void IconRanking(Canvas& c);
void IconClose(Canvas& c);
void IconLock(Canvas& c);
void IconCheck(Canvas& c);
void IconAd(Canvas& c);
void IconQuestion(Canvas& c);
void IconUpdate(Canvas& c);

// Plain white shapes and soft light (tinted by the screen).
void Button(Canvas& c);
void Panel(Canvas& c);
void Circle(Canvas& c);
void Shine(Canvas& c);
void Glow(Canvas& c);
void Vignette(Canvas& c);

// Pushable buttons, button glyphs and marks, the title's ring.
void BtnPill(Canvas& c);
void BtnRound(Canvas& c);
void IconHome(Canvas& c);
void BadgeAd(Canvas& c);
void LogoRing(Canvas& c);

// The simulated ad network's made-up apps: icons and the scenes their videos pan across.
void AdIconGemwhirl(Canvas& c);
void AdIconCloudhop(Canvas& c);
void AdIconMintleaf(Canvas& c);
void AdIconRally(Canvas& c);
void AdSceneGemwhirl(Canvas& c);
void AdSceneCloudhop(Canvas& c);
void AdSceneMintleaf(Canvas& c);
void AdSceneRally(Canvas& c);

}  // namespace tarvex::spritegen::art
