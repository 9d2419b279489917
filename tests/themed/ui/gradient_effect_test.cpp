#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/scene/world.h"
#include "themed/ui/gradient_effect.h"
#include "themed/ui/ui_collider.h"

using namespace Corvala::Slot;
using Platform::UIVertex;
using Mode = GradientEffect::GradientMode;
using Dir = GradientEffect::GradientDir;
using Rgba = std::array<int, 4>;

namespace {

// A graphic that builds exactly the triangle list it is given.
struct StreamGraphic : Platform::Graphic {
    std::vector<UIVertex> stream;

protected:
    void OnPopulateMesh(Platform::VertexHelper& vh) override { vh.AddUIVertexTriangleStream(stream); }
};

UIVertex At(float x, float y, Rgba c = {255, 255, 255, 255}) {
    UIVertex v;
    v.position = {x, y, 0.f};
    v.color = glm::u8vec4(c[0], c[1], c[2], c[3]);
    v.uv0 = {x / 100.f, y / 100.f};
    return v;
}

std::vector<Rgba> Colours(const std::vector<UIVertex>& vertices) {
    std::vector<Rgba> out;
    for (const UIVertex& v : vertices) out.push_back({v.color.r, v.color.g, v.color.b, v.color.a});
    return out;
}

constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kGrey{128, 128, 128, 255};
constexpr Rgba kRed{255, 0, 0, 255};

class GradientEffectTest : public ::testing::Test {
protected:
    Platform::World world;
    Platform::SceneObject& object = world.CreateObject("label");
    StreamGraphic& graphic = *object.AddComponent<StreamGraphic>();
    GradientEffect& effect = *object.AddComponent<GradientEffect>();
};

TEST_F(GradientEffectTest, GlobalVerticalRunsFromBlackAtTheLastVertexToUnchangedAtTheFirst) {
    graphic.stream = {At(0.f, 100.f), At(30.f, 50.f), At(60.f, 0.f)};
    const Platform::VertexHelper& mesh = graphic.Mesh();

    EXPECT_EQ(Colours(mesh.vertices()), (std::vector<Rgba>{kWhite, kGrey, kBlack}));
    ASSERT_EQ(mesh.currentIndexCount(), 3);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(mesh.vertices()[i].position, graphic.stream[i].position);
        EXPECT_EQ(mesh.vertices()[i].uv0, graphic.stream[i].uv0);
    }
}

TEST_F(GradientEffectTest, GlobalModeReadsTheAxisOfItsDirectionAndClampsBeyondTheEnds) {
    struct Case {
        Dir dir;
        std::vector<UIVertex> vertices;
    };
    // The other coordinate runs the opposite way, so reading the wrong axis shows.
    const Case cases[] = {
        {Dir::Vertical, {At(0.f, 100.f), At(10.f, 150.f), At(50.f, 50.f), At(90.f, -50.f), At(100.f, 0.f)}},
        {Dir::Horizontal, {At(100.f, 0.f), At(150.f, 10.f), At(50.f, 50.f), At(-50.f, 90.f), At(0.f, 100.f)}},
        {Dir::DiagonalLeftToRight, {At(0.f, 100.f), At(10.f, 150.f), At(50.f, 50.f), At(90.f, -50.f), At(100.f, 0.f)}},
        {Dir::DiagonalRightToLeft, {At(0.f, 100.f), At(10.f, 150.f), At(50.f, 50.f), At(90.f, -50.f), At(100.f, 0.f)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.dir));
        effect.gradientDir = c.dir;
        std::vector<UIVertex> vertices = c.vertices;
        effect.ModifyVertices(vertices);
        EXPECT_EQ(Colours(vertices), (std::vector<Rgba>{kWhite, kWhite, kGrey, kBlack, kBlack}));
        EXPECT_EQ(effect.gradientDir, c.dir == Dir::Horizontal ? Dir::Horizontal : Dir::Vertical);
    }
}

TEST_F(GradientEffectTest, TintMultipliesTheVertexColour) {
    graphic.color = {1.f, 0.5f, 0.f, 0.5f};
    const Rgba own{255, 128, 0, 128};
    effect.vertex1 = {1.f, 1.f, 1.f, 1.f};
    effect.vertex2 = {0.f, 1.f, 1.f, 0.f};
    std::vector<UIVertex> vertices = {At(0.f, 100.f, own), At(0.f, 50.f, own), At(0.f, 0.f, own)};
    effect.ModifyVertices(vertices);
    EXPECT_EQ(Colours(vertices), (std::vector<Rgba>{own, {128, 128, 0, 64}, {0, 128, 0, 0}}));
}

TEST_F(GradientEffectTest, FlatGlobalSpanGivesEveryVertexTheFirstColour) {
    effect.vertex1 = {1.f, 0.f, 0.f, 1.f};
    graphic.stream = {At(0.f, 20.f), At(50.f, 80.f), At(100.f, 20.f)};
    EXPECT_EQ(Colours(graphic.Mesh().vertices()), (std::vector<Rgba>(3, kRed)));
}

TEST_F(GradientEffectTest, VerticesOfAnotherColourKeepItUnlessOverwriting) {
    struct Case {
        Mode mode;
        bool overwrite;
        std::vector<Rgba> expected;
    };
    // Vertical gradient over a quad list whose third vertex was recoloured red.
    const Case cases[] = {
        {Mode::Global, false, {kWhite, kGrey, kRed, kBlack}},
        {Mode::Global, true, {kWhite, kGrey, {128, 0, 0, 255}, kBlack}},
        {Mode::Local, false, {kWhite, kWhite, kRed, kBlack}},
        {Mode::Local, true, {kWhite, kWhite, kBlack, kBlack}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << " overwrite " << c.overwrite);
        effect.gradientMode = c.mode;
        effect.overwriteAllColor = c.overwrite;
        std::vector<UIVertex> vertices = {At(0.f, 100.f), At(0.f, 50.f), At(0.f, 50.f, kRed), At(0.f, 0.f)};
        effect.ModifyVertices(vertices);
        EXPECT_EQ(Colours(vertices), c.expected);
    }
}

TEST_F(GradientEffectTest, LocalModeColoursEachQuadCornerByDirection) {
    effect.gradientMode = Mode::Local;
    effect.vertex1 = {1.f, 0.f, 0.f, 1.f};
    effect.vertex2 = {0.f, 0.f, 1.f, 1.f};
    const Rgba one = kRed, two{0, 0, 255, 255}, mid{128, 0, 128, 255};
    struct Case {
        Dir dir;
        std::array<Rgba, 4> corners;
    };
    const Case cases[] = {
        {Dir::Vertical, {one, one, two, two}},
        {Dir::Horizontal, {one, two, two, one}},
        {Dir::DiagonalLeftToRight, {one, mid, two, mid}},
        {Dir::DiagonalRightToLeft, {mid, one, mid, two}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.dir));
        effect.gradientDir = c.dir;
        std::vector<UIVertex> vertices;
        for (int i = 0; i < 10; ++i) vertices.push_back(At(7.f * static_cast<float>(i), 0.f));
        effect.ModifyVertices(vertices);
        std::vector<Rgba> expected;
        for (int i = 0; i < 10; ++i) expected.push_back(c.corners[static_cast<std::size_t>(i % 4)]);
        EXPECT_EQ(Colours(vertices), expected);
        EXPECT_EQ(effect.gradientDir, c.dir);
    }
}

TEST_F(GradientEffectTest, LocalModeCountsColoursWithinTheToleranceAsTheGraphics) {
    graphic.color = {0.5f, 0.5f, 0.5f, 1.f};
    effect.gradientMode = Mode::Local;
    effect.vertex1 = {0.f, 0.f, 0.f, 1.f};
    // 127 and 128 lie within 0.003 of 0.5; 126 and 129 do not.
    std::vector<UIVertex> vertices = {At(0.f, 0.f, {127, 127, 127, 255}), At(0.f, 0.f, {128, 128, 128, 255}),
                                      At(0.f, 0.f, {128, 129, 128, 255}), At(0.f, 0.f, {128, 128, 126, 255})};
    effect.ModifyVertices(vertices);
    EXPECT_EQ(Colours(vertices), (std::vector<Rgba>{kBlack, kBlack, {128, 129, 128, 255}, {128, 128, 126, 255}}));
}

TEST_F(GradientEffectTest, CompareCarefullyAllowsLessThanTheToleranceOnEveryChannel) {
    const glm::vec4 base{0.2f, 0.4f, 0.6f, 0.8f};
    for (int channel = 0; channel < 4; ++channel) {
        SCOPED_TRACE(channel);
        glm::vec4 near = base, far = base;
        near[channel] -= 0.0029f;
        far[channel] += 0.0031f;
        EXPECT_TRUE(GradientEffect::CompareCarefully(base, near));
        EXPECT_FALSE(GradientEffect::CompareCarefully(base, far));
        EXPECT_FALSE(GradientEffect::CompareCarefully(far, base));
    }
}

TEST_F(GradientEffectTest, BlackStaysBlackWhateverTheGradient) {
    graphic.color = {0.f, 0.f, 0.f, 1.f};
    effect.vertex2 = {0.3f, 0.6f, 0.9f, 1.f};
    for (Mode mode : {Mode::Global, Mode::Local}) {
        for (Dir dir : {Dir::Vertical, Dir::Horizontal, Dir::DiagonalLeftToRight, Dir::DiagonalRightToLeft}) {
            effect.gradientMode = mode;
            effect.gradientDir = dir;
            std::vector<UIVertex> vertices = {At(0.f, 100.f, kBlack), At(50.f, 50.f, kBlack), At(100.f, 0.f, kBlack),
                                              At(30.f, 70.f, kBlack)};
            effect.ModifyVertices(vertices);
            EXPECT_EQ(Colours(vertices), (std::vector<Rgba>(4, kBlack)))
                << "mode " << static_cast<int>(mode) << " dir " << static_cast<int>(dir);
        }
    }
}

TEST_F(GradientEffectTest, DisabledEffectLeavesTheMeshAlone) {
    graphic.stream = {At(0.f, 100.f), At(30.f, 50.f), At(60.f, 0.f)};
    effect.SetEnabled(false);
    EXPECT_EQ(Colours(graphic.Mesh().vertices()), (std::vector<Rgba>(3, kWhite)));
    std::vector<UIVertex> vertices = graphic.stream;
    effect.ModifyVertices(vertices);
    EXPECT_EQ(Colours(vertices), (std::vector<Rgba>(3, kWhite)));
}

TEST(GradientEffect, FindsTheGraphicAddedAfterIt) {
    Platform::World world;
    Platform::SceneObject& object = world.CreateObject("label");
    GradientEffect& effect = *object.AddComponent<GradientEffect>();
    std::vector<UIVertex> vertices = {At(0.f, 100.f), At(0.f, 50.f), At(0.f, 0.f)};
    effect.ModifyVertices(vertices);
    EXPECT_EQ(Colours(vertices), (std::vector<Rgba>(3, kWhite)));  // no graphic: nothing has its colour

    StreamGraphic& graphic = *object.AddComponent<StreamGraphic>();
    graphic.stream = vertices;
    EXPECT_EQ(Colours(graphic.Mesh().vertices()), (std::vector<Rgba>{kWhite, kGrey, kBlack}));
}

TEST(GradientEffect, CopyComparesWithItsOwnGraphic) {
    Platform::World world;
    Platform::SceneObject& original = world.CreateObject("label");
    StreamGraphic& graphic = *original.AddComponent<StreamGraphic>();
    original.AddComponent<GradientEffect>();
    graphic.stream = {At(0.f, 100.f), At(0.f, 50.f), At(0.f, 0.f)};
    graphic.Mesh();  // the original's effect has found its graphic

    StreamGraphic& copy = *world.Instantiate(original).GetComponent<StreamGraphic>();
    copy.color = {1.f, 0.f, 0.f, 1.f};
    copy.stream = {At(0.f, 100.f, kRed), At(0.f, 50.f, kRed), At(0.f, 0.f, kRed)};
    EXPECT_EQ(Colours(copy.Mesh().vertices()), (std::vector<Rgba>{kRed, {128, 0, 0, 255}, kBlack}));
}

TEST(UICollider, DrawsNothingButTakesInput) {
    Platform::World world;
    Platform::SceneObject& button = world.CreateObject("button area");
    button.transform().SetRectSize({300.f, 120.f});
    UICollider& collider = *button.AddComponent<UICollider>();
    const Platform::VertexHelper& mesh = collider.Mesh();
    EXPECT_EQ(mesh.currentVertCount(), 0);
    EXPECT_EQ(mesh.currentIndexCount(), 0);
    EXPECT_TRUE(collider.raycastTarget);
}

}  // namespace
