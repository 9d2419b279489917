/*
 * Switches a demonstration between machine screens and drives its menu, language picture and
 * frame-rate text. Awake finds out which screen the scene left active, and SwitchSlot relies on
 * that index to hide the old screen before it shows the next.
 */
#include "engine/debug/demo_menu.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "engine/util/lang.h"

namespace RavvelFramework {

void DemoMenu::RemapReferences(const Platform::CloneMap& map) {
    for (DemoCanvas& screen : list) map.Remap(screen.canvas);
    map.Remap(menu);
    map.Remap(imageLanguage);
    map.Remap(textFPS);
}

void DemoMenu::Awake() {
    // Searches from the end, so if screens 0 and 2 are both active, 2 becomes the current one.
    // With none active, `current_` stays -1.
    for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i)
        if (list[static_cast<std::size_t>(i)].canvas && list[static_cast<std::size_t>(i)].canvas->activeSelf()) {
            current_ = i;
            break;
        }
    CloseMenu();
    if (showFPS) StartRoutine("FPS", FPS());
}

bool DemoMenu::menuOpen() const { return menu && menu->activeSelf(); }

void DemoMenu::CloseMenu() {
    if (menu) menu->SetActive(false);
}

void DemoMenu::ToggleMenu() {
    if (menu) menu->SetActive(!menu->activeSelf());
}

void DemoMenu::SwitchSlot(int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) {
        Platform::Log::Write(
            fmt::format("DemoMenu: no screen {} to switch to (the menu lists {})", index, list.size()));
        CloseMenu();
        return;
    }
    if (index != current_) {
        // With no screen shown at creation there is nothing to hide.
        if (current_ >= 0)
            if (auto& shown = list[static_cast<std::size_t>(current_)].canvas) shown->SetActive(false);
        current_ = index;
        if (auto& next = list[static_cast<std::size_t>(index)].canvas) next->SetActive(true);
    }
    CloseMenu();
}

void DemoMenu::ToggleLanguage() {
    Corvala::Lang::ToggleLanguage();
    // Read after the toggle, so the picture shows the language just switched to.
    if (imageLanguage) imageLanguage->sprite = Corvala::Lang::current == Corvala::Lang::ID::EN ? spriteEN : spriteJP;
}

Platform::Routine DemoMenu::FPS() {
    for (;;) {
        const Platform::FrameTime& time = Platform::Time();
        // Both values are copied before the wait, to be compared with the clock after it: 90
        // frames in 1.5 seconds read as 60.
        const std::int64_t frames = time.frameCount();
        const double since = time.realtimeSinceStartup();
        co_await Platform::WaitSecondsRealtime{frequency};
        const double elapsed = Platform::Time().realtimeSinceStartup() - since;
        // The text may have gone during the wait, and an elapsed time of zero must not become a
        // divisor. Either way the loop goes on to the next wait.
        if (!textFPS || elapsed <= 0.0) continue;
        // nearbyint rounds halves to even in the default rounding mode.
        const double rate = static_cast<double>(Platform::Time().frameCount() - frames) / elapsed;
        textFPS->text = fmt::format("FPS: {}", static_cast<long long>(std::nearbyint(rate)));
    }
}

}  // namespace RavvelFramework
