/*
 * Gives the figure two child renderers and derives their meshes from the figure's own. Start
 * creates them and LateUpdate keeps them in step, rebuilding both meshes only when the figure's
 * mesh pointer changes; otherwise a frame copies just pose, visibility and the outline's position.
 * Grown and FaceOf are static and work on copies, so the figure's mesh is never altered.
 */
#include "feedback/runner_look.h"

#include "economy/skin_mesh_builder.h"

namespace tarvex {

namespace {
constexpr float faceLift = 0.004f;  // runner units the eyes stand over their parts
}

void RunnerLook::Describe(eng::TypeBuilder<RunnerLook>& t) {
    t.Field("figure", &RunnerLook::figure)
        .Field("outlineColor", &RunnerLook::outlineColor)
        .Field("outlineWidth", &RunnerLook::outlineWidth)
        .Field("outlineDepth", &RunnerLook::outlineDepth);
}

eng::Mesh RunnerLook::Grown(const eng::Mesh& mesh, float width) {
    eng::Mesh out = mesh;
    out.name = mesh.name + "-grown";
    // A vertex without a matching normal stays where it was.
    for (size_t i = 0; i < out.vertices.size() && i < out.normals.size(); ++i)
        out.vertices[i] += out.normals[i] * width;
    out.RecalculateBounds();
    return out;
}

eng::Mesh RunnerLook::FaceOf(const eng::Mesh& mesh, float lift) {
    const eng::Mesh grown = Grown(mesh, lift);
    eng::Mesh out;
    out.name = mesh.name + "-face";
    // Slot s of the face is slot (eyeSlot + s) of the mesh, each triangle on its own bone.
    for (int s = SkinMeshBuilder::eyeSlot; s <= SkinMeshBuilder::shineSlot && s < mesh.subMeshCount(); ++s) {
        const eng::SubMesh sm = grown.GetSubMesh(s);
        eng::Mesh part;
        // Each index gets a vertex of its own, so shared vertices are duplicated and the part is
        // numbered from 0: indices 7, 9, 7 become 0, 1, 2 with three vertices.
        for (uint32_t i = sm.indexStart; i < sm.indexStart + sm.indexCount; ++i) {
            const uint32_t v = grown.indices[i];
            part.indices.push_back(static_cast<uint32_t>(part.vertices.size()));
            part.vertices.push_back(grown.vertices[v]);
            part.normals.push_back(grown.normals[v]);
            // A mesh with fewer bone entries than vertices hangs the rest on the body bone.
            part.vertexBones.push_back(v < grown.vertexBones.size() ? grown.vertexBones[v] : eng::Bone::body);
        }
        out.Append(part, glm::mat4(1.0f), s - SkinMeshBuilder::eyeSlot);
    }
    while (out.subMeshes.size() < 2) out.subMeshes.push_back({static_cast<uint32_t>(out.indices.size()), 0});
    out.GroupByBone();
    return out;
}

void RunnerLook::Start() {
    if (!figure) return;
    auto make = [this](const char* name) {
        eng::GameObject* go = eng::GameObject::Create(name);
        go->transform()->SetParent(figure->transform(), false);
        return go->AddComponent<eng::SkinnedMeshRenderer>();
    };
    outlineMaterial_ = std::make_shared<eng::Material>();
    outlineMaterial_->name = "runner-outline";
    outlineMaterial_->color = outlineColor;
    outline_ = make("Outline");
    outline_->SetSharedMaterials({outlineMaterial_});
    face_ = make("Face");
    face_->SetSharedMaterials(SkinMeshBuilder::FaceMaterials());
    // Gives the companions their meshes and pose at once instead of at the next LateUpdate.
    LateUpdate();
}

void RunnerLook::SetFlash(float amount) {
    // Blends from outlineColor, not from the current colour, so repeated calls don't add up and 0
    // restores it exactly. Before Start there is no material and the call does nothing.
    if (outlineMaterial_) outlineMaterial_->color = eng::Lerp(outlineColor, eng::Color::White(), amount);
}

void RunnerLook::Follow(eng::SkinnedMeshRenderer* companion) const {
    companion->pose = figure->pose;
    companion->poseOffset = figure->poseOffset;
    const bool shown = figure->enabled() && figure->gameObject()->activeInHierarchy();
    if (companion->enabled() != shown) companion->SetEnabled(shown);
}

void RunnerLook::LateUpdate() {
    if (!figure || !outline_ || !face_) return;
    // Compares pointers, not contents: a mesh edited in place, or a later change of outlineWidth,
    // doesn't rebuild the companions.
    if (figure->sharedMesh != source_) {
        source_ = figure->sharedMesh;
        outline_->sharedMesh = source_ ? std::make_shared<eng::Mesh>(Grown(*source_, outlineWidth)) : nullptr;
        face_->sharedMesh = source_ ? std::make_shared<eng::Mesh>(FaceOf(*source_, faceLift)) : nullptr;
    }
    Follow(outline_.Get());
    Follow(face_.Get());
    // Behind the figure in the world (the camera looks along +z), wherever the figure turns.
    eng::Transform* body = figure->transform();
    // A world position, set anew each frame because the outline is the figure's child and would
    // otherwise turn with it: a figure at z 5 with depth 0.07 puts it at 5.07.
    outline_->transform()->SetPosition(body->position() + glm::vec3(0.0f, 0.0f, outlineDepth));
}

}  // namespace tarvex
