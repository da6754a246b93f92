#include "platform/sdl/gl_renderer.h"

#include <glm/gtc/matrix_transform.hpp>

namespace eng {

GlRenderer::~GlRenderer() {
    for (Target& t : targets_) FreeTarget(t);
    for (GLuint fbo : staleFbos_) glDeleteFramebuffers(1, &fbo);
}

bool GlRenderer::Init(std::string& error) { return meshes_.Init(error) && quads_.Init(error); }

void GlRenderer::Prepare(DrawList& list) {
    for (ViewDraw& v : list.views) builder_.Build(v);
    builder_.EndFrame();
}

void GlRenderer::Submit(const DrawList& list, glm::ivec2 screen) {
    drawCalls_ = 0;
    BindTargets();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screen.x, screen.y);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(list.clearColor.r, list.clearColor.g, list.clearColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (const ViewDraw& v : list.views) DrawView(v, screen);

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screen.x, screen.y);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const glm::mat4 pixels = glm::ortho(0.0f, static_cast<float>(screen.x), 0.0f, static_cast<float>(screen.y));
    quads_.Draw(list.overlay, pixels);
    drawCalls_ += quads_.drawCalls();
}

void GlRenderer::DrawView(const ViewDraw& v, glm::ivec2 screen) {
    glm::ivec4 vp = v.viewport;
    if (v.target >= 0 && v.target < static_cast<int>(targets_.size())) {
        const Target& t = targets_[static_cast<size_t>(v.target)];
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        if (vp.z <= 0) vp = {0, 0, t.size.x, t.size.y};
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (vp.z <= 0) vp = {0, 0, screen.x, screen.y};
    }
    glViewport(vp.x, vp.y, vp.z, vp.w);
    glEnable(GL_SCISSOR_TEST);
    glScissor(vp.x, vp.y, vp.z, vp.w);
    if (v.clear) {
        glClearColor(v.background.r, v.background.g, v.background.b, v.background.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    meshes_.Draw(v);
    drawCalls_ += meshes_.drawCalls();
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    quads_.Draw(v.particles, v.viewProj);
    drawCalls_ += quads_.drawCalls();
    glDepthMask(GL_TRUE);
}

int GlRenderer::AcquireTarget(const std::string& name, glm::ivec2 size) {
    size = glm::max(size, glm::ivec2(1));
    int index = -1;
    for (size_t i = 0; i < targets_.size(); ++i)
        if (targets_[i].name == name) index = static_cast<int>(i);
    if (index < 0) {
        targets_.push_back(Target{name, {0, 0}, 0, 0, 0});
        index = static_cast<int>(targets_.size()) - 1;
    }
    Target& t = targets_[static_cast<size_t>(index)];
    if (t.color && t.size == size) return index;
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
        if (t.fbo || !t.color) continue;
        glGenFramebuffers(1, &t.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

uint32_t GlRenderer::TargetTexture(int index) const {
    return index >= 0 && index < static_cast<int>(targets_.size()) ? targets_[static_cast<size_t>(index)].color : 0;
}

glm::ivec2 GlRenderer::TargetSize(int index) const {
    return index >= 0 && index < static_cast<int>(targets_.size()) ? targets_[static_cast<size_t>(index)].size
                                                                   : glm::ivec2(0);
}

void GlRenderer::FreeTarget(Target& t) {
    if (t.fbo) staleFbos_.push_back(t.fbo);
    if (t.color) glDeleteTextures(1, &t.color);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    t.fbo = t.color = t.depth = 0;
}

}  // namespace eng
