#include "platform/sdl/quad_batch.h"

#include <algorithm>
#include <cmath>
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

// How near (in pixels) a rectangle's edge may come to a row or column of pixel centres and
// still be drawn as a clear: rasterisers snap vertices to a sub-pixel grid (1/256 pixel in
// Mesa's), so closer than this the pixels a quad covers are the driver's to decide.
constexpr float kEdgeMargin = 1.0f / 64.0f;

// The first pixel whose centre lies past `edge` (pixel k's centre is at k + 0.5), clamped to
// [0, size]; false when the edge is not a finite number or lies within kEdgeMargin of a centre.
bool PixelEdge(float edge, int size, int& pixel) {
    if (!std::isfinite(edge)) return false;
    const float c = std::clamp(edge, -1.0f, static_cast<float>(size) + 1.0f) - 0.5f;
    const float f = c - std::floor(c);
    if (f < kEdgeMargin || f > 1.0f - kEdgeMargin) return false;
    pixel = std::clamp(static_cast<int>(std::ceil(c)), 0, size);
    return true;
}

// The window pixels [x, z) x [y, w) an overlay quad covers, when it is an axis-aligned
// rectangle (corners in the order the scene collector gives them, all at one depth inside the
// overlay's depth range) with its edges clear of the pixel centres.
bool PixelRect(const QuadDraw& q, glm::ivec2 screen, glm::ivec4& rect) {
    const glm::vec3* p = q.p;
    if (p[0].y != p[1].y || p[2].y != p[3].y || p[0].x != p[3].x || p[1].x != p[2].x) return false;
    for (int i = 1; i < 4; ++i)
        if (p[i].z != p[0].z) return false;
    if (!(std::abs(p[0].z) < 1.0f)) return false;
    const glm::vec2 lo = glm::min(glm::vec2(p[0]), glm::vec2(p[2]));
    const glm::vec2 hi = glm::max(glm::vec2(p[0]), glm::vec2(p[2]));
    return PixelEdge(lo.x, screen.x, rect.x) && PixelEdge(lo.y, screen.y, rect.y) &&
           PixelEdge(hi.x, screen.x, rect.z) && PixelEdge(hi.y, screen.y, rect.w);
}

// Whether drawing `q` over the overlay is the same as clearing its rectangle to its colour:
// plain and opaque once its colour is in bytes (blending then keeps none of what was there).
bool Clearable(const QuadDraw& q, glm::ivec2 screen, glm::ivec4& rect) {
    return q.texture == 0 && ToByte(q.color.a) == 255 && PixelRect(q, screen, rect);
}

}  // namespace

QuadBatch::~QuadBatch() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool QuadBatch::Init(std::string&) {
    // The programs are built at their first draw (BuildProgram): on a software rasteriser their
    // compile would hold up the first picture, a loading screen that is cleared, not drawn.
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

bool QuadBatch::BuildProgram() {
    if (shader_.program()) return true;
    if (!shader_.BuildOnce(kQuadVs, kQuadFs, "quad shader", "sprites, text and panels draw nothing")) return false;
    uMatrix_ = shader_.Uniform("uMatrix");
    shader_.Use();
    glUniform1i(shader_.Uniform("uTex"), 0);
    return true;
}

void QuadBatch::Draw(const std::vector<QuadDraw>& all, const glm::mat4& matrix, size_t first) {
    drawCalls_ = 0;
    if (first >= all.size()) return;
    const std::span<const QuadDraw> quads(all.begin() + static_cast<std::ptrdiff_t>(first), all.end());
    if (!BuildProgram()) return;
    matrix_ = matrix;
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

bool QuadBatch::DrawAsClears(const std::vector<QuadDraw>& quads, glm::ivec2 screen, size_t first) {
    glm::ivec4 rect;
    for (size_t i = first; i < quads.size(); ++i)
        if (quads[i].color.a > 0.0f && !Clearable(quads[i], screen, rect)) return false;
    drawCalls_ = 0;
    bool scissor = false;
    for (size_t i = first; i < quads.size(); ++i) {
        const QuadDraw& q = quads[i];
        if (q.color.a <= 0.0f || !Clearable(q, screen, rect) || rect.z <= rect.x || rect.w <= rect.y) continue;
        // A rectangle over the whole window is a plain clear, which the driver does without
        // drawing; a smaller one needs the scissor.
        const bool whole = rect == glm::ivec4(0, 0, screen.x, screen.y);
        if (whole == scissor) {
            scissor = !whole;
            if (scissor)
                glEnable(GL_SCISSOR_TEST);
            else
                glDisable(GL_SCISSOR_TEST);
        }
        if (scissor) glScissor(rect.x, rect.y, rect.z - rect.x, rect.w - rect.y);
        glClearColor(ToByte(q.color.r) / 255.0f, ToByte(q.color.g) / 255.0f, ToByte(q.color.b) / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    if (scissor) glDisable(GL_SCISSOR_TEST);
    return true;
}

void QuadBatch::Flush(GLuint texture) {
    if (vertices_.empty()) return;
    if (texture) glBindTexture(GL_TEXTURE_2D, texture);
    if ((texture != 0) != textured_) {
        // Without its own program plain quads take the textured one, which samples whatever
        // texture was bound last: wrong colours rather than no panels at all.
        textured_ = texture != 0 || !plain_.BuildOnce(kQuadVs, kPlainFs, "plain quad shader",
                                                      "plain panels are drawn with the textured one");
        if (textured_) {
            shader_.Use();
        } else {
            if (uPlainMatrix_ < 0) uPlainMatrix_ = plain_.Uniform("uMatrix");
            plain_.Use();
            glUniformMatrix4fv(uPlainMatrix_, 1, GL_FALSE, &matrix_[0][0]);
        }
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
