/*
 * Assembles UI objects in code from a few small builders. Place makes the positioned object, the
 * Add functions put components on it, and the button and progress bar combine both. Children are
 * placed from their parent's lower left corner, so a centred child sits at half the parent's size.
 */
#include "platform/ui/view_parts.h"

#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace Platform::ViewParts {

Platform::SceneObject& Place(Platform::World& world, const std::string& name, Platform::Transform& parent,
                             glm::vec2 centre, glm::vec2 size) {
    Platform::SceneObject& object = world.CreateObject(name, &parent);
    Platform::Transform& t = object.transform();
    // Both anchors on one point make the size delta the actual size, and the middle pivot makes
    // the anchored position the rect's centre.
    t.SetAnchors({0.f, 0.f}, {0.f, 0.f});
    t.SetPivot({0.5f, 0.5f});
    t.SetSizeDelta(size);
    t.SetAnchoredPosition(centre);
    return object;
}

Platform::Image& AddImage(Platform::SceneObject& object, const std::string& sprite) {
    Platform::Image& image = *object.AddComponent<Platform::Image>();
    image.sprite = sprite;
    return image;
}

Platform::Text& AddText(Platform::SceneObject& object, const std::string& font, int size, glm::vec4 color,
                        std::string text) {
    Platform::Text& t = *object.AddComponent<Platform::Text>();
    t.font = font;
    t.fontSize = size;
    t.color = color;
    t.text = std::move(text);
    t.wrap = false;
    return t;
}

Platform::Button& AddButton(Platform::World& world, const std::string& name, Platform::Transform& parent,
                            glm::vec2 centre, glm::vec2 size, const std::string& sprites, const std::string& caption,
                            int captionSize) {
    Platform::SceneObject& object = Place(world, name, parent, centre, size);
    Platform::Button& button = *object.AddComponent<Platform::Button>();
    // The image sits on the button's own object. With sprites "ui/button" it starts as
    // "ui/button_normal", which Selectable then takes as the normal sprite.
    button.targetGraphic = &AddImage(object, sprites + "_normal");
    button.spriteState.highlighted = sprites + "_highlighted";
    button.spriteState.selected = sprites + "_highlighted";
    button.spriteState.pressed = sprites + "_pressed";
    button.spriteState.disabled = sprites + "_disabled";
    // An empty caption makes no child object. Otherwise the child covers the button: for a size of
    // 200 x 80 its centre is 100, 40.
    if (!caption.empty())
        AddText(Place(world, kButtonCaption, object.transform(), size * 0.5f, size), "Bebas Neue Bold", captionSize,
                kWhite, caption);
    return button;
}

Platform::Slider& AddProgressBar(Platform::World& world, const std::string& name, Platform::Transform& parent,
                                 glm::vec2 centre, glm::vec2 size) {
    Platform::SceneObject& track = Place(world, name, parent, centre, size);
    AddImage(track, "exp_track");
    Platform::Slider& bar = *track.AddComponent<Platform::Slider>();
    // The slider ignores pointer and arrows but still updates its fill. No target graphic is set,
    // so the disabled state never swaps the track's sprite.
    bar.interactable = false;
    bar.navigation.mode = Platform::Selectable::NavigationMode::None;
    // The art's well is 400 x 18 of its 420 x 34.
    Platform::SceneObject& well =
        Place(world, "Fill Area", track.transform(), size * 0.5f, {size.x * 400.f / 420.f, 18.f});
    Platform::SceneObject& fill = Place(world, "Fill", well.transform(), {0.f, 0.f}, {0.f, 0.f});
    // Replaces the fixed rect from Place with one stretched over the well's height and zero wide.
    // The slider then moves the right anchor to the normalized value: 0.25 fills a quarter of the
    // well. The size delta must stay zero, or the fill would be off by that much.
    fill.transform().SetAnchors({0.f, 0.f}, {0.f, 1.f});
    fill.transform().SetAnchoredPosition({0.f, 0.f});
    fill.transform().SetSizeDelta({0.f, 0.f});
    AddImage(fill, "exp_fill");
    bar.fillRect = &fill.transform();
    return bar;
}

}  // namespace Platform::ViewParts
