/*
 * Turns a prepared draw list into one frame: views go into their own targets or the scene buffer,
 * the scene buffer is resolved into the window, and the overlay is blended on top. Submit drives
 * this and first makes the framebuffers that DrawView binds. A windowFbo_ of 0 means the window
 * itself, so every fallback frees the scene buffer and carries on with the same drawing code.
 * AcquireTarget and FreeTarget handle only textures and depth buffers; framebuffers wait for the
 * next Submit, on whose context they must live.
 */
#include "platform/sdl/gl_renderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace eng {

bool IsSoftwareRasteriser(const std::string& glRenderer) {
    // The search is case-sensitive and matches anywhere in the string, so details after the name
    // do no harm. An empty string matches nothing and counts as a GPU.
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (glRenderer.find(name) != std::string::npos) return true;
    return false;
}

namespace {

// Whether an overlay quad is plain colour (no texture) over the whole screen.
bool CoversScreen(const QuadDraw& q, glm::ivec2 screen) {
    // Corners 0 and 2 are taken as opposite ones. A quad whose first edges are tilted is refused,
    // as its bounding box could cover the screen while the quad does not.
    if (q.texture != 0 || q.p[0].y != q.p[1].y || q.p[0].x != q.p[3].x) return false;
    // Min and max let a quad given in flipped corner order pass too. On a 1280 wide screen a right
    // edge at 1279 fails.
    const glm::vec2 lo = glm::min(glm::vec2(q.p[0]), glm::vec2(q.p[2]));
    const glm::vec2 hi = glm::max(glm::vec2(q.p[0]), glm::vec2(q.p[2]));
    return lo.x <= 0.0f && lo.y <= 0.0f && hi.x >= static_cast<float>(screen.x) && hi.y >= static_cast<float>(screen.y);
}

// A colour channel as the quad batch stores it (8 bits), so that a folded layer matches a drawn one.
float Quantised(float v) { return std::round(std::clamp(v, 0.0f, 1.0f) * 255.0f) / 255.0f; }

}  // namespace

GlRenderer::~GlRenderer() {
    // FreeTarget only queues framebuffers in staleFbos_, so this loop has to run before the one
    // that deletes them.
    for (Target& t : targets_) FreeTarget(t);
    for (GLuint fbo : staleFbos_) glDeleteFramebuffers(1, &fbo);
    if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
    FreeWindowBuffer();
}

// Settles the mode in steps, then drops the scene buffer so that the next Submit builds one to
// match. Auto is replaced before the sample checks, so these apply to its choice too.
void GlRenderer::SetAntialiasing(Antialiasing mode, int samples) {
    const GLubyte* name = glGetString(GL_RENDERER);
    glRenderer_ = name ? reinterpret_cast<const char*>(name) : "";
    if (mode == Antialiasing::Auto)
        mode = IsSoftwareRasteriser(glRenderer_) ? Antialiasing::PostProcess : Antialiasing::Multisample;
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    samples_ = std::min(samples, static_cast<int>(most));
    // This tests the clamped count, the next check the requested one. Asking for 4 where the
    // driver offers 1 gives PostProcess; asking for 1 gives None.
    if (mode == Antialiasing::Multisample && samples_ < 2) mode = Antialiasing::PostProcess;
    if (samples < 2) mode = Antialiasing::None;
    mode_ = mode;
    FreeWindowBuffer();
}

void GlRenderer::BindWindowBuffer(glm::ivec2 screen) {
    // The first frame goes straight to the window: making the scene buffer and the driver's
    // shaders for it would hold up the first picture the player sees.
    if (mode_ == Antialiasing::None || submitted_++ == 0) {
        // With windowFbo_ at 0 the views are drawn straight into the window. In mode None the
        // count above is not advanced, as the condition stops at its first half.
        FreeWindowBuffer();
        return;
    }
    if (windowFbo_ && windowBufferSize_ == screen) return;
    FreeWindowBuffer();
    // The filter is built before anything is allocated. If it fails, windowFbo_ is still 0 and
    // this frame already goes to the window unfiltered.
    if (mode_ == Antialiasing::PostProcess && !edges_.Ready()) {
        mode_ = Antialiasing::None;
        return;
    }
    windowBufferSize_ = screen;
    glGenFramebuffers(1, &windowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, windowFbo_);
    glGenRenderbuffers(1, &windowDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, windowDepth_);
    if (mode_ == Antialiasing::Multisample) {
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, screen.x, screen.y);
        glGenRenderbuffers(1, &windowColor_);
        glBindRenderbuffer(GL_RENDERBUFFER, windowColor_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, screen.x, screen.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, windowColor_);
    } else {
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, screen.x, screen.y);
        glGenTextures(1, &windowTexture_);
        glBindTexture(GL_TEXTURE_2D, windowTexture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, screen.x, screen.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // The filter's taps fall between pixel centres, hence linear. The texture has no mipmaps,
        // so the default minifying filter would leave it incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, windowTexture_, 0);
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, windowDepth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        // The driver cannot do it at this size: the post-process instead of the multisample
        // buffer from the next frame on, and no anti-aliasing when that fails too.
        FreeWindowBuffer();
        // This frame is drawn straight into the window, since windowFbo_ is 0 again. The mode
        // drops one step per failure and never climbs back by itself.
        mode_ = mode_ == Antialiasing::Multisample ? Antialiasing::PostProcess : Antialiasing::None;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::FreeWindowBuffer() {
    if (windowFbo_) glDeleteFramebuffers(1, &windowFbo_);
    if (windowColor_) glDeleteRenderbuffers(1, &windowColor_);
    if (windowDepth_) glDeleteRenderbuffers(1, &windowDepth_);
    if (windowTexture_) glDeleteTextures(1, &windowTexture_);
    // Submit picks its resolve path by these names, so they must not outlive the objects. Zeroing
    // also makes a second call harmless.
    windowFbo_ = windowColor_ = windowDepth_ = windowTexture_ = 0;
}

bool GlRenderer::Init(std::string& error) {
    if (!meshes_.Init(error) || !quads_.Init(error) || !edges_.Init(error)) return false;
    // The blob shadow: white, its alpha falling off smoothly from the middle to the rim.
    constexpr int size = 64;
    // All channels start at 255; the loop writes alpha only, leaving white for the shadow's tint.
    std::vector<unsigned char> pixels(size * size * 4, 255);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Pixel centres map to -1..1: column 0 gives about -0.984 and column 63 about 0.984,
            // so the blob is symmetric.
            const float dx = (static_cast<float>(x) + 0.5f) / size * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / size * 2.0f - 1.0f;
            // Full strength up to a distance of 0.25, nothing from 1 outwards, corners included.
            // At 0.625, t is 0.5 and the smooth curve below stores an alpha of 128.
            const float t = std::clamp((1.0f - std::sqrt(dx * dx + dy * dy)) / 0.75f, 0.0f, 1.0f);
            pixels[static_cast<size_t>((y * size + x) * 4 + 3)] =
                static_cast<unsigned char>(255.0f * t * t * (3.0f - 2.0f * t) + 0.5f);
        }
    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}

// Writes into the list's views, so it must finish before Submit reads the same list: a view with
// no indices draws no meshes.
void GlRenderer::Prepare(DrawList& list) {
    for (ViewDraw& v : list.views) builder_.Build(v);
    builder_.EndFrame();
}

void GlRenderer::Submit(const DrawList& list, glm::ivec2 screen) {
    drawCalls_ = 0;
    // Must come before any DrawView: a new or resized target has framebuffer 0 until then, which
    // would send its view into the window.
    BindTargets();
    BindWindowBuffer(screen);
    glBindFramebuffer(GL_FRAMEBUFFER, windowFbo_);
    glViewport(0, 0, screen.x, screen.y);
    // Clears obey the scissor box, so a leftover one would leave part of the frame uncleared.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(list.clearColor.r, list.clearColor.g, list.clearColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // An opaque plain quad over the whole screen hides all that comes before it: the views
    // into the window and the overlay beneath it are not drawn (views into render targets
    // still are, as the overlay may show them later).
    size_t firstOverlay = 0;
    // Searches from the top down, so the last covering quad wins: with such quads at 1 and 3,
    // drawing starts at 3.
    for (size_t i = list.overlay.size(); i-- > 0;)
        if (list.overlay[i].color.a >= 1.0f && CoversScreen(list.overlay[i], screen)) {
            firstOverlay = i;
            break;
        }
    // A firstOverlay of 0 can mean that quad 0 covers the screen or that none does, so quad 0 is
    // tested again.
    const bool sceneHidden = firstOverlay > 0 || (!list.overlay.empty() && list.overlay[0].color.a >= 1.0f &&
                                                  CoversScreen(list.overlay[0], screen));
    for (const ViewDraw& v : list.views)
        if (!sceneHidden || v.target >= 0) DrawView(v, screen);
    // The anti-aliased scene into the window; the overlay is drawn straight on top.
    if (windowFbo_ && windowTexture_) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, screen.x, screen.y);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        // Full-screen dim layers right on top of the scene are folded into this pass rather
        // than blended over the whole window once more each.
        glm::vec3 scale(1.0f), add(0.0f);
        // Folds layers bottom to top into colour * scale + add. Black at alpha 0.5 is stored as
        // 128/255, giving scale 0.498 and add 0; white at 0.2 over it makes that 0.398 and 0.2.
        // The first quad that does not cover the screen ends the loop, which keeps the overlay's
        // order, and the folded ones are not drawn again below.
        for (; firstOverlay < list.overlay.size() && CoversScreen(list.overlay[firstOverlay], screen); ++firstOverlay) {
            const Color& c = list.overlay[firstOverlay].color;
            const float a = Quantised(c.a);
            scale *= 1.0f - a;
            add = add * (1.0f - a) + glm::vec3(Quantised(c.r), Quantised(c.g), Quantised(c.b)) * a;
        }
        edges_.Draw(windowTexture_, screen, scale, add);
        ++drawCalls_;
    } else if (windowFbo_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, windowFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // The blit averages the samples. Source and destination rectangles must match for a
        // multisample buffer, which is why it is made at exactly the screen's size.
        glBlitFramebuffer(0, 0, screen.x, screen.y, 0, 0, screen.x, screen.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screen.x, screen.y);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const glm::mat4 pixels = glm::ortho(0.0f, static_cast<float>(screen.x), 0.0f, static_cast<float>(screen.y));
    // An overlay of nothing but opaque plain rectangles (the loading screen's first frames) is
    // cleared rather than drawn: a software rasteriser then compiles no shader for the first
    // picture the player sees.
    if (!quads_.DrawAsClears(list.overlay, screen, firstOverlay)) quads_.Draw(list.overlay, pixels, firstOverlay);
    drawCalls_ += quads_.drawCalls();
}

void GlRenderer::DrawView(const ViewDraw& v, glm::ivec2 screen) {
    glm::ivec4 vp = v.viewport;
    // A negative index, or one past the list, selects the scene buffer. In both branches a
    // viewport without width means the whole surface.
    if (v.target >= 0 && v.target < static_cast<int>(targets_.size())) {
        const Target& t = targets_[static_cast<size_t>(v.target)];
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        if (vp.z <= 0) vp = {0, 0, t.size.x, t.size.y};
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, windowFbo_);
        if (vp.z <= 0) vp = {0, 0, screen.x, screen.y};
    }
    glViewport(vp.x, vp.y, vp.z, vp.w);
    glEnable(GL_SCISSOR_TEST);
    // The viewport does not limit glClear; the scissor does, so views sharing a framebuffer keep
    // each other's pixels.
    glScissor(vp.x, vp.y, vp.z, vp.w);
    if (v.clear && !(v.backgroundTop == v.backgroundBottom)) {
        // The gradient is cleared in thin bands, as cheap as one clear: no extra layer drawn.
        glClear(GL_DEPTH_BUFFER_BIT);
        // A height of 720 gives 36 bands, anything under 40 gives one, and 1280 or more gives 64.
        const int bands = std::clamp(vp.w / 20, 1, 64);  // a colour step under one level for the themes
        for (int i = 0; i < bands; ++i) {
            // Multiplying before dividing makes neighbours share their border, so no row is
            // missed: a height of 70 splits at 0, 23, 46 and 70.
            const int y0 = vp.y + vp.w * i / bands, y1 = vp.y + vp.w * (i + 1) / bands;
            const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(bands);
            const Color c = Lerp(v.backgroundBottom, v.backgroundTop, t);
            glScissor(vp.x, y0, vp.z, y1 - y0);
            glClearColor(c.r, c.g, c.b, c.a);
            glClear(GL_COLOR_BUFFER_BIT);
        }
    } else if (v.clear) {
        glClearColor(v.background.r, v.background.g, v.background.b, v.background.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        // The colours already there stay, but the depth is reset so that this view lands on top of
        // them.
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);

    // Set anew for each view, because the quads of the previous view and the overlay of the last
    // frame leave other state behind.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    meshes_.Draw(v);
    drawCalls_ += meshes_.drawCalls();
    // Shadows and particles are still hidden by nearer meshes but do not hide one another. Set
    // here as well because MeshBatch::Draw returns early, without touching this state, when a view
    // has no meshes.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 0.5
    // = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (!v.shadows.empty()) {
        // The list is const, so the shadow texture is set on a copy, whose storage is reused.
        shadows_.assign(v.shadows.begin(), v.shadows.end());
        for (QuadDraw& q : shadows_) q.texture = shadowTexture_;
        quads_.Draw(shadows_, v.viewProj);
        drawCalls_ += quads_.drawCalls();
    }
    quads_.Draw(v.particles, v.viewProj);
    drawCalls_ += quads_.drawCalls();
    // Depth clears obey this mask; left off, the next view would keep old depths.
    glDepthMask(GL_TRUE);
}

// Entries are found by name and never removed, which keeps indices stable. A resize replaces the
// colour texture, so callers must ask TargetTexture again afterwards.
int GlRenderer::AcquireTarget(const std::string& name, glm::ivec2 size) {
    size = glm::max(size, glm::ivec2(1));
    int index = -1;
    for (size_t i = 0; i < targets_.size(); ++i)
        if (targets_[i].name == name) index = static_cast<int>(i);
    if (index < 0) {
        targets_.push_back(Target{name, {0, 0}, 0, 0, 0});
        index = static_cast<int>(targets_.size()) - 1;
    }
    // Taken only after the push_back above, which may move the elements.
    Target& t = targets_[static_cast<size_t>(index)];
    if (t.color && t.size == size) return index;
    // Queues the old framebuffer and zeroes fbo, which is how BindTargets knows to make a new one.
    FreeTarget(t);
    t.size = size;
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    return index;
}

void GlRenderer::BindTargets() {
    for (GLuint fbo : staleFbos_) glDeleteFramebuffers(1, &fbo);
    staleFbos_.clear();
    for (Target& t : targets_) {
        // Skips targets that are complete already, so an unchanged target costs nothing here.
        if (t.fbo || !t.color) continue;
        glGenFramebuffers(1, &t.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

uint32_t GlRenderer::TargetTexture(int index) const {
    // An unknown index gives 0, which a quad treats as having no texture.
    return index >= 0 && index < static_cast<int>(targets_.size()) ? targets_[static_cast<size_t>(index)].color : 0;
}

glm::ivec2 GlRenderer::TargetSize(int index) const {
    return index >= 0 && index < static_cast<int>(targets_.size()) ? targets_[static_cast<size_t>(index)].size
                                                                   : glm::ivec2(0);
}

void GlRenderer::FreeTarget(Target& t) {
    // Not deleted here: the caller's context may be another one, where this name could belong to a
    // different framebuffer or to none.
    if (t.fbo) staleFbos_.push_back(t.fbo);
    if (t.color) glDeleteTextures(1, &t.color);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    t.fbo = t.color = t.depth = 0;
}

}  // namespace eng
