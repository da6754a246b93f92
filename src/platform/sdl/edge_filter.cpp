#include "platform/sdl/edge_filter.h"

namespace eng {

namespace {

// One triangle that covers the screen: corners (-1,-1), (3,-1), (-1,3).
const char* kFilterVs = R"(
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// The four diagonal neighbours (clamped to the picture) and the pixel itself give the local contrast; below the
// threshold (flat areas, most of the screen) the pixel is copied. Otherwise the luma
// gradient turned a quarter gives the edge's direction, and the pixel becomes the mean of two or four linear
// taps along it, the two-tap mean where the four-tap one strays out of the local range
// (it crossed another edge).
const char* kFilterFs = R"(
uniform sampler2D uScene;
uniform vec2 uTexel;
uniform ivec2 uLast;
uniform vec3 uScale;
uniform vec3 uAdd;
out vec4 oColor;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    ivec2 at = ivec2(gl_FragCoord.xy);
    ivec2 l = max(at - 1, 0), h = min(at + 1, uLast);
    vec3 m = texelFetch(uScene, at, 0).rgb;
    float nw = Luma(texelFetch(uScene, ivec2(l.x, h.y), 0).rgb);
    float ne = Luma(texelFetch(uScene, h, 0).rgb);
    float sw = Luma(texelFetch(uScene, l, 0).rgb);
    float se = Luma(texelFetch(uScene, ivec2(h.x, l.y), 0).rgb);
    float lm = Luma(m);
    float lo = min(lm, min(min(nw, ne), min(sw, se)));
    float hi = max(lm, max(max(nw, ne), max(sw, se)));
    if (hi - lo < max(0.05, hi * 0.125)) {
        oColor = vec4(m * uScale + uAdd, 1.0);
        return;
    }
    vec2 dir = vec2((nw + ne) - (sw + se), (nw + sw) - (ne + se));
    float reduce = max((nw + ne + sw + se) * 0.03125, 0.0078125);
    dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), -8.0, 8.0) * uTexel;
    vec2 uv = gl_FragCoord.xy * uTexel;
    vec3 a = 0.5 * (texture(uScene, uv - dir * 0.1667).rgb + texture(uScene, uv + dir * 0.1667).rgb);
    vec3 b = 0.5 * a + 0.25 * (texture(uScene, uv - dir * 0.5).rgb + texture(uScene, uv + dir * 0.5).rgb);
    float lb = Luma(b);
    oColor = vec4((lb < lo || lb > hi ? a : b) * uScale + uAdd, 1.0);
}
)";

}  // namespace

EdgeFilter::~EdgeFilter() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool EdgeFilter::Init(std::string&) {
    // The program is built when the filter is first wanted (Ready): the first frame goes
    // straight to the window, and a compile would only hold it up.
    glGenVertexArrays(1, &vao_);
    return true;
}

bool EdgeFilter::Ready() {
    if (shader_.program()) return true;
    if (!shader_.BuildOnce(kFilterVs, kFilterFs, "edge filter", "no anti-aliasing")) return false;
    uTexel_ = shader_.Uniform("uTexel");
    uLast_ = shader_.Uniform("uLast");
    uScale_ = shader_.Uniform("uScale");
    uAdd_ = shader_.Uniform("uAdd");
    shader_.Use();
    glUniform1i(shader_.Uniform("uScene"), 0);
    return true;
}

void EdgeFilter::Draw(GLuint scene, glm::ivec2 size, glm::vec3 scale, glm::vec3 add) {
    shader_.Use();
    glUniform2f(uTexel_, 1.0f / static_cast<float>(size.x), 1.0f / static_cast<float>(size.y));
    glUniform2i(uLast_, size.x - 1, size.y - 1);
    glUniform3f(uScale_, scale.x, scale.y, scale.z);
    glUniform3f(uAdd_, add.x, add.y, add.z);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scene);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

}  // namespace eng
