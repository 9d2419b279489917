#pragma once

#include <glm/vec2.hpp>

class hourlyFreeCredits;
class shop;

namespace Platform {
class Transform;
class World;
}  // namespace Platform

// The lobby's hourly reward, 420 x 170 layout units centred at `centre` in
// `parent`: the whole panel is the button "Button Hourly" (picture
// hourly_default, hourly_gold once the reward is ready) with "Text Hourly
// Title" and "Text Hourly Time" on it ("COLLECT IN" / "45 Minutes",
// "COLLECT" / "100 Coins"). While ready it breathes and glows; a collection
// rings the coins. It pays through `payer`, or, without one, through a shop
// of its own (the object "Hourly Payer"), which credits the stored balance
// and refreshes the lobby's "Text Balance".
hourlyFreeCredits& BuildHourlyPanel(Platform::World& world, Platform::Transform& parent, glm::vec2 centre,
                                    shop* payer = nullptr);
