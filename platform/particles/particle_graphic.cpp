#include "platform/particles/particle_graphic.h"

#include <cmath>

#include <glm/glm.hpp>

#include "platform/particles/particle_system.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"

namespace Platform {

void ParticleGraphic::LateUpdate() {
    const ParticleSystem* system = gameObject().GetComponent<ParticleSystem>();
    if (!system) return;
    const glm::vec2 size(system->LargestSize());
    if (transform().rectSize() != size) transform().SetRectSize(size);
    // Particles move every frame, and a burst may come from a tween after
    // this: the mesh is built afresh at every draw.
    SetVerticesDirty();
}

void ParticleGraphic::OnPopulateMesh(VertexHelper& vh) {
    const ParticleSystem* system = gameObject().GetComponent<ParticleSystem>();
    if (!system) return;
    // Particles let go on the canvas come back into the local frame the mesh
    // is in; their size stays in local units, as the local ones' does.
    const bool world = system->settings.space == ParticleSpace::World;
    const glm::mat4 toLocal = world ? transform().worldToLocalMatrix() : glm::mat4(1.f);
    for (const Particle& p : system->particles()) {
        const glm::vec2 centre = world ? glm::vec2(toLocal * glm::vec4(p.position, 0.f, 1.f)) : p.position;
        const float angle = glm::radians(p.rotation), half = p.size * 0.5f;
        const glm::vec2 across = glm::vec2(std::cos(angle), std::sin(angle)) * half;
        const glm::vec2 up{-across.y, across.x};
        const glm::u8vec4 c = ToColor32(color * p.color);
        vh.AddUIVertexQuad({UIVertex{{centre - across - up, 0.f}, c, {0.f, 0.f}},
                            UIVertex{{centre - across + up, 0.f}, c, {0.f, 1.f}},
                            UIVertex{{centre + across + up, 0.f}, c, {1.f, 1.f}},
                            UIVertex{{centre + across - up, 0.f}, c, {1.f, 0.f}}});
    }
}

}  // namespace Platform
