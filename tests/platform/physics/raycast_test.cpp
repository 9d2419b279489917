/*
 * Checks ray casts against box colliders, for the nearest hit and for the full list of hits. A
 * table pairs small scenes with a ray and the object and distance it should find, and one loop
 * builds each scene in a world of its own, casts the ray and compares. Unit boxes centred 10 away
 * are the usual target, so their near face lies at 9.5. The cases cover placement by turning,
 * scaling and parenting, objects and colliders that are switched off, and rays whose numbers are
 * unusable, which must find nothing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/scene/world.h"

namespace Platform {
namespace {

constexpr float kNan = std::numeric_limits<float>::quiet_NaN();

// Places a box by its world position, a unit cube unless told otherwise. The world owns the
// object, so the reference is good only as long as the world is.
BoxCollider& Box(World& world, const std::string& name, glm::vec3 position, glm::vec3 size = glm::vec3(1.f)) {
    SceneObject& object = world.CreateObject(name);
    object.transform().SetPosition(position);
    BoxCollider& box = *object.AddComponent<BoxCollider>();
    box.size = size;
    return box;
}

// The lobby's placement: machines on a circle of `radius` around the centre,
// machine i turned (i + 1) x angle about the vertical axis, then the centre
// turned so that machine 0 comes to the front.
void Carousel(World& world, int count, float radius = 10.f) {
    SceneObject& centre = world.CreateObject("Carousel");
    const glm::vec3 pivot = centre.transform().position();
    const float angle = 360.f / static_cast<float>(count);
    float a = angle;
    for (int i = 0; i < count; ++i) {
        SceneObject& machine = world.CreateObject("Machine " + std::to_string(i));
        machine.transform().SetParent(&centre.transform());
        // The depth of 1 puts the face turned to the centre half a unit inside the circle, which
        // gives the 9.5 expected for a radius of 10.
        machine.AddComponent<BoxCollider>()->size = {4.f, 6.f, 1.f};
        machine.transform().SetPosition(pivot + glm::vec3(0.f, 0.f, radius));
        const glm::quat turn = glm::angleAxis(glm::radians(a), glm::vec3(0.f, 1.f, 0.f));
        // The offset from the pivot is turned rather than the position itself, so the circle stays
        // around the centre wherever that stands. The rotation set next turns the machine by the
        // same angle, keeping its thin side along the radius.
        machine.transform().SetPosition(pivot + turn * (machine.transform().position() - pivot));
        machine.transform().SetRotation(turn * machine.transform().rotation());
        a += angle;
    }
    // Done last, as the turn has to carry the machines already parented. For five, machine 0 sits
    // at 72 degrees and 1.5 × 72 = 108 more brings it to 180. For four it is 90 + 90 = 180, but
    // for six 60 + 60 = 120, and machine 1, one step on, reaches 180.
    centre.transform().SetEulerAngles({0.f, count % 2 ? 1.5f * angle : angle, 0.f});
}

// One scene and one ray. The scene is a function because every case needs a new world to fill.
struct RayCase {
    const char* name;
    std::function<void(World&)> build;
    glm::vec3 origin;
    glm::vec3 direction;
    float maxDistance;
    const char* hit;  // "" for none
    float distance;   // checked when a hit is expected
};

TEST(Raycast, FindsTheNearestEnabledColliderOnAnActiveObject) {
    const float inf = std::numeric_limits<float>::infinity();
    const RayCase cases[] = {
        {"five machines: machine 0 stands at 180 degrees, along -z",
         [](World& w) { Carousel(w, 5); },
         {0, 0, 0},
         {0, 0, -1},
         10.f,
         "Machine 0",
         9.5f},
        {"four machines: likewise", [](World& w) { Carousel(w, 4); }, {0, 0, 0}, {0, 0, -1}, 10.f, "Machine 0", 9.5f},
        // An even count turns the centre by one step only: machine 1 is in front, which placement then corrects.
        {"six machines: machine 1 is in front",
         [](World& w) { Carousel(w, 6); },
         {0, 0, 0},
         {0, 0, -1},
         10.f,
         "Machine 1",
         9.5f},
        {"a ray that misses",
         [](World& w) {
             // The ray goes straight up while the box lies along z.
             Box(w, "box", {0, 0, 10});
         },
         {0, 0, 0},
         {0, 1, 0},
         inf,
         "",
         0},
        {"a ray passing beside",
         [](World& w) {
             // At x = 0.6 the ray passes 0.1 outside the box's half width of 0.5.
             Box(w, "box", {0, 0, 10});
         },
         {0.6f, 0, 0},
         {0, 0, 1},
         inf,
         "",
         0},
        {"a ray too short",
         [](World& w) {
             // The limit of 9 ends half a unit before the near face at 9.5, although the box's
             // centre is not what counts.
             Box(w, "box", {0, 0, 10});
         },
         {0, 0, 0},
         {0, 0, 1},
         9.f,
         "",
         0},
        {"a ray just long enough",
         [](World& w) {
             // A face exactly at the limit still counts as a hit.
             Box(w, "box", {0, 0, 10});
         },
         {0, 0, 0},
         {0, 0, 1},
         9.5f,
         "box",
         9.5f},
        {"a box behind the origin",
         [](World& w) {
             // The line through the ray would meet this box, but only at a negative distance.
             Box(w, "box", {0, 0, -10});
         },
         {0, 0, 0},
         {0, 0, 1},
         inf,
         "",
         0},
        {"the direction's length does not matter",
         [](World& w) {
             // The distance is in world units, not in multiples of the direction: 9.5, and not 9.5
             // / 7.
             Box(w, "box", {0, 0, 10});
         },
         {0, 0, 0},
         {0, 0, 7},
         inf,
         "box",
         9.5f},
        {"a box turned and stretched: its long side now runs along z",
         [](World& w) {
             // Scaled to 4 along its own x, which the turn lays along z: half of 4 is 2, so the
             // near face is at 10 - 2 = 8.
             BoxCollider& b = Box(w, "box", {0, 0, 10});
             b.transform().SetEulerAngles({0, 90, 0});
             b.transform().SetLocalScale({4, 1, 1});
         },
         {0, 0, 0},
         {0, 0, 1},
         inf,
         "box",
         8.f},
        {"a box turned and stretched: beside its narrow side",
         [](World& w) {
             // Across the ray the box is now only 0.5 to each side, so 0.7 misses; without the
             // turn its half width would be 2 and the ray would hit.
             BoxCollider& b = Box(w, "box", {0, 0, 10});
             b.transform().SetEulerAngles({0, 90, 0});
             b.transform().SetLocalScale({4, 1, 1});
         },
         {0.7f, 0, 0},
         {0, 0, 1},
         inf,
         "",
         0},
        {"a box turned 45 degrees is met at its corner",
         [](World& w) {
             // The corner is half a diagonal from the centre, the square root of 0.5 or about
             // 0.707, so the hit comes at about 9.293.
             Box(w, "box", {0, 0, 10}).transform().SetEulerAngles({0, 45, 0});
         },
         {0, 0, 0},
         {0, 0, 1},
         inf,
         "box",
         10.f - std::sqrt(0.5f)},
        {"centre and size follow the parent's scale",
         [](World& w) {
             SceneObject& parent = w.CreateObject("parent");
             parent.transform().SetLocalScale(glm::vec3(2.f));
             BoxCollider& b = Box(w, "box", {0, 0, 0});
             // Passing false keeps the box's local values, so it takes on the parent's scale: the
             // centre at 5 moves to 10, the half size becomes 1, and the face is at 9.
             b.transform().SetParent(&parent.transform(), false);
             b.center = {0, 0, 5};
         },
         {0, 0, 0},
         {0, 0, 1},
         inf,
         "box",
         9.f},
        {"an inactive object",
         [](World& w) {
             Box(w, "box", {0, 0, 10}).gameObject().SetActive(false);
         },
         {0, 0, 0},
         {0, 0, 1},
         inf,
         "",
         0},
        {"under an inactive parent",
         [](World& w) {
             SceneObject& parent = w.CreateObject("parent");
             Box(w, "box", {0, 0, 10}).transform().SetParent(&parent.transform());
             // The box's own switch stays on; an inactive parent is enough to hide it from rays.
             parent.SetActive(false);
         },
         {0, 0, 0},
         {0, 0, 1},
         inf,
         "",
         0},
        {"a disabled collider",
         [](World& w) {
             // Here the object stays active and only the collider is off.
             Box(w, "box", {0, 0, 10}).SetEnabled(false);
         },
         {0, 0, 0},
         {0, 0, 1},
         inf,
         "",
         0},
        {"nearest of two",
         [](World& w) {
             // The far box is made first, so returning the first one found would give the wrong
             // answer.
             Box(w, "far", {0, 0, 10});
             Box(w, "near", {0, 0, 5});
         },
         {0, 0, 0},
         {0, 0, 1},
         inf,
         "near",
         4.5f},
        {"starting inside a box does not hit it",
         [](World& w) {
             // The origin is 2 units inside this box on every side. It must be passed over without
             // ending the search, so that the box ahead is still found.
             Box(w, "around", {0, 0, 0}, glm::vec3(4.f));
             Box(w, "ahead", {0, 0, 10});
         },
         {0, 0, 0},
         {0, 0, 1},
         inf,
         "ahead",
         9.5f},
        {"a box scaled to nothing",
         [](World& w) {
             // A scale of 0 cannot be undone to bring the ray into the box's own space, so such a
             // box is never hit.
             Box(w, "box", {0, 0, 10}).transform().SetLocalScale({1, 0, 1});
         },
         {0, 0, 0},
         {0, 0, 1},
         inf,
         "",
         0},
        {"a zero direction",
         [](World& w) {
             // A direction of length 0 cannot be normalised; the answer is no hit rather than a
             // NaN distance.
             Box(w, "box", {0, 0, 10});
         },
         {0, 0, 0},
         {0, 0, 0},
         inf,
         "",
         0},
        {"a NaN direction",
         [](World& w) {
             Box(w, "box", {0, 0, 10});
         },
         {0, 0, 0},
         {0, kNan, 1},
         inf,
         "",
         0},
        {"a zero distance",
         [](World& w) {
             Box(w, "box", {0, 0, 10});
         },
         {0, 0, 0},
         {0, 0, 1},
         0.f,
         "",
         0},
        {"a negative distance",
         [](World& w) {
             Box(w, "box", {0, 0, 10});
         },
         {0, 0, 0},
         {0, 0, 1},
         -5.f,
         "",
         0},
        {"a NaN distance",
         [](World& w) {
             // Comparisons with NaN are false, so a limit tested the wrong way round would let
             // this ray through.
             Box(w, "box", {0, 0, 10});
         },
         {0, 0, 0},
         {0, 0, 1},
         kNan,
         "",
         0},
        {"a NaN origin",
         [](World& w) {
             Box(w, "box", {0, 0, 10});
         },
         {kNan, 0, 0},
         {0, 0, 1},
         inf,
         "",
         0},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        c.build(world);
        const std::optional<RaycastHit> hit = Physics::Raycast(world, c.origin, c.direction, c.maxDistance);
        // A miss becomes the empty name, matching the table's "" so that one comparison covers
        // both outcomes.
        const std::string name = hit ? hit->object->name() : "";
        EXPECT_EQ(name, c.hit);
        if (!hit) continue;
        EXPECT_EQ(hit->object, &hit->collider->gameObject());
        EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
        // The direction is normalised here too, for the case of length 7. The zero and NaN
        // directions do not get this far, as they expect no hit.
        const glm::vec3 point = c.origin + glm::normalize(c.direction) * c.distance;
        EXPECT_NEAR(glm::length(hit->point - point), 0.f, 1e-4f);
    }
}

TEST(Raycast, ReportsTheFaceNormalAndEveryHitNearestFirst) {
    World world;
    // Created out of order, so the sorted result cannot come from the order of creation.
    Box(world, "third", {0, 0, 30});
    Box(world, "first", {0, 0, 10});
    // Turned about the ray's own axis, which leaves the near face square to the ray.
    Box(world, "second", {0, 0, 20}).transform().SetEulerAngles({0, 0, 30});
    const std::vector<RaycastHit> hits = Physics::RaycastAll(world, {0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].object->name(), "first");
    EXPECT_EQ(hits[1].object->name(), "second");
    EXPECT_EQ(hits[2].object->name(), "third");
    EXPECT_NEAR(glm::length(hits[0].normal - glm::vec3(0, 0, -1)), 0.f, 1e-5f);

    // From the side, through a stretched box: the normal stays square to the face.
    World side;
    BoxCollider& box = Box(side, "box", {0, 0, 0});
    box.transform().SetLocalScale({2, 1, 1});
    const std::optional<RaycastHit> hit = Physics::Raycast(side, {10, 0, 0}, {-1, 0, 0});
    ASSERT_TRUE(hit);
    // The stretch makes the half width 1, so the face is at 10 - 1 = 9. The normal must still have
    // length 1, which a normal merely multiplied by the scale would not.
    EXPECT_NEAR(hit->distance, 9.f, 1e-4f);
    EXPECT_NEAR(glm::length(hit->normal - glm::vec3(1, 0, 0)), 0.f, 1e-5f);
}

}  // namespace
}  // namespace Platform
