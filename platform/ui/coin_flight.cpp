#include "platform/ui/coin_flight.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include <glm/geometric.hpp>

#include "platform/core/number_text.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/tween/tween_to.h"
#include "platform/scene/ui_rect.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/view_parts.h"

namespace Platform {

float CoinFlight::LastLanding() const { return flightTime + stagger * static_cast<float>(std::max(0, coins - 1)); }

long long CountAfterLanding(long long before, long long after, int landed, int count) {
    if (count <= 0 || landed >= count) return after;
    if (landed <= 0) return before;
    return before + (after - before) * landed / count;
}

void FlyCoins(World& world, Transform& layer, glm::vec2 from, glm::vec2 to, const CoinFlight& look,
              std::function<void(int landed, int count)> onLand) {
    const int count = std::max(0, look.coins);
    if (count == 0) {
        if (onLand) onLand(0, 0);
        return;
    }
    // Shared by the coins: the landings counted so far, and who hears of them.
    struct Flight {
        int landed = 0;
        int count = 0;
        std::function<void(int, int)> onLand;
    };
    auto flight = std::make_shared<Flight>(Flight{0, count, std::move(onLand)});
    const glm::vec2 along = to - from;
    // The curves bow towards the middle of the layer, where there is room, not off its edge.
    glm::vec2 side = glm::vec2(-along.y, along.x);
    if (glm::dot(side, WorldRect(layer).center() - (from + to) * 0.5f) < 0.f) side = -side;
    for (int i = 0; i < count; ++i) {
        SceneObject& coin = ViewParts::Place(world, "Flying Coin", layer, {0.f, 0.f}, look.size);
        Image& picture = ViewParts::AddImage(coin, look.sprite);
        picture.raycastTarget = false;
        Transform& t = coin.transform();
        const float z = t.position().z;
        t.SetPosition({from, z});
        // Each coin bows out its own way, most of them to the same side; no
        // draw of the game's random numbers, which the reels' outcomes share.
        const float spread = std::fmod(static_cast<float>(i) * 0.618034f, 1.f);
        const float bow = look.bend * (0.45f + 0.8f * spread) * (i % 4 == 3 ? -1.f : 1.f);
        const glm::vec2 control = from + along * 0.5f + side * bow;
        const float spin = i % 2 == 0 ? 360.f : -360.f;
        Weak<SceneObject> held = &coin;
        To<float>([] { return 0.f; },
                  [held, from, control, to, z, spin](float s) {
                      if (!held) return;
                      // A quadratic curve: from, pulled towards control, to.
                      const float u = 1.f - s;
                      const glm::vec2 p = u * u * from + 2.f * u * s * control + s * s * to;
                      Transform& at = held->transform();
                      at.SetPosition({p, z});
                      at.SetLocalScale(glm::vec3(1.f - 0.35f * s));
                      at.SetLocalEulerAngles({0.f, 0.f, spin * s});
                  },
                  1.f, look.flightTime)
            .SetEase(Ease::InOutQuad)
            .SetDelay(look.stagger * static_cast<float>(i))
            .SetTarget(coin)
            .OnComplete([held, flight] {
                if (held) held->world().Destroy(*held);
                ++flight->landed;
                if (flight->onLand) flight->onLand(flight->landed, flight->count);
            });
    }
}

void FlyCoinsToText(World& world, Transform& layer, glm::vec2 from, Text& readout, long long before, long long after,
                    const CoinFlight& look, std::function<std::string(long long)> format) {
    if (!format) format = [](long long value) { return GroupedNumber(value); };
    readout.text = format(before);
    Weak<Text> shown = &readout;
    // What this flight wrote last: a read-out that shows anything else has
    // been set since by somebody who knows better (a later credit), and is left alone.
    auto written = std::make_shared<std::string>(readout.text);
    FlyCoins(world, layer, from, WorldRect(readout.transform()).center(), look,
             [shown, before, after, written, format](int landed, int count) {
                 if (!shown || shown->text != *written) return;
                 *written = format(CountAfterLanding(before, after, landed, count));
                 shown->text = *written;
             });
}

}  // namespace Platform
