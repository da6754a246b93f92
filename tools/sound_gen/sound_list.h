// Sound generator: every file it writes, one entry a line. This is the one place a sound's
// name is written: the generator compiles it in, CMake reads the names for the build's
// outputs (CMakeLists.txt here) and the asset tests read it for the files they check.
//
// Define the entries you need before including; the others expand to nothing:
//   TARVEX_SOUND_EFFECT(name, seconds, peak)  a sound effect, listed in the order of the
//       game's SoundFX values; drawn by the function `name` in sound_effects.cpp; `seconds`
//       is the file's length, `peak` the loudest sample after normalising (0..1, the mix level)
//   TARVEX_MUSIC(name, render)  a music track, drawn by the function `render`
// Each entry starts its own line: CMake picks the names out with a regular expression.
// No include guard: each includer expands the list with its own definitions.

#ifndef TARVEX_SOUND_EFFECT
#define TARVEX_SOUND_EFFECT(name, seconds, peak)
#endif
#ifndef TARVEX_MUSIC
#define TARVEX_MUSIC(name, render)
#endif

TARVEX_SOUND_EFFECT(PopupOpen, 0.2, 0.6f)
TARVEX_SOUND_EFFECT(PopupClose, 0.2, 0.6f)
TARVEX_SOUND_EFFECT(Click, 0.08, 0.5f)
TARVEX_SOUND_EFFECT(CountCoin, 1.35, 0.6f)
TARVEX_SOUND_EFFECT(HitObstacle, 0.4, 0.85f)
TARVEX_SOUND_EFFECT(GetKey, 0.85, 0.7f)
TARVEX_SOUND_EFFECT(LoseEndGame, 1.9, 0.55f)
TARVEX_SOUND_EFFECT(PopConfesti, 0.35, 0.7f)
TARVEX_SOUND_EFFECT(Touch, 0.24, 0.45f)
TARVEX_SOUND_EFFECT(WinInGame, 1.0, 0.75f)
TARVEX_SOUND_EFFECT(WinEndGame, 2.0, 0.85f)
TARVEX_SOUND_EFFECT(BoyDie, 0.45, 0.7f)
TARVEX_SOUND_EFFECT(BoyYeah, 0.5, 0.8f)
TARVEX_SOUND_EFFECT(ItemPurchase, 1.0, 0.75f)

TARVEX_MUSIC(music_0, RenderMusicLoop)

#undef TARVEX_SOUND_EFFECT
#undef TARVEX_MUSIC
