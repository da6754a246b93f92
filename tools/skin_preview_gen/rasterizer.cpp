/*
 * Draws a mesh into an RGBA picture on the CPU. Extent measures the mesh on the view plane, and
 * Render needs such a rectangle, with a width and height above zero, because it divides by both.
 * Both project through ToView, so frame and triangles share one coordinate system. Render moves
 * the vertices to world space, then shades, projects and fills one triangle at a time into a
 * sample grid finer than the picture, which Resolve averages down to pixels. The grid lives for
 * one call, so nothing carries over between pictures.
 */
#include "rasterizer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarvex::skinpreview {

namespace {

struct ViewPoint {
    glm::vec2 p;  // view plane, world units
    float depth;  // along the view, nearer is smaller
};

// Plain dot products with no division by depth make the view orthographic: distance does not
// change size, and depth varies linearly across a triangle, which Fill relies on. The axes must be
// perpendicular unit vectors for the results to stay in world units.
ViewPoint ToView(const glm::vec3& world, const StoreView& v) {
    return {{glm::dot(world, v.right), glm::dot(world, v.up)}, glm::dot(world, v.forward)};
}

// Twice the signed area of triangle a, b, p: zero on the line through a and b, with opposite signs
// on its two sides. For (0,0), (4,0), (0,3) it gives 4 * 3 - 0 * 0 = 12.
float Edge(glm::vec2 a, glm::vec2 b, glm::vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

// The picture's samples (samples x samples a pixel), rows from the top.
struct Samples {
    // These must stay declared before the vectors: members are initialised in declaration order,
    // and the vector sizes are computed from nx and ny.
    int nx = 0, ny = 0;
    std::vector<float> depth;  // along the view, of the nearest triangle so far
    std::vector<glm::vec3> colour;
    // Kept apart from colour, since a black face leaves the same zeros as an empty sample.
    std::vector<uint8_t> covered;

    // Width and height count samples here, not pixels. Depth starts at the largest float so that
    // the first triangle to reach a sample wins it.
    Samples(int width, int height)
        : nx(width),
          ny(height),
          depth(static_cast<size_t>(nx) * static_cast<size_t>(ny), std::numeric_limits<float>::max()),
          colour(static_cast<size_t>(nx) * static_cast<size_t>(ny), glm::vec3(0.0f)),
          covered(static_cast<size_t>(nx) * static_cast<size_t>(ny), 0) {}
};

// A flat face's colour as the mesh shader gives it: turned towards the viewer, lit by the
// view's light. Nothing for a face of no area.
bool Shade(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const eng::Color& albedo, const StoreView& view,
           glm::vec3& shaded) {
    const glm::vec3 ambient(view.ambient.r, view.ambient.g, view.ambient.b);
    const glm::vec3 light(view.light.r, view.light.g, view.light.b);
    // lightDirection is the way the light travels, so it is negated to point from the face to the
    // light.
    const glm::vec3 toLight = -glm::normalize(view.lightDirection);
    glm::vec3 normal = glm::cross(b - a, c - a);
    // Tested before normalize, which would divide by zero for a face whose corners coincide or lie
    // on one line.
    if (glm::dot(normal, normal) < 1e-20f) return false;
    normal = glm::normalize(normal);
    // Forward points away from the viewer, so a positive dot product means the normal faces away.
    // Flipping it makes the winding order irrelevant, and no face is culled.
    if (glm::dot(normal, view.forward) > 0.0f) normal = -normal;  // as the shader: towards the viewer
    const float diffuse = std::max(glm::dot(normal, toLight), 0.0f);
    // The upper clamp also keeps the averages in Resolve within a byte after scaling by 255.
    shaded = glm::clamp(glm::vec3(albedo.r, albedo.g, albedo.b) * (ambient + light * diffuse), glm::vec3(0.0f),
                        glm::vec3(1.0f));
    return true;
}

// Draws a triangle of view points into the samples where it is nearer than what is there;
// `origin` and `scale` place the view plane (world units, samples per world unit).
void Fill(const ViewPoint (&q)[3], glm::vec2 origin, float scale, const glm::vec3& shaded, Samples& out) {
    glm::vec2 s[3];
    for (int k = 0; k < 3; ++k) {
        s[k] = (q[k].p - origin) * scale;
        s[k].y = static_cast<float>(out.ny) - s[k].y;  // rows from the top
    }
    // The sign is kept on purpose: dividing each edge value by it makes the weights positive
    // inside the triangle for either winding. A triangle seen edge-on has no area and is dropped
    // before that division.
    const float area = Edge(s[0], s[1], s[2]);
    if (std::abs(area) < 1e-12f) return;
    // The bounding box is cut to the grid, so a triangle wholly outside gives an empty loop and no
    // index leaves the buffers.
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({s[0].x, s[1].x, s[2].x}))));
    const int x1 = std::min(out.nx - 1, static_cast<int>(std::ceil(std::max({s[0].x, s[1].x, s[2].x}))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({s[0].y, s[1].y, s[2].y}))));
    const int y1 = std::min(out.ny - 1, static_cast<int>(std::ceil(std::max({s[0].y, s[1].y, s[2].y}))));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            // Samples are tested at their centres, hence the half.
            const glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            const float w0 = Edge(s[1], s[2], p) / area, w1 = Edge(s[2], s[0], p) / area,
                        w2 = Edge(s[0], s[1], p) / area;
            // A weight of exactly zero counts as inside, so a sample on an edge shared by two
            // triangles is not left as a hole.
            if (w0 < 0.0f || w1 < 0.0f || w2 < 0.0f) continue;
            // Each weight comes from the edge opposite its corner. Weights 0.5, 0.25, 0.25 with
            // depths 2, 4, 8 give 1 + 1 + 2 = 4.
            const float d = w0 * q[0].depth + w1 * q[1].depth + w2 * q[2].depth;
            const size_t i = static_cast<size_t>(y) * static_cast<size_t>(out.nx) + static_cast<size_t>(x);
            // At equal depth the triangle drawn first stays.
            if (d >= out.depth[i]) continue;
            out.depth[i] = d;
            out.colour[i] = shaded;
            out.covered[i] = 1;
        }
}

// Each pixel: the average of its covered samples, and how many were covered as alpha.
std::vector<uint8_t> Resolve(const Samples& in, int width, int height, int samples) {
    std::vector<uint8_t> out(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            glm::vec3 sum(0.0f);
            int hits = 0;
            for (int sy = 0; sy < samples; ++sy)
                for (int sx = 0; sx < samples; ++sx) {
                    // With 4 samples per axis, pixel (2, 1) and sub-sample sx 3, sy 0 read column
                    // 11 of row 4.
                    const size_t i = static_cast<size_t>(y * samples + sy) * static_cast<size_t>(in.nx) +
                                     static_cast<size_t>(x * samples + sx);
                    if (!in.covered[i]) continue;
                    sum += in.colour[i];
                    ++hits;
                }
            if (!hits) continue;
            // Dividing by the hits rather than by all samples keeps the background out of edge
            // colours; coverage goes into alpha alone. With 4 of 16 samples hit, alpha is 63.75,
            // rounded to 64.
            const glm::vec3 c = sum / static_cast<float>(hits);
            uint8_t* o = &out[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
            o[0] = static_cast<uint8_t>(std::lround(c.r * 255.0f));
            o[1] = static_cast<uint8_t>(std::lround(c.g * 255.0f));
            o[2] = static_cast<uint8_t>(std::lround(c.b * 255.0f));
            o[3] = static_cast<uint8_t>(std::lround(255.0f * static_cast<float>(hits) / (samples * samples)));
        }
    return out;
}

}  // namespace

Frame Rasterizer::Extent(const eng::Mesh& mesh, const StoreView& view) {
    // The limits start inside out so that the first vertex sets both. A mesh without vertices
    // returns them that way.
    Frame f{glm::vec2(std::numeric_limits<float>::max()), glm::vec2(std::numeric_limits<float>::lowest())};
    for (const glm::vec3& v : mesh.vertices) {
        const ViewPoint q = ToView(glm::vec3(view.meshToWorld * glm::vec4(v, 1.0f)), view);
        f.min = glm::min(f.min, q.p);
        f.max = glm::max(f.max, q.p);
    }
    return f;
}

std::vector<uint8_t> Rasterizer::Render(const eng::Mesh& mesh, const std::vector<eng::Color>& colours,
                                        const StoreView& view, const Frame& frame, int width, int height) {
    Samples grid(width * samples, height * samples);
    const glm::vec2 extent = frame.max - frame.min;
    // The smaller ratio fits both axes. A 768 x 1024 grid and a 2 x 4 extent give min(384, 256) =
    // 256, so 3 x 4 units are shown and the origin moves half a unit left of the frame to centre
    // it.
    const float scale = std::min(static_cast<float>(grid.nx) / extent.x,
                                 static_cast<float>(grid.ny) / extent.y);  // samples per world unit
    const glm::vec2 shown(static_cast<float>(grid.nx) / scale, static_cast<float>(grid.ny) / scale);  // world units
    const glm::vec2 origin = frame.min - 0.5f * (shown - extent);

    std::vector<glm::vec3> world;
    world.reserve(mesh.vertices.size());
    // Transformed once per vertex, since triangles share vertices by index. World space is kept
    // because Shade compares normals with the light there.
    for (const glm::vec3& v : mesh.vertices) world.push_back(glm::vec3(view.meshToWorld * glm::vec4(v, 1.0f)));
    for (int slot = 0; slot < mesh.subMeshCount(); ++slot) {
        const eng::SubMesh sm = mesh.GetSubMesh(slot);
        // A slot without a colour of its own is drawn white.
        const eng::Color albedo =
            slot < static_cast<int>(colours.size()) ? colours[static_cast<size_t>(slot)] : eng::Color::White();
        // The bound needs three whole indices, so one or two left over at the end are ignored.
        for (uint32_t t = sm.indexStart; t + 2 < sm.indexStart + sm.indexCount; t += 3) {
            const glm::vec3 a = world[mesh.indices[t]], b = world[mesh.indices[t + 1]], c = world[mesh.indices[t + 2]];
            glm::vec3 shaded;
            if (!Shade(a, b, c, albedo, view, shaded)) continue;
            const ViewPoint q[3] = {ToView(a, view), ToView(b, view), ToView(c, view)};
            Fill(q, origin, scale, shaded, grid);
        }
    }
    return Resolve(grid, width, height, samples);
}

}  // namespace tarvex::skinpreview
