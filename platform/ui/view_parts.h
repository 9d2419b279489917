#pragma once

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace Platform {
class Button;
class Image;
class SceneObject;
class Slider;
class Text;
class Transform;
class World;
}  // namespace Platform

// The pieces the game's screens build their objects of: placed rects, pictures,
// one-line texts, captioned buttons and the progress bar.
namespace Platform::ViewParts {

inline constexpr glm::vec4 kGold{1.f, 0.93f, 0.70f, 1.f};
inline constexpr glm::vec4 kCaptionGold{0.96f, 0.80f, 0.45f, 1.f};
inline constexpr glm::vec4 kWhite{1.f, 1.f, 1.f, 1.f};
// A button's caption is sized for its own font: the "IG" in its name keeps
// that font whatever font a machine skin gives the other texts.
inline constexpr const char* kButtonCaption = "Caption IG";

// An object under `parent`, its rect of `size` centred at `centre` in the
// parent's lower-left corner coordinates.
Platform::SceneObject& Place(Platform::World& world, const std::string& name, Platform::Transform& parent,
                             glm::vec2 centre, glm::vec2 size);
Platform::Image& AddImage(Platform::SceneObject& object, const std::string& sprite);
// Backgrounds are soft gradients and glows: made at half the screen's size on
// each side and stretched, a quarter of the pixels, they look the same.
inline constexpr float kBackgroundDetail = 0.5f;
// One line of text that does not wrap.
Platform::Text& AddText(Platform::SceneObject& object, const std::string& font, int size, glm::vec4 color,
                        std::string text = {});
// A button on the named sprite set (normal, pressed, disabled), with a caption.
Platform::Button& AddButton(Platform::World& world, const std::string& name, Platform::Transform& parent,
                            glm::vec2 centre, glm::vec2 size, const std::string& sprites, const std::string& caption,
                            int captionSize);

// The experience bar: a slider that shows progress and takes no input, its
// gold fill growing along the track's inner well (exp_track, exp_fill).
Platform::Slider& AddProgressBar(Platform::World& world, const std::string& name, Platform::Transform& parent,
                                 glm::vec2 centre, glm::vec2 size);

}  // namespace Platform::ViewParts
