/*
 * Checks how GradientEffect recolours a graphic's vertices and how UICollider takes input without
 * drawing. The gradient tests use two routes: they hand a vertex list straight to ModifyVertices,
 * which changes it in place, or ask the graphic for its Mesh(), which passes through the effects
 * on the same object. Global mode blends along the extent of the whole list, while Local mode
 * colours each quad by its own corners. In both, the gradient multiplies the existing colour, and
 * unless overwriting is on it touches only vertices whose colour matches the graphic's. The
 * collider tests check an empty mesh and then a full click through the runtime.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <array>
#include <vector>

#include <glm/common.hpp>

#include "platform/runtime/runtime.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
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
    // Filled before the graphic's first Mesh() call, as assigning to it does not mark the mesh for
    // rebuilding.
    std::vector<UIVertex> stream;

protected:
    void OnPopulateMesh(Platform::VertexHelper& vh) override { vh.AddUIVertexTriangleStream(stream); }
};

// The uv follows from the position, so vertices at different places carry different uvs and a
// mix-up between them would show.
UIVertex At(float x, float y, Rgba c = {255, 255, 255, 255}) {
    UIVertex v;
    v.position = {x, y, 0.f};
    v.color = glm::u8vec4(c[0], c[1], c[2], c[3]);
    v.uv0 = {x / 100.f, y / 100.f};
    return v;
}

// Widens the byte channels to int so that a failed comparison prints numbers, and lets whole lists
// be compared at once.
std::vector<Rgba> Colours(const std::vector<UIVertex>& vertices) {
    std::vector<Rgba> out;
    for (const UIVertex& v : vertices) out.push_back({v.color.r, v.color.g, v.color.b, v.color.a});
    return out;
}

constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kBlack{0, 0, 0, 255};
// Half of 255 is 127.5, which rounds up to 128.
constexpr Rgba kGrey{128, 128, 128, 255};
constexpr Rgba kRed{255, 0, 0, 255};

// Members are built in declaration order, so the world exists before its object, and the graphic
// is in place before the effect. The tests rely on the defaults: a white graphic, Global mode,
// Vertical direction, vertex1 white and vertex2 black.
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
        // Only the colour may change; position and uv must come through exactly.
        EXPECT_EQ(mesh.vertices()[i].position, graphic.stream[i].position);
        EXPECT_EQ(mesh.vertices()[i].uv0, graphic.stream[i].uv0);
    }
}

// The coordinates span 200 units from -50 to 150. Going down the list the fractions towards
// vertex1 are 0.5, 1, 0.75, 0 and 0.25, which times 255 round to 128, 255, 191, 0 and 64.
// Horizontal gives the same row because its fractions are measured from the right end: x = 0 gives
// (150 - 0) / 200 = 0.75.
TEST_F(GradientEffectTest, GlobalModeRunsBetweenTheExtremesOfItsAxisInAnyOrder) {
    struct Case {
        Dir dir;
        std::vector<UIVertex> vertices;
    };
    // The extremes lie inside the list, and the other coordinate runs the
    // opposite way, so reading the list's ends or the wrong axis shows.
    const std::vector<UIVertex> upright = {At(50.f, 50.f), At(-50.f, 150.f), At(0.f, 100.f), At(150.f, -50.f),
                                           At(100.f, 0.f)};
    const Case cases[] = {
        {Dir::Vertical, upright},
        {Dir::Horizontal, {At(50.f, 50.f), At(-50.f, 150.f), At(0.f, 100.f), At(150.f, -50.f), At(100.f, 0.f)}},
        {Dir::DiagonalLeftToRight, upright},
        {Dir::DiagonalRightToLeft, upright},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.dir));
        effect.gradientDir = c.dir;
        // Works on a copy, because ModifyVertices writes into the list it is given.
        std::vector<UIVertex> vertices = c.vertices;
        effect.ModifyVertices(vertices);
        // vertex1 (white) at the top, or at the left.
        EXPECT_EQ(Colours(vertices),
                  (std::vector<Rgba>{kGrey, kWhite, {191, 191, 191, 255}, kBlack, {64, 64, 64, 255}}));
        // A Global pass writes Vertical back into the field when it was set to a diagonal, so the
        // direction has to be set again for each case.
        EXPECT_EQ(effect.gradientDir, c.dir == Dir::Horizontal ? Dir::Horizontal : Dir::Vertical);
    }
}

TEST_F(GradientEffectTest, TintMultipliesTheVertexColour) {
    graphic.color = {1.f, 0.5f, 0.f, 0.5f};
    // The graphic's colour as bytes, 0.5 becoming 128. The vertices must carry it, or the effect
    // would leave them alone.
    const Rgba own{255, 128, 0, 128};
    effect.vertex1 = {1.f, 1.f, 1.f, 1.f};
    effect.vertex2 = {0.f, 1.f, 1.f, 0.f};
    std::vector<UIVertex> vertices = {At(0.f, 100.f, own), At(0.f, 50.f, own), At(0.f, 0.f, own)};
    effect.ModifyVertices(vertices);
    // Halfway the tint is (0.5, 1, 1, 0.5): red 255 becomes 128, green stays 128 and alpha 128
    // becomes 64. Blue stays 0 however strong the tint, as the two are multiplied.
    EXPECT_EQ(Colours(vertices), (std::vector<Rgba>{own, {128, 128, 0, 64}, {0, 128, 0, 0}}));
}

// With every y at 20 the span is zero and a fraction along it would mean dividing by zero; all the
// vertices take vertex1 instead.
TEST_F(GradientEffectTest, FlatGlobalSpanGivesEveryVertexTheFirstColour) {
    effect.vertex1 = {1.f, 0.f, 0.f, 1.f};
    graphic.stream = {At(0.f, 20.f), At(50.f, 20.f), At(100.f, 20.f)};
    EXPECT_EQ(Colours(graphic.Mesh().vertices()), (std::vector<Rgba>(3, kRed)));
}

// In Global mode the red vertex at y = 25 lies a quarter of the way up, so overwriting scales its
// red to 255 * 0.25, rounded to 64. Local mode does not blend here: the vertices at 100 and 50
// take vertex1 whole, those at 25 and 0 take vertex2. The skipped vertex does not disturb its
// neighbours' colours in either mode.
TEST_F(GradientEffectTest, VerticesOfAnotherColourKeepItUnlessOverwriting) {
    struct Case {
        Mode mode;
        bool overwrite;
        std::vector<Rgba> expected;
    };
    // Vertical gradient over a quad list whose third vertex was recoloured red.
    const Case cases[] = {
        {Mode::Global, false, {kWhite, kGrey, kRed, kBlack}},
        {Mode::Global, true, {kWhite, kGrey, {64, 0, 0, 255}, kBlack}},
        {Mode::Local, false, {kWhite, kWhite, kRed, kBlack}},
        {Mode::Local, true, {kWhite, kWhite, kBlack, kBlack}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << " overwrite " << c.overwrite);
        effect.gradientMode = c.mode;
        effect.overwriteAllColor = c.overwrite;
        std::vector<UIVertex> vertices = {At(0.f, 100.f), At(0.f, 50.f), At(0.f, 25.f, kRed), At(0.f, 0.f)};
        effect.ModifyVertices(vertices);
        EXPECT_EQ(Colours(vertices), c.expected);
    }
}

// The platform's own meshes: an image's quad and a text's, each handed to
// the effect as six entries a b c c d a, and a strip of two quads.
enum class MeshKind { Image, Text, TwoQuads };

// The quads meet at x = 0, which is the right side of one and the left side of the other.
// Colouring by the bounds of the whole mesh would give that edge one colour; colouring by quad
// gives it two.
struct TwoQuads : Platform::Graphic {
protected:
    void OnPopulateMesh(Platform::VertexHelper& vh) override {
        vh.AddRectQuad({-100.f, -50.f}, {0.f, 50.f}, Platform::ToColor32(color));
        vh.AddRectQuad({0.f, -50.f}, {100.f, 50.f}, Platform::ToColor32(color));
    }
};

Platform::Graphic& AddGraphic(Platform::SceneObject& object, MeshKind kind) {
    object.transform().SetRectSize({200.f, 100.f});
    switch (kind) {
        case MeshKind::Image:
            return *object.AddComponent<Platform::Image>();
        case MeshKind::Text: {
            auto& text = *object.AddComponent<Platform::Text>();
            text.text = "WIN";
            text.SetLayoutSize({120.f, 40.f});
            return text;
        }
        // Leaves the switch so that the return below covers this kind and ends every path with a
        // value.
        case MeshKind::TwoQuads:
            break;
    }
    return *object.AddComponent<TwoQuads>();
}

TEST(GradientEffectOnMeshes, LocalModeColoursEachVertexByItsCornerOfItsQuad) {
    const glm::vec4 one{1.f, 0.f, 0.f, 1.f}, two{0.f, 0.f, 1.f, 1.f};
    // The colour mid is the even blend of vertex1 and vertex2, which the diagonals give to the two
    // corners off their line.
    const Rgba red = kRed, blue{0, 0, 255, 255}, mid{128, 0, 128, 255};
    struct Case {
        Dir dir;
        Rgba lowerLeft, upperLeft, upperRight, lowerRight;
    };
    const Case cases[] = {
        {Dir::Vertical, blue, red, red, blue},
        {Dir::Horizontal, red, red, blue, blue},
        {Dir::DiagonalLeftToRight, mid, red, mid, blue},
        {Dir::DiagonalRightToLeft, blue, mid, red, mid},
    };
    for (MeshKind kind : {MeshKind::Image, MeshKind::Text, MeshKind::TwoQuads}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "mesh " << static_cast<int>(kind) << " dir " << static_cast<int>(c.dir));
            Platform::World world;
            Platform::SceneObject& object = world.CreateObject("graphic");
            Platform::Graphic& graphic = AddGraphic(object, kind);
            GradientEffect& effect = *object.AddComponent<GradientEffect>();
            effect.gradientMode = Mode::Local;
            effect.gradientDir = c.dir;
            effect.vertex1 = one;
            effect.vertex2 = two;
            // Asked for only after the settings are in place, so the first build already uses
            // them.
            const std::vector<UIVertex>& vertices = graphic.Mesh().vertices();
            ASSERT_EQ(vertices.size() % 6, 0u);
            for (std::size_t q = 0; q < vertices.size(); q += 6) {
                // The corners are found from the quad's own bounds rather than from the order of
                // its six entries, so the check does not depend on where the quad starts.
                glm::vec2 lo(vertices[q].position), hi = lo;
                for (std::size_t i = q; i < q + 6; ++i) {
                    lo = glm::min(lo, glm::vec2(vertices[i].position));
                    hi = glm::max(hi, glm::vec2(vertices[i].position));
                }
                // In a quad without width or height a vertex would count as being on both sides at
                // once, and its expected colour would be ambiguous.
                ASSERT_LT(lo.x, hi.x);
                ASSERT_LT(lo.y, hi.y);
                for (std::size_t i = q; i < q + 6; ++i) {
                    // Exact comparison works because lo and hi are copies of these same
                    // coordinates.
                    const bool left = vertices[i].position.x == lo.x, top = vertices[i].position.y == hi.y;
                    const Rgba expected =
                        top ? (left ? c.upperLeft : c.upperRight) : (left ? c.lowerLeft : c.lowerRight);
                    EXPECT_EQ(Colours({vertices[i]}).front(), expected) << "vertex " << i;
                }
            }
        }
    }
}

TEST(GradientEffectOnMeshes, GlobalModeRunsFromTheBottomToTheTopOfImagesAndTexts) {
    for (MeshKind kind : {MeshKind::Image, MeshKind::Text, MeshKind::TwoQuads}) {
        for (Dir dir : {Dir::Vertical, Dir::Horizontal}) {
            SCOPED_TRACE(testing::Message() << "mesh " << static_cast<int>(kind) << " dir " << static_cast<int>(dir));
            Platform::World world;
            Platform::SceneObject& object = world.CreateObject("graphic");
            Platform::Graphic& graphic = AddGraphic(object, kind);
            GradientEffect& effect = *object.AddComponent<GradientEffect>();
            effect.gradientDir = dir;
            const std::vector<UIVertex>& vertices = graphic.Mesh().vertices();
            const int axis = dir == Dir::Vertical ? 1 : 0;
            // Bounds of the whole mesh, not of one quad, so an edge inside it gets a grey in
            // between: the middle edge of the two quads at x = 0 has t = (100 - 0) / 200 = 0.5 and
            // the grey 128.
            float lo = vertices.front().position[axis], hi = lo;
            for (const UIVertex& v : vertices) lo = std::min(lo, v.position[axis]), hi = std::max(hi, v.position[axis]);
            for (const UIVertex& v : vertices) {
                // White at the top or the left end, black at the other.
                const float t = (dir == Dir::Vertical ? v.position[axis] - lo : hi - v.position[axis]) / (hi - lo);
                const int grey = static_cast<int>(std::lround(255.f * t));
                EXPECT_EQ(Colours({v}).front(), (Rgba{grey, grey, grey, 255}));
            }
        }
    }
}

// Counts black entries to see whether a new mesh was built. The six entries repeat two opposite
// corners of the quad, so its lower edge holds one repeated corner and one single one: three
// entries.
TEST(GradientEffectOnMeshes, SwitchingTheEffectRebuildsTheMesh) {
    Platform::World world;
    Platform::SceneObject& object = world.CreateObject("graphic");
    Platform::Graphic& graphic = AddGraphic(object, MeshKind::Image);
    GradientEffect& effect = *object.AddComponent<GradientEffect>();
    const auto blackVertices = [&graphic] {
        int black = 0;
        for (const UIVertex& v : graphic.Mesh().vertices()) black += v.color == glm::u8vec4(0, 0, 0, 255);
        return black;
    };
    EXPECT_EQ(blackVertices(), 3);
    effect.SetEnabled(false);
    EXPECT_EQ(blackVertices(), 0);
    effect.SetEnabled(true);
    EXPECT_EQ(blackVertices(), 3);
    // The effects stack. The first leaves the upper entries white and the lower ones black; the
    // second is black at both ends and darkens the white ones, while the black ones no longer
    // match the graphic and stay as they are.
    object.AddComponent<GradientEffect>()->vertex1 = {0.f, 0.f, 0.f, 1.f};
    EXPECT_EQ(blackVertices(), 6);
    // Settings changed by hand take effect once the effect says so.
    effect.vertex2 = {1.f, 1.f, 1.f, 1.f};
    effect.SetVerticesDirty();
    // The first effect is now white throughout, but the second still blackens all six.
    EXPECT_EQ(blackVertices(), 6);
    effect.vertex1 = effect.vertex2 = {1.f, 1.f, 1.f, 1.f};
    effect.SetVerticesDirty();
    // The last element is the effect added second. Were the first one switched off instead, the
    // count would stay at six.
    object.GetComponents<GradientEffect>().back()->SetEnabled(false);
    EXPECT_EQ(blackVertices(), 0);
}

TEST_F(GradientEffectTest, LocalModeCountsColoursWithinTheToleranceAsTheGraphics) {
    graphic.color = {0.5f, 0.5f, 0.5f, 1.f};
    effect.gradientMode = Mode::Local;
    // Black at both ends, vertex2 being black by default, so a matching vertex turns black
    // whichever corner it counts as. A single channel out of range is enough to leave a vertex
    // untouched.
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
        // The two offsets sit 0.0001 on either side of the 0.003 tolerance, far enough that float
        // rounding cannot tip the result.
        near[channel] -= 0.0029f;
        far[channel] += 0.0031f;
        EXPECT_TRUE(GradientEffect::CompareCarefully(base, near));
        EXPECT_FALSE(GradientEffect::CompareCarefully(base, far));
        // Swapping the arguments shows that the size of the difference counts, not its sign.
        EXPECT_FALSE(GradientEffect::CompareCarefully(far, base));
    }
}

// Zero times any tint is zero, and both ends have full alpha. An effect that replaced colours
// instead of multiplying them would fail here.
TEST_F(GradientEffectTest, BlackStaysBlackWhateverTheGradient) {
    graphic.color = {0.f, 0.f, 0.f, 1.f};
    effect.vertex2 = {0.3f, 0.6f, 0.9f, 1.f};
    for (Mode mode : {Mode::Global, Mode::Local}) {
        for (Dir dir : {Dir::Vertical, Dir::Horizontal, Dir::DiagonalLeftToRight, Dir::DiagonalRightToLeft}) {
            effect.gradientMode = mode;
            // Set on each pass, as a Global pass replaces a diagonal direction.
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
    // A direct call bypasses the graphic, so the effect itself has to check whether it is enabled.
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

    // The call above found no graphic. The effect must look again rather than remember that miss,
    // or this mesh would stay white.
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
    // The copy gets a colour unlike the original's. If its effect still compared with the original
    // white graphic, the red vertices would not match and would stay plain red.
    copy.color = {1.f, 0.f, 0.f, 1.f};
    copy.stream = {At(0.f, 100.f, kRed), At(0.f, 50.f, kRed), At(0.f, 0.f, kRed)};
    EXPECT_EQ(Colours(copy.Mesh().vertices()), (std::vector<Rgba>{kRed, {128, 0, 0, 255}, kBlack}));
}

TEST(UICollider, DrawsNothingButTakesInput) {
    Platform::World world;
    Platform::SceneObject& button = world.CreateObject("button area");
    // The rectangle has a real area, so the empty mesh below is not merely the result of a zero
    // size.
    button.transform().SetRectSize({300.f, 120.f});
    UICollider& collider = *button.AddComponent<UICollider>();
    const Platform::VertexHelper& mesh = collider.Mesh();
    EXPECT_EQ(mesh.currentVertCount(), 0);
    EXPECT_EQ(mesh.currentIndexCount(), 0);
    EXPECT_TRUE(collider.raycastTarget);
}

TEST(UICollider, AnOverlayAreaBlocksTheButtonBeneathIt) {
    Platform::Runtime runtime(1);
    Platform::World& world = runtime.world;
    Platform::Transform& canvas = world.CreateObject("Canvas").transform();
    // The canvas is placed at the point that is clicked later, and the button is created without
    // an offset from it.
    canvas.SetSizeDelta({1920.f, 1080.f});
    canvas.SetLocalPosition({960.f, 540.f, 0.f});
    Platform::SceneObject& play = world.CreateObject("Button Play", &canvas);
    play.transform().SetSizeDelta({300.f, 120.f});
    auto& button = *play.AddComponent<Platform::Button>();
    button.targetGraphic = play.AddComponent<Platform::Image>();
    button.targetGraphic->sprite = "ui/spin_button";
    int clicks = 0;
    button.onClick.AddListener([&clicks] { ++clicks; });
    world.CreateObject("EventSystem").AddComponent<Platform::EventSystem>();
    // Created after the button under the same canvas, which puts it in front. Its anchors run from
    // corner to corner, so it covers the button.
    Platform::SceneObject& overlay = world.CreateObject("Pay Table Blocker", &canvas);
    overlay.transform().SetAnchors({0.f, 0.f}, {1.f, 1.f});
    overlay.AddComponent<UICollider>();

    // Press and release each get a frame of their own, so that the event system handles them as
    // two separate steps.
    const auto click = [&runtime] {
        runtime.input.PointerDown({960.f, 540.f});
        runtime.RunFrame(1.0 / 60);
        runtime.input.PointerUp({960.f, 540.f});
        runtime.RunFrame(1.0 / 60);
    };
    click();
    EXPECT_EQ(clicks, 0);
    // The same click now reaches the button, which proves that the overlay stopped the first one
    // and not a wrong position or a missing listener.
    overlay.SetActive(false);
    click();
    EXPECT_EQ(clicks, 1);
}

}  // namespace
