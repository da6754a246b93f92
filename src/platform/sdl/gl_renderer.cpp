#include "platform/sdl/gl_renderer.h"

#include <glm/gtc/matrix_transform.hpp>

namespace eng {

namespace {

const char* kMeshVs = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uViewProj;
out vec3 vWorld;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    gl_Position = uViewProj * w;
}
)";

// Face normal from the derivatives of the world position: flat shading for any mesh, shared
// vertices or not. Turned to face the viewer, so winding order does not matter.
const char* kMeshFs = R"(
in vec3 vWorld;
uniform vec4 uColor;
uniform vec3 uLightDir;
uniform vec3 uLight;
uniform vec3 uAmbient;
uniform vec3 uViewForward;
out vec4 oColor;
void main() {
    vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
    if (dot(n, uViewForward) > 0.0) n = -n;
    float diffuse = max(dot(n, -uLightDir), 0.0);
    oColor = vec4(uColor.rgb * (uAmbient + uLight * diffuse), uColor.a);
}
)";

}  // namespace

GlRenderer::~GlRenderer() {
    for (Target& t : targets_) FreeTarget(t);
}

bool GlRenderer::Init(std::string& error) {
    if (!meshShader_.Build(kMeshVs, kMeshFs, error)) return false;
    uModel_ = meshShader_.Uniform("uModel");
    uViewProj_ = meshShader_.Uniform("uViewProj");
    uColor_ = meshShader_.Uniform("uColor");
    uLightDir_ = meshShader_.Uniform("uLightDir");
    uLight_ = meshShader_.Uniform("uLight");
    uAmbient_ = meshShader_.Uniform("uAmbient");
    uViewForward_ = meshShader_.Uniform("uViewForward");
    return quads_.Init(error);
}

void GlRenderer::Draw(const DrawList& list, glm::ivec2 screen) {
    drawCalls_ = 0;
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
    meshes_.EndFrame();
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
    glDisable(GL_BLEND);
    meshShader_.Use();
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, &v.viewProj[0][0]);
    const glm::vec3 dir = glm::normalize(v.lightDirection);
    glUniform3f(uLightDir_, dir.x, dir.y, dir.z);
    glUniform3f(uLight_, v.lightColor.r * v.lightIntensity, v.lightColor.g * v.lightIntensity,
                v.lightColor.b * v.lightIntensity);
    glUniform3f(uAmbient_, v.ambient.r, v.ambient.g, v.ambient.b);
    // The view's forward axis in world space: the third row of the view-projection.
    const glm::mat4 inv = glm::inverse(v.viewProj);
    const glm::vec4 nearP = inv * glm::vec4(0, 0, -1, 1), farP = inv * glm::vec4(0, 0, 1, 1);
    const glm::vec3 fwd = glm::normalize(glm::vec3(farP) / farP.w - glm::vec3(nearP) / nearP.w);
    glUniform3f(uViewForward_, fwd.x, fwd.y, fwd.z);

    // Opaque first, then the see-through ones with blending and no depth writes.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) {
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        }
        for (const MeshDraw& m : v.meshes) {
            if ((m.color.a < 0.999f) != (pass == 1) || m.color.a <= 0.0f) continue;
            const GlMeshCache::Buffers* b = meshes_.Get(m);
            if (!b) continue;
            glUniformMatrix4fv(uModel_, 1, GL_FALSE, &m.model[0][0]);
            glUniform4f(uColor_, m.color.r, m.color.g, m.color.b, m.color.a);
            glBindVertexArray(b->vao);
            if (b->indexCount) {
                const GLsizei count = m.indexCount ? static_cast<GLsizei>(m.indexCount) : b->indexCount - static_cast<GLsizei>(m.firstIndex);
                glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                               reinterpret_cast<void*>(static_cast<uintptr_t>(m.firstIndex) * sizeof(uint32_t)));
            } else {
                glDrawArrays(GL_TRIANGLES, 0, b->vertexCount);
            }
            ++drawCalls_;
        }
    }
    glBindVertexArray(0);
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
    if (t.fbo && t.size == size) return index;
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
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return index;
}

uint32_t GlRenderer::TargetTexture(int index) const {
    return index >= 0 && index < static_cast<int>(targets_.size()) ? targets_[static_cast<size_t>(index)].color : 0;
}

glm::ivec2 GlRenderer::TargetSize(int index) const {
    return index >= 0 && index < static_cast<int>(targets_.size()) ? targets_[static_cast<size_t>(index)].size
                                                                    : glm::ivec2(0);
}

void GlRenderer::FreeTarget(Target& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.color) glDeleteTextures(1, &t.color);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    t.fbo = t.color = t.depth = 0;
}

}  // namespace eng
