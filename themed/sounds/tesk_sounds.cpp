#include "themed/sounds/tesk_sounds.h"

#include <array>

#include "themed/sounds/tesk_effects.h"
#include "themed/sounds/tesk_songs.h"

namespace Corvala::Slot {

namespace {
using namespace Platform::Synth;
using namespace TeskSynth;

// For loops whose level is set by peak. There is no fade, unlike in Finish: the last sample has to
// lead straight into the first, and a dip there would be heard on each pass.
Platform::SoundBuffer Loop(Stereo bus, float peak) {
    Normalise(bus, peak);
    return ToSoundBuffer(bus);
}

// The catalogue: one row a sound, in the order of TeskSound.
struct SoundEntry {
    TeskSound id;
    const char* name;  // the machine's audio slot
    // A plain function pointer, so the lambdas in the table must capture nothing. No sound is
    // rendered until its row's pointer is called.
    Platform::SoundBuffer (*make)();
    TeskSoundKind kind = TeskSoundKind::Effect;
};

constexpr std::array<SoundEntry, kTeskSoundCount> kSounds{{
    {TeskSound::Bgm, "bgm", [] { return Loop(Bgm(), 0.5f); }, TeskSoundKind::Music},
    {TeskSound::Demo, "audioDemo", Demo},
    {TeskSound::EarnSmall, "audioEarnSmall", [] { return CoinRun(8, 0.06, 0.75, 51, 0.65f); }},
    {TeskSound::EarnBig, "audioEarnBig", EarnBig},
    {TeskSound::Pay, "audioPay", Pay},
    {TeskSound::Spin, "audioSpin", Spin},
    {TeskSound::SpinLoop, "audioSpinLoop", [] { return Loop(SpinLoop(), 0.55f); }, TeskSoundKind::Loop},
    {TeskSound::ReelStop, "audioReelStop", ReelStop},
    {TeskSound::Click, "audioClick", Click},
    {TeskSound::WinSmall, "audioWinSmall", WinSmall},
    {TeskSound::WinMedium, "audioWinMedium", WinMedium},
    {TeskSound::WinBig, "audioWinBig", WinBig},
    {TeskSound::Lose, "audioLose", Lose},
    {TeskSound::Bet, "audioBet", Bet},
    {TeskSound::Impact, "audioImpact", Impact},
    {TeskSound::Beep, "audioBeep", Beep},
    {TeskSound::Bonus, "audioBonus", Bonus},
    {TeskSound::WinSpecial, "audioWinSpecial", WinSpecial},
    {TeskSound::SpinBonus, "audioSpinBonus", SpinBonus},
    {TeskSound::BgmOcean, "bgm_ocean", [] { return MusicLoop(BgmOcean()); }, TeskSoundKind::Music},
    {TeskSound::BgmCandy, "bgm_candy", [] { return MusicLoop(BgmCandy()); }, TeskSoundKind::Music},
    {TeskSound::BgmCosmic, "bgm_cosmic", [] { return MusicLoop(BgmCosmic()); }, TeskSoundKind::Music},
    {TeskSound::BgmPharaoh, "bgm_pharaoh", [] { return MusicLoop(BgmPharaoh()); }, TeskSoundKind::Music},
    {TeskSound::Meow, "audioMeow", Meow},
    {TeskSound::Purchase, "audioPurchase", Purchase},
    {TeskSound::WindowWhoosh, "audioWhoosh", WindowWhoosh},
    {TeskSound::BonusWin, "audioBonusWin", BonusWin},
    {TeskSound::BigWin, "audioBigWin", BigWin},
}};

// A missing or misplaced row leaves an entry out of step with the enum. (The
// makers live in other files, so whether one is null is known only at run
// time: the sound tests make every sound.)
static_assert([] {
    for (std::size_t i = 0; i < kSounds.size(); ++i)
        if (kSounds[i].id != static_cast<TeskSound>(i) || !kSounds[i].name) return false;
    return true;
}());

// The id serves as the index, which the check above makes valid. A value outside the table makes
// at() throw std::out_of_range.
const SoundEntry& Entry(TeskSound id) { return kSounds.at(static_cast<std::size_t>(id)); }

}  // namespace

const char* TeskSoundName(TeskSound id) { return Entry(id).name; }

TeskSoundKind TeskSoundKindOf(TeskSound id) { return Entry(id).kind; }

// Synthesizes on the spot and keeps nothing: asking twice renders twice, and a music loop means
// about 25 to 32 s of stereo samples, so the result is worth holding on to.
Platform::SoundBuffer MakeTeskSound(TeskSound id) { return Entry(id).make(); }

}  // namespace Corvala::Slot
