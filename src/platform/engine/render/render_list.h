// Render list: what a backend draws this frame, gathered from the scene: the main camera
// with its matrices and background, the lights, every active-and-enabled renderer with a
// mesh (world matrix and material slots) and every particle system with live particles.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/engine/color.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/mesh.h"

namespace eng {

class Camera;
class Light;
class Renderer;
class ParticleSystem;
struct Particle;

struct RenderItem {
    const Renderer* renderer = nullptr;
    const Mesh* mesh = nullptr;
    glm::mat4 localToWorld{1.0f};
    const std::vector<MaterialPtr>* materials = nullptr;  // slot i colours sub-mesh i
    int layer = 0;
};

struct ParticleBatch {
    const ParticleSystem* system = nullptr;
    const Particle* particles = nullptr;
    int count = 0;
    glm::mat4 simulationToWorld{1.0f};  // particle positions are in simulation space
    const Mesh* mesh = nullptr;         // null = camera-facing squares
};

struct RenderList {
    const Camera* camera = nullptr;
    Color backgroundColor = Color::Black();
    Color backgroundTop = Color::Black();     // the background at the top of the screen, as drawn
    Color backgroundBottom = Color::Black();  // ... and at the bottom
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    std::vector<const Light*> lights;
    std::vector<RenderItem> items;
    std::vector<ParticleBatch> particles;

    void Clear() {
        camera = nullptr;
        lights.clear();
        items.clear();
        particles.clear();
    }
};

}  // namespace eng
