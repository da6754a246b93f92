// tarvex_floor: the least a desktop game window can cost, as the yardstick for the game's
// start-up time and memory. An empty 540x960 SDL2 window with an OpenGL 3.3 core context,
// SDL2_mixer opened (the dummy driver unless SDL_AUDIODRIVER says otherwise) and one
// SDL2_ttf font opened; one cleared frame presented, then exit.
//
//   tarvex_floor [--launch-ns NS]   prints "first_frame_ms=..." when NS (date +%s%N at
//                                   launch) is given
#include <GL/glew.h>
#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "build_config.h"

int main(int argc, char** argv) {
    long long launchNs = 0;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--launch-ns") == 0) launchNs = std::atoll(argv[i + 1]);
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "tarvex_floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* w = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                     SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    SDL_GLContext gl = w ? SDL_GL_CreateContext(w) : nullptr;
    if (!gl) {
        std::fprintf(stderr, "tarvex_floor: %s\n", SDL_GetError());
        return 1;
    }
    glewExperimental = GL_TRUE;
    glewInit();
    SDL_GL_SetSwapInterval(1);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0)
        std::fprintf(stderr, "tarvex_floor: %s\n", Mix_GetError());
    TTF_Init();
    TTF_Font* font = TTF_OpenFont(TARVEX_FONT, 32);
    if (!font) std::fprintf(stderr, "tarvex_floor: %s\n", TTF_GetError());

    glClearColor(0.1f, 0.1f, 0.1f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(w);
    if (launchNs > 0) {
        timespec ts{};
        clock_gettime(CLOCK_REALTIME, &ts);
        const long long now = static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
        std::printf("first_frame_ms=%.1f\n", static_cast<double>(now - launchNs) * 1e-6);
    }

    if (font) TTF_CloseFont(font);
    TTF_Quit();
    Mix_CloseAudio();
    SDL_GL_DeleteContext(gl);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}
