/*
 * Turns world sprites into canvas triangles on the CPU. ProjectWorldSprites gathers the enabled
 * sprites of every scene, copies the camera's values into one Projector, sends each sprite through
 * Project and sorts the results by depth. Project first rejects cards that cannot show, then cuts
 * the rest into a grid. A card wholly within the depth range shares vertices between its cells,
 * while one that crosses the near or far plane is clipped triangle by triangle. View space has z
 * growing away from the camera, and the range tests, the fade and the sort all rely on that.
 */
#include "platform/render3d/world_projection.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "platform/render3d/camera.h"
#include "platform/render3d/world_sprite.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas_view.h"
#include "platform/ui/templates.h"

namespace Platform {

namespace {

// A point of the card in view space with its place on the picture.
struct ViewPoint {
    glm::vec3 view;
    glm::vec2 uv;
};

// Hierarchy order, skipping inactive subtrees and templates (never drawn).
void CollectSprites(const SceneObject& object, std::vector<const WorldSprite*>& out) {
    if (!object.activeInHierarchy() || object.GetComponent<Templates>()) return;
    // A parent's sprites go in before its children's; the stable sort later keeps that order at
    // equal depth, so the child paints over its parent.
    for (const WorldSprite* s : object.GetComponents<WorldSprite>())
        if (s->enabled()) out.push_back(s);
    const Transform& t = object.transform();
    for (std::size_t i = 0; i < t.childCount(); ++i) CollectSprites(t.GetChild(i)->gameObject(), out);
}

// Keeps the part of `polygon` where signedDistance >= 0, interpolating the picture coordinates.
template <class Distance>
void ClipAgainst(std::vector<ViewPoint>& polygon, Distance signedDistance) {
    std::vector<ViewPoint> kept;
    // One plane adds at most one corner to a convex polygon, so a triangle comes out of two clips
    // with five at most.
    kept.reserve(polygon.size() + 2);
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const ViewPoint& a = polygon[i];
        const ViewPoint& b = polygon[(i + 1) % polygon.size()];
        const float da = signedDistance(a.view), db = signedDistance(b.view);
        if (da >= 0.f) kept.push_back(a);
        if ((da >= 0.f) != (db >= 0.f)) {
            // The two distances lie on different sides, so the divisor cannot be zero. With da = 1
            // and db = -3, t is 0.25: the cut lies a quarter of the way from a to b. Mixing uv
            // linearly is right here because the points are still in view space, before the
            // perspective division.
            const float t = da / (da - db);
            kept.push_back({glm::mix(a.view, b.view, t), glm::mix(a.uv, b.uv, t)});
        }
    }
    polygon = std::move(kept);
}

class Projector {
public:
    // The horizontal tangent is the vertical one times the canvas aspect. With a vertical tangent
    // of 0.5 and a canvas twice as wide as high it is 1, so at depth 10 the view reaches x = 10 on
    // either side.
    explicit Projector(const Camera& camera)
        : view_(camera.viewMatrix()),
          projection_(camera.projectionMatrix()),
          near_(camera.clampedNear()),
          far_(camera.clampedFar()),
          tanHalfY_(std::tan(glm::radians(camera.clampedFieldOfView()) * 0.5f)),
          tanHalfX_(tanHalfY_ * CanvasView::kDesign.x / CanvasView::kDesign.y),
          fadeStart_(camera.fadeStart),
          fadeEnd_(camera.fadeEnd),
          fadeTint_(camera.fadeTint) {}

    glm::vec3 ToView(glm::vec3 world) const { return glm::vec3(view_ * glm::vec4(world, 1.f)); }
    bool InDepthRange(glm::vec3 v) const { return v.z >= near_ && v.z <= far_; }

    // True when all the points lie outside one side of the view's frustum.
    bool AllOutside(const std::array<glm::vec3, 4>& points) const {
        // All four corners must fail the same test. A large card can have every corner outside,
        // each past a different side, and still fill the view, so it has to be kept.
        const auto outside = [&](auto&& test) {
            return std::all_of(points.begin(), points.end(), [&](const glm::vec3& p) { return test(p); });
        };
        return outside([&](const glm::vec3& p) { return p.z < near_; }) ||
               outside([&](const glm::vec3& p) { return p.z > far_; }) ||
               outside([&](const glm::vec3& p) { return p.x > p.z * tanHalfX_; }) ||
               outside([&](const glm::vec3& p) { return -p.x > p.z * tanHalfX_; }) ||
               outside([&](const glm::vec3& p) { return p.y > p.z * tanHalfY_; }) ||
               outside([&](const glm::vec3& p) { return -p.y > p.z * tanHalfY_; });
    }

    glm::vec2 ToCanvas(glm::vec3 view) const {
        // The division by clip.w needs a point in front of the eye, so callers check or clip the
        // depth first. The result runs from -1 to 1 and is scaled to the canvas: 0.5 lands at
        // three quarters of its width.
        const glm::vec4 clip = projection_ * glm::vec4(view, 1.f);
        return (glm::vec2(clip) / clip.w + 1.f) * 0.5f * CanvasView::kDesign;
    }

    CanvasVertex Vertex(const ViewPoint& p, const glm::vec4& color) const {
        glm::vec4 tint(1.f);
        // An end not beyond the start turns the fade off, which also keeps the divisor above zero.
        // With a fade from 10 to 30, depth 15 gives t = 0.25, a quarter of the way from white to
        // the tint.
        if (fadeEnd_ > fadeStart_) {
            const float t = std::clamp((p.view.z - fadeStart_) / (fadeEnd_ - fadeStart_), 0.f, 1.f);
            tint = glm::mix(glm::vec4(1.f), fadeTint_, t);
        }
        return {ToCanvas(p.view), p.uv, color * tint};
    }

    // Clips a triangle to the depth range and appends what is left as a fan.
    void AddClipped(std::vector<ViewPoint> polygon, const glm::vec4& color, ProjectedSprite& out) const {
        ClipAgainst(polygon, [&](glm::vec3 v) { return v.z - near_; });
        ClipAgainst(polygon, [&](glm::vec3 v) { return far_ - v.z; });
        if (polygon.size() < 3) return;
        // Indices count from the vertices already in `out`, since many triangles share one list.
        // Five corners left after clipping give the fan (0, 1, 2), (0, 2, 3), (0, 3, 4), each
        // shifted by `first`.
        const int first = static_cast<int>(out.vertices.size());
        for (const ViewPoint& p : polygon) out.vertices.push_back(Vertex(p, color));
        for (int i = 1; i + 1 < static_cast<int>(polygon.size()); ++i)
            out.indices.insert(out.indices.end(), {first, first + i, first + i + 1});
    }

private:
    glm::mat4 view_, projection_;
    float near_, far_, tanHalfY_, tanHalfX_;
    float fadeStart_, fadeEnd_;
    glm::vec4 fadeTint_;
};

std::optional<ProjectedSprite> Project(const WorldSprite& sprite, const Projector& projector, glm::vec3 eye, int grid) {
    // Written as a negated comparison so that a NaN alpha is rejected too.
    if (sprite.sprite.empty() || !(sprite.color.a > 0.f)) return std::nullopt;
    const glm::mat4 toWorld = sprite.transform().localToWorldMatrix();
    // The picture's (u, v) on the quad: u runs right along local -x, v down along local -y.
    const auto worldAt = [&](float u, float v) {
        const glm::vec3 local((0.5f - u) * sprite.size.x, (0.5f - v) * sprite.size.y, 0.f);
        return glm::vec3(toWorld * glm::vec4(local, 1.f));
    };
    const glm::vec3 topLeft = worldAt(0, 0), topRight = worldAt(1, 0), bottomLeft = worldAt(0, 1),
                    bottomRight = worldAt(1, 1);
    // The picture's right and down directions make its front the side they turn to.
    const glm::vec3 normal = glm::cross(topRight - topLeft, bottomLeft - topLeft);
    // A zero size or scale leaves no area and hence no normal to test the facing with.
    if (!(glm::dot(normal, normal) > 0.f)) return std::nullopt;
    // Measured from the eye to the card, not along the view direction, so cards off to the side
    // are judged correctly under perspective. An eye exactly in the card's plane sees it edge on
    // and counts as behind.
    if (!sprite.twoSided && glm::dot(normal, eye - topLeft) <= 0.f) return std::nullopt;

    const std::array<glm::vec3, 4> corners = {projector.ToView(topLeft), projector.ToView(topRight),
                                              projector.ToView(bottomRight), projector.ToView(bottomLeft)};
    if (projector.AllOutside(corners)) return std::nullopt;

    ProjectedSprite out;
    // A plain pointer: the result may be used only while the sprite lives.
    out.source = &sprite;
    // Taken at the centre even if that part is clipped away; cards are ordered as wholes, so two
    // that cross are not split.
    out.depth = projector.ToView(worldAt(0.5f, 0.5f)).z;
    const int n = grid;
    std::vector<ViewPoint> points;
    points.reserve(static_cast<std::size_t>((n + 1) * (n + 1)));
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            const glm::vec2 uv(static_cast<float>(i) / n, static_cast<float>(j) / n);
            points.push_back({projector.ToView(worldAt(uv.x, uv.y)), uv});
        }
    // Points are stored row by row: with n = 6 a row has 7 points, so (2, 1) is index 9.
    const auto at = [&](int i, int j) { return j * (n + 1) + i; };

    // Four corners are enough: the card is flat, so no point of it is nearer or farther than its
    // extreme corners.
    const bool whole =
        std::all_of(corners.begin(), corners.end(), [&](glm::vec3 c) { return projector.InDepthRange(c); });
    if (whole) {
        // No clipping needed: the grid's vertices are shared between cells.
        out.vertices.reserve(points.size());
        for (const ViewPoint& p : points) out.vertices.push_back(projector.Vertex(p, sprite.color));
        out.indices.reserve(static_cast<std::size_t>(n * n * 6));
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i)
                out.indices.insert(out.indices.end(), {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i + 1, j + 1),
                                                       at(i, j + 1), at(i, j)});
        // Perspective shortens the farther of two opposite edges, so the longer one sets the
        // extent.
        const auto length = [&](glm::vec3 a, glm::vec3 b) {
            return glm::length(projector.ToCanvas(a) - projector.ToCanvas(b));
        };
        out.extent = {std::max(length(corners[0], corners[1]), length(corners[3], corners[2])),
                      std::max(length(corners[0], corners[3]), length(corners[1], corners[2]))};
    } else {
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                const ViewPoint &a = points[at(i, j)], &b = points[at(i + 1, j)], &c = points[at(i + 1, j + 1)],
                                &d = points[at(i, j + 1)];
                // Same diagonal and winding as in the unclipped branch, so a card does not change
                // its triangulation when it starts to cross a plane.
                projector.AddClipped({a, b, c}, sprite.color, out);
                projector.AddClipped({c, d, a}, sprite.color, out);
            }
        if (out.indices.empty()) return std::nullopt;
        // Corners outside the depth range may not project meaningfully, so the extent is the
        // bounding box of what was kept.
        glm::vec2 lo(out.vertices[0].position), hi(lo);
        for (const CanvasVertex& v : out.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        out.extent = hi - lo;
    }
    return out;
}

}  // namespace

std::vector<ProjectedSprite> ProjectWorldSprites(const World& world, const Camera& camera, int grid) {
    // At least 1, because Project divides by the grid size.
    grid = std::clamp(grid, 1, 32);
    std::vector<const WorldSprite*> sprites;
    for (std::size_t s = 0; s < world.sceneCount(); ++s) {
        const Scene& scene = world.scene(s);
        for (std::size_t r = 0; r < scene.rootCount(); ++r) CollectSprites(*scene.root(r), sprites);
    }
    const Projector projector(camera);
    const glm::vec3 eye = camera.transform().position();
    std::vector<ProjectedSprite> projected;
    for (const WorldSprite* sprite : sprites)
        if (auto p = Project(*sprite, projector, eye, grid)) projected.push_back(std::move(*p));
    // Farthest first; equal depths keep hierarchy order, the later on top.
    std::stable_sort(projected.begin(), projected.end(),
                     [](const ProjectedSprite& a, const ProjectedSprite& b) { return a.depth > b.depth; });
    return projected;
}

}  // namespace Platform
