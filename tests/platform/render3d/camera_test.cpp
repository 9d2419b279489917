/*
 * Checks how a camera maps world points to a canvas centred on (960, 540) with y up, and back to
 * rays, and how the main camera is chosen. The tests attach a Camera to a scene object and set its
 * pose through the object's transform. Expected offsets are kFocal times the sideways distance
 * over the depth.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render3d/camera.h"
#include "platform/scene/world.h"

namespace Platform {
namespace {

// 1 / tan(30 degrees) * 540: canvas units per unit of x/z or y/z at the default 60 degree view.
const float kFocal = 540.f / std::tan(glm::radians(30.f));

// One camera pose and one point; expected is compared only when visible is true, so the hidden
// cases leave it empty.
struct ProjectionCase {
    const char* name;
    glm::vec3 cameraPosition;
    glm::vec3 cameraEuler;
    glm::vec3 point;
    bool visible;
    glm::vec3 expected;  // canvas x, y and depth
};

TEST(Camera, WorldToCanvasMapsThePerspectiveOntoTheDesignCanvas) {
    // A point 1 to the right at depth 10 lands kFocal * 0.1, about 93.5 units, right of 960. Depth
    // is measured along the view: from z = -25 to z = -10 it is 15.
    const ProjectionCase cases[] = {
        {"straight ahead lands at the centre", {0, 0, 0}, {0, 0, 0}, {0, 0, 10}, true, {960, 540, 10}},
        {"to the right lands right", {0, 0, 0}, {0, 0, 0}, {1, 0, 10}, true, {960 + kFocal * 0.1f, 540, 10}},
        {"above lands higher (y up)", {0, 0, 0}, {0, 0, 0}, {0, 2, 10}, true, {960, 540 + kFocal * 0.2f, 10}},
        {"the front machine from outside the carousel", {0, 0, -25}, {0, 0, 0}, {0, 0, -10}, true, {960, 540, 15}},
        {"turned to look along +x", {0, 0, 0}, {0, 90, 0}, {10, 0, 0}, true, {960, 540, 10}},
        {"turned round, +x is on the left", {0, 0, 0}, {0, 180, 0}, {1, 0, -10}, true, {960 - kFocal * 0.1f, 540, 10}},
        {"behind the camera", {0, 0, 0}, {0, 0, 0}, {0, 0, -5}, false, {}},
        {"nearer than the near plane", {0, 0, 0}, {0, 0, 0}, {0, 0, 0.1f}, false, {}},
    };
    for (const ProjectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        SceneObject& object = world.CreateObject("camera");
        object.transform().SetPosition(c.cameraPosition);
        object.transform().SetEulerAngles(c.cameraEuler);
        const Camera& camera = *object.AddComponent<Camera>();
        const std::optional<glm::vec3> p = camera.WorldToCanvas(c.point);
        ASSERT_EQ(p.has_value(), c.visible);
        if (!p) continue;
        EXPECT_NEAR(p->x, c.expected.x, 0.05f);
        EXPECT_NEAR(p->y, c.expected.y, 0.05f);
        EXPECT_NEAR(p->z, c.expected.z, 1e-3f);
    }
}

TEST(Camera, ScaleDoesNotStretchTheViewAndNonsenseSettingsStaySane) {
    World world;
    SceneObject& parent = world.CreateObject("rig");
    // An uneven parent scale reaches the camera through the hierarchy; the point must still land
    // where an unscaled camera puts it.
    parent.transform().SetLocalScale({3, 0.5f, 2});
    SceneObject& object = world.CreateObject("camera", &parent.transform());
    Camera& camera = *object.AddComponent<Camera>();
    const std::optional<glm::vec3> p = camera.WorldToCanvas({1, 0, 10});
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->x, 960 + kFocal * 0.1f, 0.05f);

    // NaN falls back to 60 degrees, while 500 below is held at 179. The near plane is negative and
    // the far plane is zero, yet the clamped pair must come out positive and in order for the
    // projection to work.
    camera.fieldOfView = std::nanf("");
    camera.nearClipPlane = -1.f;
    camera.farClipPlane = 0.f;
    EXPECT_EQ(camera.clampedFieldOfView(), 60.f);
    EXPECT_GT(camera.clampedNear(), 0.f);
    EXPECT_GT(camera.clampedFar(), camera.clampedNear());
    EXPECT_TRUE(camera.WorldToCanvas({0, 0, 10}));
    camera.fieldOfView = 500.f;
    EXPECT_EQ(camera.clampedFieldOfView(), 179.f);
}

TEST(Camera, CanvasPointToRayGoesBackThroughTheProjectedPoint) {
    World world;
    SceneObject& object = world.CreateObject("camera");
    object.transform().SetPosition({2, 3, -20});
    object.transform().SetEulerAngles({10, 25, 0});
    const Camera& camera = *object.AddComponent<Camera>();
    const glm::vec3 points[] = {{0, 0, 0}, {4, -2, 5}, {-3, 6, -8}};
    for (const glm::vec3& point : points) {
        const std::optional<glm::vec3> canvas = camera.WorldToCanvas(point);
        ASSERT_TRUE(canvas);
        const Ray ray = camera.CanvasPointToRay(glm::vec2(*canvas));
        const glm::vec3 toPoint = point - ray.origin;
        // The cross product vanishes for opposite directions as well as equal ones, so the dot
        // product below is needed to show that the ray points towards the point.
        EXPECT_NEAR(glm::length(glm::cross(ray.direction, glm::normalize(toPoint))), 0.f, 1e-4f);
        EXPECT_GT(glm::dot(ray.direction, toPoint), 0.f);
    }
}

TEST(Camera, MainPrefersTheMarkedCameraThenTheFirstActiveOne) {
    World world;
    EXPECT_EQ(Camera::main(world), nullptr);
    // This camera is marked but its object is inactive, and the next is switched off; both were
    // created before the one expected.
    SceneObject& off = world.CreateObject("off");
    off.AddComponent<Camera>()->isMain = true;
    off.SetActive(false);
    Camera* disabled = world.CreateObject("disabled").AddComponent<Camera>();
    disabled->SetEnabled(false);
    Camera* first = world.CreateObject("first").AddComponent<Camera>();
    Camera* second = world.CreateObject("second").AddComponent<Camera>();
    EXPECT_EQ(Camera::main(world), first);
    second->isMain = true;
    EXPECT_EQ(Camera::main(world), second);
}

}  // namespace
}  // namespace Platform
