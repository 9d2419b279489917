/*
 * Projects world-space cards through a camera and checks the canvas triangles that come out. The
 * fixture places cards with Card and calls ProjectWorldSprites through Project; the tests then
 * read the vertices, indices, depth, extent and source of the returned list. They cover placement,
 * subdivision, order, clipping at the near plane, culling, mirroring and distance tint. Geometry
 * and colours are compared directly as numbers, without drawing anything.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/render3d/camera.h"
#include "platform/render3d/world_projection.h"
#include "platform/render3d/world_sprite.h"
#include "platform/scene/world.h"
#include "platform/ui/templates.h"

namespace Platform {
namespace {

// A camera at the origin looking along +z, and cards placed in front of it.
class WorldProjectionTest : public ::testing::Test {
protected:
    // A card facing the camera (turned round, its front looks along -z) at `position`.
    WorldSprite& Card(const std::string& name, glm::vec3 position, glm::vec2 size = {2, 3}) {
        SceneObject& object = world.CreateObject(name);
        object.transform().SetPosition(position);
        object.transform().SetEulerAngles({0, 180, 0});
        WorldSprite& sprite = *object.AddComponent<WorldSprite>();
        sprite.sprite = "machine_card";
        sprite.size = size;
        return sprite;
    }
    std::vector<ProjectedSprite> Project(int grid = 6) { return ProjectWorldSprites(world, camera, grid); }

    World world;
    Camera& camera = *world.CreateObject("camera").AddComponent<Camera>();
};

TEST_F(WorldProjectionTest, ACardAheadIsCentredAndReadsTheRightWayRound) {
    Card("card", {0, 0, 10});
    const auto projected = Project();
    ASSERT_EQ(projected.size(), 1u);
    const ProjectedSprite& card = projected[0];
    EXPECT_NEAR(card.depth, 10.f, 1e-4f);
    glm::vec2 centre(0.f);
    // With the default grid of 6 some vertices lie on the centre lines, at uv 0.5; the strict
    // comparisons leave them out.
    for (const CanvasVertex& v : card.vertices) {
        centre += v.position;
        // The picture's left half is on the canvas's left, its top half above.
        if (v.uv.x < 0.5f) {
            EXPECT_LT(v.position.x, 960.f);
        }
        if (v.uv.x > 0.5f) {
            EXPECT_GT(v.position.x, 960.f);
        }
        if (v.uv.y < 0.5f) {
            EXPECT_GT(v.position.y, 540.f);
        }
        if (v.uv.y > 0.5f) {
            EXPECT_LT(v.position.y, 540.f);
        }
    }
    // The card faces the camera, so its whole surface has one depth and the vertex average is the
    // true centre.
    centre /= static_cast<float>(card.vertices.size());
    EXPECT_NEAR(centre.x, 960.f, 0.05f);
    EXPECT_NEAR(centre.y, 540.f, 0.05f);
    // 2 x 3 units at depth 10: 0.2 and 0.3 of the focal length.
    const float focal = 540.f / std::tan(glm::radians(30.f));
    // The focal length is about 935.3, so the extent is about 187.1 by 280.6 canvas units.
    EXPECT_NEAR(card.extent.x, focal * 0.2f, 0.1f);
    EXPECT_NEAR(card.extent.y, focal * 0.3f, 0.1f);
}

TEST_F(WorldProjectionTest, EachQuadIsCutIntoAGridOfTriangles) {
    Card("card", {0, 0, 10});
    // A grid of n gives 2 * n * n triangles: 6 gives 72 and 3 gives 18. Values below 1 act as 1,
    // and 100 gives 2048 = 2 * 32 * 32, so the grid is capped at 32.
    const std::pair<int, std::size_t> cases[] = {{6, 72u}, {3, 18u}, {1, 2u}, {0, 2u}, {-4, 2u}, {100, 2048u}};
    for (const auto& [grid, triangles] : cases) {
        SCOPED_TRACE("grid " + std::to_string(grid));
        const auto projected = Project(grid);
        ASSERT_EQ(projected.size(), 1u);
        EXPECT_EQ(projected[0].triangleCount(), triangles);
        for (int index : projected[0].indices) {
            ASSERT_GE(index, 0);
            ASSERT_LT(index, static_cast<int>(projected[0].vertices.size()));
        }
    }
}

TEST_F(WorldProjectionTest, CardsComeFarthestFirst) {
    // Created in neither depth order, so the result cannot be mere creation order.
    Card("middle", {1, 0, 10});
    Card("near", {-1, 0, 5});
    Card("far", {0, 0, 20});
    const auto projected = Project();
    ASSERT_EQ(projected.size(), 3u);
    EXPECT_EQ(projected[0].source->gameObject().name(), "far");
    EXPECT_EQ(projected[1].source->gameObject().name(), "middle");
    EXPECT_EQ(projected[2].source->gameObject().name(), "near");
}

TEST_F(WorldProjectionTest, ACardCrossingTheNearPlaneKeepsOnlyItsPartInFront) {
    // Lying flat below the eye from z = -5 (its bottom) to z = 5 (its top).
    WorldSprite& floor = Card("floor", {0, -1, 0}, {2, 10});
    floor.transform().SetEulerAngles({90, 0, 0});
    // Lets the card be projected whichever of its faces looks up at the eye.
    floor.twoSided = true;
    const auto projected = Project();
    ASSERT_EQ(projected.size(), 1u);
    const ProjectedSprite& card = projected[0];
    EXPECT_GT(card.triangleCount(), 0u);
    // Depth along the card is 5 - 10 v, so the near plane at 0.3 cuts it at v = 0.47.
    const float cut = (5.f - camera.nearClipPlane) / 10.f;
    float deepest = 0.f;
    for (const CanvasVertex& v : card.vertices) {
        EXPECT_LE(v.uv.y, cut + 1e-4f);
        deepest = std::max(deepest, v.uv.y);
        EXPECT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y));
        EXPECT_LT(v.position.y, 540.f);  // below the eye
    }
    // Even rows of a 6-grid end at v = 1/3 and 1/2, so reaching 0.47 shows that triangles are cut
    // at the plane and not dropped whole.
    EXPECT_NEAR(deepest, cut, 1e-4f);
}

TEST_F(WorldProjectionTest, CardsThatCannotBeSeenAreLeftOut) {
    struct Case {
        const char* name;
        std::function<void(WorldSprite&)> change;
    };
    // The lambdas that capture this need the fixture's camera or world; the others change only the
    // card they are given.
    const Case cases[] = {
        {"behind the camera",
         [](WorldSprite& s) {
             s.transform().SetPosition({0, 0, -10});
         }},
        {"beyond the far plane",
         [this](WorldSprite& s) {
             s.transform().SetPosition({0, 0, camera.farClipPlane + 10});
         }},
        {"off to the side",
         [](WorldSprite& s) {
             s.transform().SetPosition({100, 0, 10});
         }},
        {"seen from behind",
         [](WorldSprite& s) {
             s.transform().SetEulerAngles({0, 0, 0});
         }},
        {"inactive", [](WorldSprite& s) { s.gameObject().SetActive(false); }},
        {"switched off", [](WorldSprite& s) { s.SetEnabled(false); }},
        {"no sprite", [](WorldSprite& s) { s.sprite.clear(); }},
        {"invisible", [](WorldSprite& s) { s.color.a = 0.f; }},
        {"flat to nothing",
         [](WorldSprite& s) {
             s.transform().SetLocalScale({0, 1, 1});
         }},
        {"under a templates object",
         [this](WorldSprite& s) {
             SceneObject& holder = world.CreateObject("templates");
             holder.AddComponent<Templates>();
             s.transform().SetParent(&holder.transform());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorldSprite& card = Card(c.name, {0, 0, 10});
        // Proves the card is visible beforehand, so the empty result after the change is due to
        // that change alone.
        ASSERT_EQ(Project().size(), 1u);
        c.change(card);
        EXPECT_EQ(Project().size(), 0u);
        // Removes the card so that the next case again starts from exactly one visible card.
        world.Destroy(card.gameObject());
    }
}

TEST_F(WorldProjectionTest, ATwoSidedCardShowsItsPictureMirroredFromBehind) {
    WorldSprite& card = Card("card", {0, 0, 10});
    // With zero angles the card is seen from behind, which hides a one-sided card; twoSided keeps
    // it, with its left half on the right.
    card.transform().SetEulerAngles({0, 0, 0});
    card.twoSided = true;
    const auto projected = Project();
    ASSERT_EQ(projected.size(), 1u);
    for (const CanvasVertex& v : projected[0].vertices)
        if (v.uv.x < 0.5f) {
            EXPECT_GT(v.position.x, 960.f);
        }
}

TEST_F(WorldProjectionTest, DistantCardsAreTintedByTheFade) {
    // The tint blends in linearly from depth 10 to 20: depth 5 gets none, 15 gets half, and 40 is
    // held at the full tint.
    camera.fadeStart = 10.f;
    camera.fadeEnd = 20.f;
    camera.fadeTint = {0.5f, 0.25f, 1.f, 0.5f};
    Card("near", {0, 0, 5}).color = {1, 1, 1, 1};
    Card("halfway", {3, 0, 15}).color = {1, 1, 1, 1};
    Card("far", {-3, 0, 40}).color = {0.8f, 0.8f, 0.8f, 1};
    const auto projected = Project();
    ASSERT_EQ(projected.size(), 3u);
    // Listed farthest first. The far card is 0.8 times the tint, so its red is 0.8 * 0.5 = 0.4;
    // halfway, red is midway between 1 and 0.5, which is 0.75. Alpha is blended the same way.
    const glm::vec4 expected[] = {{0.4f, 0.2f, 0.8f, 0.5f}, {0.75f, 0.625f, 1.f, 0.75f}, {1, 1, 1, 1}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(projected[i].source->gameObject().name());
        for (const CanvasVertex& v : projected[i].vertices)
            for (int k = 0; k < 4; ++k) EXPECT_NEAR(v.color[k], expected[i][k], 1e-4f);
    }
}

}  // namespace
}  // namespace Platform
