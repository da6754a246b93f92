// tarvex_floor: the least a desktop game window can cost, as the yardstick for the game's
// start-up time, memory and CPU per frame. An empty 540x960 SDL2 window with an OpenGL 3.3
// core context (SDL video only); with --audio-font also SDL2_mixer (the dummy driver unless
// SDL_AUDIODRIVER says otherwise), libepoxy's version check and one SDL2_ttf font, as the game
// opens them. It presents cleared frames, paced to 60 a second, then exits. With --cover each frame also
// covers the screen once with one textured, alpha-blended quad: the least any game that
// draws a picture pays for filling the window.
//
//   tarvex_floor [--launch-ns NS] [--frames N] [--audio-font] [--cover]
//
// Prints "first_frame_ms=..." when NS (date +%s%N at launch) is given, and with N > 1 also
// "proc_cpu_ms=..." : the whole process's CPU time (every thread, the driver's included) per
// frame over the frames after the first 30.
#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <utility>
#include <vector>

#include "build_config.h"

namespace {

double Seconds(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// One full-screen quad with a 512x512 RGBA texture (a soft gradient, partly transparent),
// linear-filtered and alpha-blended over the cleared frame.
class Cover {
  public:
    bool Init() {
        const char* vs = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";
        const char* fs = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uTex;
out vec4 oColor;
void main() { oColor = texture(uTex, vUv); }
)";
        program_ = glCreateProgram();
        for (const auto& [kind, source] : {std::pair{GL_VERTEX_SHADER, vs}, std::pair{GL_FRAGMENT_SHADER, fs}}) {
            const GLuint sh = glCreateShader(kind);
            glShaderSource(sh, 1, &source, nullptr);
            glCompileShader(sh);
            glAttachShader(program_, sh);
            glDeleteShader(sh);
        }
        glLinkProgram(program_);
        GLint ok = 0;
        glGetProgramiv(program_, GL_LINK_STATUS, &ok);
        if (!ok) return false;
        constexpr int size = 512;
        std::vector<unsigned char> pixels(size * size * 4);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                unsigned char* p = &pixels[static_cast<size_t>((y * size + x) * 4)];
                p[0] = static_cast<unsigned char>(x / 2);
                p[1] = static_cast<unsigned char>(y / 2);
                p[2] = 160;
                p[3] = static_cast<unsigned char>(128 + (x + y) / 8);
            }
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glGenVertexArrays(1, &vao_);
        return true;
    }
    void Draw() const {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(program_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glBindVertexArray(vao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }

  private:
    GLuint program_ = 0, texture_ = 0, vao_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    long long launchNs = 0;
    long frames = 1;
    bool audioFont = false, cover = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--audio-font") == 0) audioFont = true;
        if (std::strcmp(argv[i], "--cover") == 0) cover = true;
        if (i + 1 >= argc) continue;
        if (std::strcmp(argv[i], "--launch-ns") == 0) launchNs = std::atoll(argv[i + 1]);
        if (std::strcmp(argv[i], "--frames") == 0) frames = std::max(1L, std::atol(argv[i + 1]));
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    if (SDL_Init(SDL_INIT_VIDEO | (audioFont ? SDL_INIT_AUDIO : 0u)) != 0) {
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
    SDL_GL_SetSwapInterval(1);
    TTF_Font* font = nullptr;
    if (audioFont || cover) {
        // The game reads the context's version through libepoxy before its first frame.
        if (epoxy_gl_version() < 33) std::fprintf(stderr, "tarvex_floor: the context is older than OpenGL 3.3\n");
    }
    Cover quad;
    if (cover && !quad.Init()) {
        std::fprintf(stderr, "tarvex_floor: the cover's shader does not build\n");
        return 1;
    }
    if (audioFont) {
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0)
            std::fprintf(stderr, "tarvex_floor: %s\n", Mix_GetError());
        TTF_Init();
        font = TTF_OpenFont(TARVEX_FONT, 32);
        if (!font) std::fprintf(stderr, "tarvex_floor: %s\n", TTF_GetError());
    }

    double cpu0 = 0.0;
    for (long f = 0; f < frames; ++f) {
        const double start = Seconds(CLOCK_MONOTONIC);
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
        }
        glClearColor(0.1f, 0.1f, 0.1f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (cover) quad.Draw();
        SDL_GL_SwapWindow(w);
        if (f == 0 && launchNs > 0) {
            timespec ts{};
            clock_gettime(CLOCK_REALTIME, &ts);
            const long long now = static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
            std::printf("first_frame_ms=%.1f\n", static_cast<double>(now - launchNs) * 1e-6);
        }
        if (f == 30) cpu0 = Seconds(CLOCK_PROCESS_CPUTIME_ID);
        const double spent = Seconds(CLOCK_MONOTONIC) - start;
        if (frames > 1 && spent < 1.0 / 60.0 - 0.001) SDL_Delay(static_cast<Uint32>((1.0 / 60.0 - spent) * 1000.0));
    }
    if (frames > 31)
        std::printf("proc_cpu_ms=%.3f\n",
                    (Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0) * 1e3 / static_cast<double>(frames - 31));
    std::fflush(stdout);

    if (font) TTF_CloseFont(font);
    if (audioFont) {
        TTF_Quit();
        Mix_CloseAudio();
    }
    SDL_GL_DeleteContext(gl);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}
