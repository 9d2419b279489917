/*
 * Shakes a world's main camera and checks how far it strays and where it ends up. The fixture puts
 * the camera at `rest`, a test starts a shake, and Run steps the tween manager frame by frame,
 * measuring the offset. The seconds given to Run decide whether a check falls mid-shake or after
 * the end, so they must change together with the shake's duration.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/core/random.h"
#include "platform/render3d/camera.h"
#include "platform/render3d/camera_shake.h"
#include "platform/scene/world.h"
#include "platform/tween/tween_manager.h"

namespace Platform {
namespace {

class CameraShakeTest : public ::testing::Test {
protected:
    CameraShakeTest() {
        camera.transform().SetPosition(rest);
        camera.AddComponent<Camera>();
    }
    // Frames of 1/60 s for `seconds`; the largest distance from rest on the way, per axis.
    glm::vec3 Run(float seconds) {
        glm::vec3 widest(0.f);
        // Rounded, not cut: a product such as 0.2 * 60 may land just under a whole number in
        // floats, and truncation would then lose a frame.
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 60.f)); ++i) {
            tweens.Update(1.f / 60.f, 1.f / 60.f);
            widest = glm::max(widest, glm::abs(camera.transform().position() - rest));
        }
        return widest;
    }

    Random random{11};
    TweenManager tweens{random};
    World world;
    SceneObject& camera = world.CreateObject("Main Camera");
    const glm::vec3 rest{1.f, 2.f, -25.f};
};

TEST_F(CameraShakeTest, TheMainCameraMovesDuringTheShakeAndEndsExactlyAtRest) {
    const Tween shake = ShakeMainCamera(world);  // 1.2 s, strength 6, vibrato 12, randomness 90, fading out
    ASSERT_TRUE(shake);
    EXPECT_FLOAT_EQ(shake.Duration(), 1.2f);
    const glm::vec3 widest = Run(1.f);
    EXPECT_GT(std::max({widest.x, widest.y, widest.z}), 1.f);
    EXPECT_LE(std::max({widest.x, widest.y, widest.z}), 6.f + 1e-3f);
    // Still mid-shake, 1.0 s into 1.2; the next 30 frames reach 1.5 s, past the end.
    EXPECT_NE(camera.transform().position(), rest);
    Run(0.5f);
    EXPECT_FALSE(shake.IsActive());
    EXPECT_EQ(camera.transform().position(), rest);
}

// Reduced motion: the shake keeps its time, so what waits for it still waits, and moves nothing.
TEST_F(CameraShakeTest, WithMotionReducedTheShakeTakesItsTimeAndStaysStill) {
    tweens.motion.reduced = true;
    const Tween shake = ShakeMainCamera(world);
    ASSERT_TRUE(shake);
    EXPECT_FLOAT_EQ(shake.Duration(), 1.2f);
    EXPECT_EQ(Run(1.f), glm::vec3(0.f));
    Run(0.5f);
    EXPECT_FALSE(shake.IsActive());
    EXPECT_EQ(camera.transform().position(), rest);
}

TEST_F(CameraShakeTest, AShakeStartedDuringAnotherStillEndsAtRest) {
    ShakeMainCamera(world, {0.5f, 2.f, 10, 90.f, false});
    Run(0.2f);
    ASSERT_NE(camera.transform().position(), rest);
    // Starts 12 frames in, with the camera off `rest`: a shake that took the current position as
    // its place to return to would leave it displaced.
    const Tween second = ShakeMainCamera(world, {0.5f, 2.f, 10, 90.f, false});
    EXPECT_EQ(camera.GetComponents<CameraShake>().size(), 1u);
    Run(1.f);
    EXPECT_FALSE(second.IsActive());
    EXPECT_EQ(camera.transform().position(), rest);
}

TEST_F(CameraShakeTest, StopPutsTheObjectBackAtOnceAndNoCameraMeansNoShake) {
    CameraShake& shake = *camera.AddComponent<CameraShake>();
    shake.Shake({1.f, 3.f, 10, 90.f, true});
    Run(0.3f);
    ASSERT_TRUE(shake.IsShaking());
    // No frame runs before the checks, so Stop itself has to restore the position, 0.3 s into a 1
    // s shake.
    shake.Stop();
    EXPECT_FALSE(shake.IsShaking());
    EXPECT_EQ(camera.transform().position(), rest);

    World empty;
    EXPECT_FALSE(ShakeMainCamera(empty));
}

}  // namespace
}  // namespace Platform
