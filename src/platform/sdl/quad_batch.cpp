#include "platform/sdl/quad_batch.h"

#include <algorithm>
#include <cstddef>
#include <span>

namespace eng {

namespace {

const char* kQuadVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uMatrix * vec4(aPos, 1.0);
}
)";

const char* kQuadFs = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 oColor;
void main() {
    oColor = texture(uTex, vUv) * vColor;
}
)";

// Untextured quads (dim layers, panels, bars) skip the texture fetch: on a software
// rasteriser a full-screen dim costs a third less without it.
const char* kPlainFs = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 oColor;
void main() {
    oColor = vColor;
}
)";

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

QuadBatch::~QuadBatch() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool QuadBatch::Init(std::string& error) {
    if (!shader_.Build(kQuadVs, kQuadFs, error) || !plain_.Build(kQuadVs, kPlainFs, error)) return false;
    uMatrix_ = shader_.Uniform("uMatrix");
    uPlainMatrix_ = plain_.Uniform("uMatrix");
    shader_.Use();
    glUniform1i(shader_.Uniform("uTex"), 0);

    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kMaxQuads * 4 * sizeof(Vertex)), nullptr, GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, rgba)));
    std::vector<uint16_t> idx(kMaxQuads * 6);
    for (size_t q = 0; q < kMaxQuads; ++q) {
        const auto b = static_cast<uint16_t>(q * 4);
        const uint16_t quad[6] = {b, static_cast<uint16_t>(b + 1), static_cast<uint16_t>(b + 2),
                                  b, static_cast<uint16_t>(b + 2), static_cast<uint16_t>(b + 3)};
        std::copy(quad, quad + 6, idx.begin() + static_cast<std::ptrdiff_t>(q * 6));
    }
    glGenBuffers(1, &ibo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint16_t)), idx.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);

    vertices_.reserve(kMaxQuads * 4);
    return true;
}

void QuadBatch::Draw(const std::vector<QuadDraw>& all, const glm::mat4& matrix, size_t first) {
    drawCalls_ = 0;
    if (first >= all.size()) return;
    const std::span<const QuadDraw> quads(all.begin() + static_cast<std::ptrdiff_t>(first), all.end());
    plain_.Use();
    glUniformMatrix4fv(uPlainMatrix_, 1, GL_FALSE, &matrix[0][0]);
    shader_.Use();
    glUniformMatrix4fv(uMatrix_, 1, GL_FALSE, &matrix[0][0]);
    textured_ = true;
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    GLuint current = quads.front().texture;
    vertices_.clear();
    for (const QuadDraw& q : quads) {
        if (q.color.a <= 0.0f) continue;
        if (q.texture != current || vertices_.size() >= kMaxQuads * 4) {
            Flush(current);
            current = q.texture;
        }
        const uint8_t c[4] = {ToByte(q.color.r), ToByte(q.color.g), ToByte(q.color.b), ToByte(q.color.a)};
        for (int i = 0; i < 4; ++i) vertices_.push_back({q.p[i], q.uv[i], {c[0], c[1], c[2], c[3]}});
    }
    Flush(current);
    glBindVertexArray(0);
}

void QuadBatch::Flush(GLuint texture) {
    if (vertices_.empty()) return;
    if (texture) glBindTexture(GL_TEXTURE_2D, texture);
    if ((texture != 0) != textured_) {
        textured_ = texture != 0;
        (textured_ ? shader_ : plain_).Use();
    }
    // The vertex buffer is filled front to back over the frames, each flush after the last one,
    // so the driver never waits for a draw still reading it; only when the rest of it is too
    // small is it given fresh storage (orphaning), instead of on every flush. The index buffer
    // numbers the vertices of each quad slot, so drawing from slot `used_` needs no base vertex.
    const size_t quads = vertices_.size() / 4;
    if (used_ + quads > kMaxQuads) {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kMaxQuads * 4 * sizeof(Vertex)), nullptr, GL_STREAM_DRAW);
        used_ = 0;
    }
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(used_ * 4 * sizeof(Vertex)),
                    static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_SHORT,
                   reinterpret_cast<const void*>(used_ * 6 * sizeof(uint16_t)));
    used_ += quads;
    ++drawCalls_;
    vertices_.clear();
}

}  // namespace eng
