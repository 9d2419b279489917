/*
 * Checks the mesh that SGLineRenderer builds for a polyline, along with its texture size, its
 * dirty flags and its rotation helper. Most tests place the rect, set the points and options, then
 * rebuild into a shared VertexHelper and read the vertices back in groups of four. From those
 * quads the fixture recovers the working points, that is the given points plus an extra one near
 * each end where a cap meets the rest of the line. Expected values are worked out by hand from the
 * cap length of 24, the pivot, the margins and the rect.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/lines/sg_line_renderer.h"
#include "platform/scene/world.h"

using namespace RavvelFramework;
using Platform::UIVertex;

namespace {

using Quad = std::array<glm::vec2, 4>;

void ExpectNear(glm::vec2 actual, glm::vec2 expected, const char* what, std::size_t index, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what << ' ' << index;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what << ' ' << index;
}

// Holds one renderer on a scene object and the helper it draws into. The order of the members
// matters: the object is created in the world and the renderer is added to the object, so each
// must be declared after the one it needs.
class SGLineRendererTest : public ::testing::Test {
protected:
    void Place(glm::vec2 size, glm::vec2 pivot) {
        object.transform().SetRectSize(size);
        object.transform().SetPivot(pivot);
    }

    // Returns a reference into vh, so the vertices change with the next build. Repeated builds in
    // one test give the counts of a single mesh, as Rebuild does not add to what is already there.
    const std::vector<UIVertex>& Build() {
        line.Rebuild(vh);
        return vh.vertices();
    }

    // Four vertices in a row form one quad, so vertex 6 becomes corner 2 of quad 1. The vertex
    // count must be a multiple of four for the indexing to stay in range.
    std::vector<Quad> Quads(bool uv = false) {
        const std::vector<UIVertex>& vertices = Build();
        std::vector<Quad> quads(vertices.size() / 4);
        for (std::size_t i = 0; i < vertices.size(); ++i)
            quads[i / 4][i % 4] = uv ? vertices[i].uv0 : glm::vec2(vertices[i].position);
        return quads;
    }

    // Segment quads alternate with joints; their ends sit halfway across the thickness.
    std::vector<glm::vec2> WorkingPoints() {
        const std::vector<Quad> quads = Quads();
        std::vector<glm::vec2> points;
        // Stepping by two skips the joints. Corners 0 and 1 are the two edges at a segment's
        // start: (-100, -51) and (-100, -49) average to the point (-100, -50). The end of the last
        // segment has to be added separately below.
        for (std::size_t i = 0; i < quads.size(); i += 2) points.push_back((quads[i][0] + quads[i][1]) * 0.5f);
        if (!quads.empty()) points.push_back((quads.back()[2] + quads.back()[3]) * 0.5f);
        return points;
    }

    void ExpectWorkingPoints(const std::vector<glm::vec2>& expected) {
        const std::vector<glm::vec2> actual = WorkingPoints();
        // ASSERT leaves this helper but not the calling test; here it keeps the loop from reading
        // past the shorter list.
        ASSERT_EQ(actual.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) ExpectNear(actual[i], expected[i], "working point", i);
    }

    Platform::World world;
    Platform::SceneObject& object = world.CreateObject("trail");
    SGLineRenderer& line = *object.AddComponent<SGLineRenderer>();
    Platform::VertexHelper vh;
};

TEST_F(SGLineRendererTest, TwoPointsDrawCapsSegmentAndJointsAroundThePivot) {
    Place({200.f, 100.f}, {0.5f, 0.5f});
    line.Points = {{0.f, 0.f}, {100.f, 0.f}};
    line.color = {1.f, 0.5f, 0.25f, 0.5f};

    // A pivot at the centre of a 200 by 100 rect moves the points by (-100, -50), and a thickness
    // of 2 puts the edges at -51 and -49. The caps take 24 units off each end, so the segments
    // break at -100 + 24 = -76 and 0 - 24 = -24. On a straight line the joints have no width.
    const std::vector<Quad> expected = {
        {{{-100.f, -51.f}, {-100.f, -49.f}, {-76.f, -49.f}, {-76.f, -51.f}}},  // first cap
        {{{-76.f, -49.f}, {-76.f, -51.f}, {-76.f, -51.f}, {-76.f, -49.f}}},    // joint: previous c3, c4, then c1, c2
        {{{-76.f, -51.f}, {-76.f, -49.f}, {-24.f, -49.f}, {-24.f, -51.f}}},
        {{{-24.f, -49.f}, {-24.f, -51.f}, {-24.f, -51.f}, {-24.f, -49.f}}},
        {{{-24.f, -51.f}, {-24.f, -49.f}, {0.f, -49.f}, {0.f, -51.f}}},  // last cap
    };
    const std::vector<Quad> quads = Quads();
    ASSERT_EQ(quads.size(), expected.size());
    for (std::size_t q = 0; q < quads.size(); ++q)
        for (std::size_t k = 0; k < 4; ++k) ExpectNear(quads[q][k], expected[q][k], "quad", q * 4 + k);
    ExpectWorkingPoints({{-100.f, -50.f}, {-76.f, -50.f}, {-24.f, -50.f}, {0.f, -50.f}});

    // Two triangles, and so six indices, for each of the five quads.
    EXPECT_EQ(vh.currentIndexCount(), 5 * 6);
    for (const UIVertex& v : vh.vertices()) {
        EXPECT_EQ(v.position.z, 0.f);
        EXPECT_EQ(v.color, Platform::ToColor32(line.color));
    }
}

TEST_F(SGLineRendererTest, PolylineOfNPointsHasTwoNPlusOneQuads) {
    Place({200.f, 100.f}, {0.f, 0.f});
    for (std::size_t n : {2u, 3u, 4u, 7u}) {
        SCOPED_TRACE(n);
        line.Points.clear();
        for (std::size_t i = 0; i < n; ++i) line.Points.push_back({100.f * static_cast<float>(i), i % 2 ? 80.f : 0.f});
        // The call also fills vh, which the two counts below read. Two cap points make n + 2
        // working points, joined by n + 1 segments with n joints between them: 2n + 1 quads, or 15
        // for 7 points.
        const std::vector<glm::vec2> points = WorkingPoints();
        EXPECT_EQ(vh.currentVertCount(), static_cast<int>(4 * (2 * n + 1)));
        EXPECT_EQ(vh.currentIndexCount(), static_cast<int>(6 * (2 * n + 1)));
        ASSERT_EQ(points.size(), n + 2);
        // The first cap point comes before the interior points, so given point i is found at i +
        // 1. With two points there is no interior and the loop does not run.
        for (std::size_t i = 1; i + 1 < n; ++i) ExpectNear(points[i + 1], line.Points[i], "interior point", i);
    }
}

TEST_F(SGLineRendererTest, TextureHalvesCoverTheCapsAndItsCentreEverythingBetween) {
    line.Points = {{0.f, 0.f}, {100.f, 0.f}, {200.f, 50.f}, {300.f, 0.f}};
    // Corners run from v = 0 to v = 1 across the line. Just the caps have a width in u; in between
    // u stays at 0.5, so the texture's middle is stretched along the line and does not repeat.
    const Quad first{{{0.f, 0.f}, {0.f, 1.f}, {0.5f, 1.f}, {0.5f, 0.f}}};
    const Quad centre{{{0.5f, 0.f}, {0.5f, 1.f}, {0.5f, 1.f}, {0.5f, 0.f}}};
    const Quad last{{{0.5f, 0.f}, {0.5f, 1.f}, {1.f, 1.f}, {1.f, 0.f}}};

    const std::vector<Quad> uvs = Quads(true);
    ASSERT_EQ(uvs.size(), 9u);
    for (std::size_t q = 0; q < uvs.size(); ++q) {
        const Quad& expected = q == 0 ? first : (q == uvs.size() - 1 ? last : centre);
        EXPECT_EQ(uvs[q], expected) << "quad " << q;
    }
}

TEST_F(SGLineRendererTest, TheTextureIsMadeAtTheSizeOfTheCapsWhateverTheRect) {
    // Each cap shows half the texture over its 24 units and the thickness,
    // so the texture is 48 by the thickness; a trail's rect is unrelated.
    line.LineThickness = 12.f;
    line.Points = {{0.f, 0.f}, {500.f, 0.f}, {900.f, 300.f}};
    for (glm::vec2 rect : {glm::vec2(0.f), glm::vec2(1000.f, 500.f)}) {
        Place(rect, {0.5f, 0.5f});
        Build();
        EXPECT_NEAR(line.textureSize().x, 48.f, 1e-3f);
        EXPECT_EQ(line.textureSize().y, 12.f);
    }
    // Without a cap (the first two points meet) it falls back to the rect.
    line.Points = {{0.f, 0.f}, {0.f, 0.f}, {900.f, 300.f}};
    Build();
    // This is the rect left by the last pass of the loop above.
    EXPECT_EQ(line.textureSize(), glm::vec2(1000.f, 500.f));
}

TEST_F(SGLineRendererTest, TooFewPointsBecomeOriginToOneOne) {
    Place({200.f, 100.f}, {0.f, 0.f});
    // The 24 units of a cap split evenly over x and y on the diagonal, about 16.97 each. On a line
    // from 0 to 1 the second cap therefore begins at 1 - 16.97 = -15.97, behind the first point.
    const float cap = 24.f / std::sqrt(2.f);
    const std::vector<std::vector<glm::vec2>> inputs = {{}, {{5.f, 5.f}}};
    for (const std::vector<glm::vec2>& input : inputs) {
        SCOPED_TRACE(input.size());
        line.Points = input;
        // The caps overshoot a line shorter than themselves.
        ExpectWorkingPoints({{0.f, 0.f}, {cap, cap}, {1.f - cap, 1.f - cap}, {1.f, 1.f}});
        // The replacement is written back to Points, not just used for drawing.
        EXPECT_EQ(line.Points, (std::vector<glm::vec2>{{0.f, 0.f}, {1.f, 1.f}}));
    }
}

TEST_F(SGLineRendererTest, ThicknessLiesAcrossTheSegmentWhateverItsDirection) {
    struct Case {
        glm::vec2 to;
        glm::vec2 lowEdge;  // where the v = 0 corner sits relative to the point
    };
    // The v = 0 edge is the direction turned a quarter clockwise, times half the thickness. For
    // (180, 240) the unit direction is (0.6, 0.8), which turns to (0.8, -0.6) and times 3 gives
    // (2.4, -1.8).
    const Case cases[] = {
        {{300.f, 0.f}, {0.f, -3.f}},  {{0.f, 300.f}, {3.f, 0.f}},      {{-300.f, 0.f}, {0.f, 3.f}},
        {{0.f, -300.f}, {-3.f, 0.f}}, {{180.f, 240.f}, {2.4f, -1.8f}},
    };
    Place({200.f, 100.f}, {0.f, 0.f});
    line.LineThickness = 6.f;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.to.x << ',' << c.to.y);
        line.Points = {{0.f, 0.f}, c.to};
        // With two points, quad 0 is the first cap, 1 a joint and 2 the body between the caps, so
        // its ends lie 24 units in from the given points.
        const Quad middle = Quads()[2];
        const glm::vec2 p = glm::normalize(c.to) * 24.f, q = c.to - glm::normalize(c.to) * 24.f;
        ExpectNear(middle[0], p + c.lowEdge, "corner", 0);
        ExpectNear(middle[1], p - c.lowEdge, "corner", 1);
        ExpectNear(middle[2], q - c.lowEdge, "corner", 2);
        ExpectNear(middle[3], q + c.lowEdge, "corner", 3);
    }
}

TEST_F(SGLineRendererTest, EndPointsCloserThanTheThresholdHaveNoCap) {
    struct Case {
        const char* name;
        std::vector<glm::vec2> points;
        std::vector<glm::vec2> working;
    };
    // The limit lies between 0.000009 and 0.000011. Below it the cap point falls onto its
    // neighbour, so the number of working points stays at n + 2. Just above it the cap has its
    // full 24 units however short the first or last piece is, which is why one case reaches back
    // to -24.
    const Case cases[] = {
        {"close start",
         {{0.f, 0.f}, {0.000009f, 0.f}, {100.f, 0.f}},
         {{0.f, 0.f}, {0.f, 0.f}, {0.f, 0.f}, {76.f, 0.f}, {100.f, 0.f}}},
        {"start just apart",
         {{0.f, 0.f}, {0.000011f, 0.f}, {100.f, 0.f}},
         {{0.f, 0.f}, {24.f, 0.f}, {0.f, 0.f}, {76.f, 0.f}, {100.f, 0.f}}},
        {"close end",
         {{100.f, 0.f}, {0.f, 0.f}, {0.f, 0.000009f}},
         {{100.f, 0.f}, {76.f, 0.f}, {0.f, 0.f}, {0.f, 0.f}, {0.f, 0.f}}},
        {"end just apart",
         {{100.f, 0.f}, {0.f, 0.f}, {0.f, 0.000011f}},
         {{100.f, 0.f}, {76.f, 0.f}, {0.f, 0.f}, {0.f, -24.f}, {0.f, 0.f}}},
    };
    Place({200.f, 100.f}, {0.f, 0.f});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        line.Points = c.points;
        ExpectWorkingPoints(c.working);
        // Normalizing a zero-length direction would divide by zero and spread NaN into the
        // vertices.
        for (const UIVertex& v : vh.vertices()) ASSERT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y));
    }
}

TEST_F(SGLineRendererTest, PointsAreScaledAndOffsetByPivotMarginsAndRelativeSize) {
    struct Case {
        const char* name;
        bool relative;
        bool useMargins;
        glm::vec2 margin;
        glm::vec2 pivot;
        std::vector<glm::vec2> points;
        std::vector<glm::vec2> working;
    };
    // Caps are added before scaling, so they scale with the points. Relative size multiplies by
    // the rect: a cap of 24 becomes 24 * 200 = 4800, and the one before the end lands at (1 - 24)
    // * 200 = -4600. Margins are taken off the scale and half of them added to the offset: x = 60
    // with margin 0.5 gives 60 * 0.5 + 0.25 = 30.25. With both, y = 1 gives 1 * (100 - 10) - 50 +
    // 5 = 45.
    const Case cases[] = {
        {"pivot offset only",
         false,
         false,
         {0.f, 0.f},
         {0.25f, 0.75f},
         {{0.f, 0.f}, {0.f, 48.f}},
         {{-50.f, -75.f}, {-50.f, -51.f}, {-50.f, -51.f}, {-50.f, -27.f}}},
        {"margin field unused while off",
         false,
         false,
         {0.5f, 0.25f},
         {0.f, 0.f},
         {{0.f, 0.f}, {100.f, 0.f}},
         {{0.f, 0.f}, {24.f, 0.f}, {76.f, 0.f}, {100.f, 0.f}}},
        {"margins scale by one minus margin",
         false,
         true,
         {0.5f, 0.25f},
         {0.f, 0.f},
         {{0.f, 0.f}, {60.f, 80.f}},
         {{0.25f, 0.125f}, {7.45f, 14.525f}, {23.05f, 45.725f}, {30.25f, 60.125f}}},
        {"relative size scales the caps too",
         true,
         false,
         {0.f, 0.f},
         {0.f, 0.f},
         {{0.f, 0.f}, {0.5f, 0.f}, {1.f, 0.f}},
         {{0.f, 0.f}, {4800.f, 0.f}, {100.f, 0.f}, {-4600.f, 0.f}, {200.f, 0.f}}},
        {"relative size with margins",
         true,
         true,
         {20.f, 10.f},
         {0.5f, 0.5f},
         {{0.f, 0.f}, {0.f, 1.f}},
         {{-90.f, -45.f}, {-90.f, 2115.f}, {-90.f, -2115.f}, {-90.f, 45.f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Place({200.f, 100.f}, c.pivot);
        line.relativeSize = c.relative;
        line.UseMargins = c.useMargins;
        line.Margin = c.margin;
        line.Points = c.points;
        ExpectWorkingPoints(c.working);
    }
}

TEST_F(SGLineRendererTest, SettingTheSameTextureOrUvRectDoesNotRebuild) {
    line.Points = {{0.f, 0.f}, {100.f, 0.f}};
    EXPECT_EQ(line.mainTexture(), "");
    // Building the mesh clears the dirty flags, so whatever is set afterwards comes from the
    // setters under test.
    line.Mesh();

    line.SetTexture("");
    line.SetUvRect({0.f, 0.f, 1.f, 1.f});
    EXPECT_FALSE(line.verticesDirty());
    EXPECT_FALSE(line.materialDirty());

    line.SetTexture("trail");
    EXPECT_EQ(line.mainTexture(), "trail");
    EXPECT_TRUE(line.verticesDirty());
    EXPECT_TRUE(line.materialDirty());
    line.Mesh();
    line.SetTexture("trail");
    EXPECT_FALSE(line.verticesDirty());
    EXPECT_FALSE(line.materialDirty());

    const std::vector<Quad> before = Quads(true);
    line.SetUvRect({0.f, 0.f, 0.5f, 1.f});
    EXPECT_EQ(line.uvRect(), (SGLineRenderer::Rect{0.f, 0.f, 0.5f, 1.f}));
    // A new rect marks the vertices alone, while a new texture marks the material as well.
    EXPECT_TRUE(line.verticesDirty());
    EXPECT_FALSE(line.materialDirty());
    EXPECT_EQ(Quads(true), before);  // kept, not drawn with
    line.Mesh();
    line.SetUvRect({0.f, 0.f, 0.5f, 1.f});
    EXPECT_FALSE(line.verticesDirty());
}

TEST_F(SGLineRendererTest, RotatePointAroundPivotTurnsAsTheSceneGraphDoes) {
    struct Case {
        glm::vec3 point, pivot, angles, expected;
    };
    // The offset from the pivot is turned and the pivot added back: (1, 0) turned by 90 degrees is
    // (0, 1), which gives (1, 2). A point on the pivot does not move.
    const Case cases[] = {
        {{2.f, 1.f, 0.f}, {1.f, 1.f, 0.f}, {0.f, 0.f, 90.f}, {1.f, 2.f, 0.f}},
        {{2.f, 1.f, 0.f}, {1.f, 1.f, 0.f}, {0.f, 0.f, -90.f}, {1.f, 0.f, 0.f}},
        {{2.f, 1.f, 0.f}, {1.f, 1.f, 0.f}, {0.f, 0.f, 180.f}, {0.f, 1.f, 0.f}},
        {{5.f, 5.f, 0.f}, {5.f, 5.f, 0.f}, {0.f, 0.f, 33.f}, {5.f, 5.f, 0.f}},
    };
    for (const Case& c : cases) {
        const glm::vec3 r = SGLineRenderer::RotatePointAroundPivot(c.point, c.pivot, c.angles);
        EXPECT_NEAR(glm::distance(r, c.expected), 0.f, 1e-5f) << c.angles.z;
    }

    Platform::Transform& turned = world.CreateObject("turned").transform();
    // The last set of angles turns about three axes at once, so a different order of rotation
    // would show up.
    for (const glm::vec3 angles : {glm::vec3(30.f, 0.f, 0.f), glm::vec3(0.f, 45.f, 0.f), glm::vec3(10.f, 20.f, 30.f)}) {
        turned.SetLocalEulerAngles(angles);
        const glm::vec3 point{3.f, -2.f, 1.f}, pivot{1.f, 1.f, 1.f};
        // Subtracting the transformed origin removes the object's own position and leaves the
        // rotation to compare.
        const glm::vec3 expected = turned.TransformPoint(point - pivot) - turned.TransformPoint({}) + pivot;
        EXPECT_NEAR(glm::distance(SGLineRenderer::RotatePointAroundPivot(point, pivot, angles), expected), 0.f, 1e-4f);
    }
}

}  // namespace
