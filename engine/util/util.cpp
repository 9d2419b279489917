/*
 * Covers small recurring jobs: timed callback steps, integer lists from text, particle bursts,
 * child teardown and shuffles. Sequence builds its single step through Tween, so both share the
 * minimum duration and the callback handling. StringToInts cuts the text at commas and hands each
 * piece to ParseInt, and the first rejected piece ends the whole parse.
 */
#include "engine/util/util.h"

#include <charconv>

#include <algorithm>
#include <memory>

#include "platform/core/random.h"
#include "platform/runtime/runtime.h"
#include "platform/tween/tween_to.h"

namespace RavvelFramework {

namespace {
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::optional<std::int32_t> ParseInt(std::string_view piece) {
    while (!piece.empty() && IsSpace(piece.front())) piece.remove_prefix(1);
    while (!piece.empty() && IsSpace(piece.back())) piece.remove_suffix(1);
    // from_chars takes a '-' but not a '+'; either sign may appear once.
    const bool plus = !piece.empty() && piece.front() == '+';
    if (plus) piece.remove_prefix(1);
    // Once a '+' is stripped, a second sign has to be refused here: from_chars would read the rest
    // of "+-5" as -5.
    if (piece.empty() || piece.front() == '+' || (plus && piece.front() == '-')) return std::nullopt;
    std::int32_t value = 0;
    const char* end = piece.data() + piece.size();
    auto [ptr, ec] = std::from_chars(piece.data(), end, value);
    // Both checks are needed: ec catches overflow such as 2147483648, while ptr short of end
    // catches trailing text, as in "12x", where parsing stops at the x.
    if (ec != std::errc{} || ptr != end) return std::nullopt;
    return value;
}
}  // namespace

Platform::Tween Util::Tween(float duration, Callback onStart, Callback onComplete) {
    // The value is read by nobody: the tween is there for its timing and callbacks.
    auto value = std::make_shared<float>(0.f);
    Platform::Tween step = Platform::To<float>([value] { return *value; }, [value](float v) { *value = v; }, 1.f,
                                               std::max(duration, kMinStep));
    if (onStart) step.OnStart(std::move(onStart));
    if (onComplete) step.OnComplete(std::move(onComplete));
    return step;
}

Platform::Sequence Util::Sequence(float duration, Callback onStart, Callback onComplete) {
    Platform::Sequence sequence = Platform::MakeSequence();
    sequence.Join(Tween(duration, std::move(onStart), std::move(onComplete)));
    return sequence;
}

std::optional<std::vector<std::int32_t>> Util::StringToInts(std::string_view text) {
    while (!text.empty() && text.back() == ',') text.remove_suffix(1);
    std::vector<std::int32_t> values;
    for (;;) {
        const std::size_t comma = text.find(',');
        // With no comma left, comma is npos and substr takes the rest. Empty text gets here too,
        // so "" or ",,," gives nullopt, not an empty list.
        auto value = ParseInt(text.substr(0, comma));
        if (!value) return std::nullopt;
        values.push_back(*value);
        if (comma == std::string_view::npos) return values;
        text.remove_prefix(comma + 1);
    }
}

Platform::ParticleSystem& Util::Emit(Platform::ParticleSystem& ps, int amount) {
    ps.SetEmissionEnabled(true);
    ps.Emit(amount);
    ps.SetEmissionEnabled(false);
    return ps;
}

void Util::DestroyChildrenWhere(Platform::SceneObject& object,
                                const std::function<bool(const Platform::SceneObject&)>& which) {
    Platform::World& world = object.world();
    // Counting down keeps the indexes still to visit valid when a destroyed child leaves the list.
    for (std::size_t i = object.childCount(); i-- > 0;) {
        if (i >= object.childCount()) continue;  // a destroy hook removed more
        Platform::SceneObject& child = *object.child(i);
        if (which(child)) world.Destroy(child);
    }
}

std::vector<std::int32_t> Util::GetRandomizedIndexes(int length) {
    std::vector<std::int32_t> indexes(static_cast<std::size_t>(length > 0 ? length : 0));
    for (std::size_t i = 0; i < indexes.size(); ++i) indexes[i] = static_cast<std::int32_t>(i);
    // Lengths below 2 return before a generator is made, so they draw nothing from the game's
    // random sequence.
    if (length < 2) return indexes;
    // Its own generator, seeded from the game's, so seeded runs repeat exactly.
    Platform::Random random(Platform::Runtime::HasCurrent() ? Platform::Rng().NextU64()
                                                            : Platform::Random::EntropySeed());
    // Each round fills slot n - 1 from slots 0 to n - 1 and then leaves it alone. For length 3
    // with draws 0 and 1, 0 1 2 becomes 2 1 0, and the second swap exchanges slot 1 with itself.
    for (int n = length; n >= 2; --n) {
        const int r = random.Range(0, n);
        std::swap(indexes[static_cast<std::size_t>(r)], indexes[static_cast<std::size_t>(n - 1)]);
    }
    return indexes;
}

}  // namespace RavvelFramework
