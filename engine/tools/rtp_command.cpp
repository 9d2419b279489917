/*
 * Prints the exact return, hit rate and award odds of a machine, as JSON or as text. The machine
 * is loaded into a headless session, initialized if it is not yet, compiled, and counted over its
 * stop combinations; the output steps then just read those figures. A fault in loading, compiling
 * or counting ends on `err` with the file-fault status before anything is written to `out`.
 * Figures that may not exist are optionals, shown as null in JSON and as a word or an omitted
 * phrase in text.
 */
#include "engine/tools/rtp_command.h"

#include <numeric>
#include <ostream>
#include <stdexcept>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/generator/compiled_machine.h"
#include "engine/generator/exact_rtp.h"
#include "engine/generator/text_columns.h"
#include "engine/machine/ravvel.h"
#include "engine/tools/exit_status.h"
#include "engine/tools/machine_session.h"

namespace RavvelFramework::Tools {

namespace {

// The order must match the modes array of the figures, because both are read with the same index.
const char* kModeNames[] = {"default", "freeSpin", "bonus"};
// Live must stay first: the functions that turn a window into its word and back rely on these
// positions.
const char* kWindowWords[] = {"live", "simulator"};

const char* WindowWord(RtpWindow window) { return kWindowWords[window == RtpWindow::Live ? 0 : 1]; }

std::string WindowText(RtpWindow window) {
    return window == RtpWindow::Live
               ? "live, as the game's reels show it (strip indexes falling down the rows); --window simulator "
                 "counts what `simulate` reads"
               : "simulator, as `ravvel simulate` reads it (strip indexes rising down the rows); the game's reels "
                 "show them falling, so its hit rate, odds and largest win differ";
}

// Both results complete the same sentence: "awarded 1 in 250.0 default spins", or "awarded in no
// default spins" when there are no odds.
std::string Odds(const std::optional<double>& odds) { return odds ? fmt::format("1 in {:.1f}", *odds) : "in no"; }

// The value is a share of one, so 0.9512 prints as "95.1200%".
std::string Percent(const std::optional<double>& value) {
    return value ? fmt::format("{:.4f}%", *value * 100.0) : "undefined";
}

// coins / (combinations x cost) in lowest terms; cheap because both fit in 64 bits.
std::string Fraction(std::int64_t coins, std::uint64_t combinations, std::int64_t cost) {
    if (cost <= 0) return "no cost";
    const auto denominator = static_cast<std::int64_t>(combinations) * cost;
    // For 4500 coins, 1000 combinations and a cost of 5, the divisor of 4500 and 5000 is 500 and
    // the result is "9/10". With no coins the divisor is the denominator itself, giving "0/1". It
    // is 0 only when both numbers are 0, which the tests below keep out of the division.
    const std::int64_t g = std::gcd(coins, denominator);
    return fmt::format("{}/{}", coins / (g ? g : 1), denominator / (g ? g : 1));
}

std::vector<std::string> Caveats(const CompiledMachine& m) {
    std::vector<std::string> notes;
    // Custom symbols whose minChains is -1 get no note; each of the others gets its own, by name.
    for (const auto& s : m.symbols)
        if (s.payType == PayType::Custom && s.minChains != -1)
            notes.push_back(
                fmt::format("{} pays Custom: its hits are counted, but the round it starts is not paid by "
                            "the engine, so its value is not in the RTP",
                            s.name));
    for (const auto& line : m.lines)
        if (!line.valid) {
            // One note stands for every such line, so the search ends at the first.
            notes.push_back("some lines leave the visible rows and never win; they still count in the cost");
            break;
        }
    return notes;
}

nlohmann::json ModeJson(const ModeFigures& f, const CompiledMachine& m) {
    nlohmann::json symbols = nlohmann::json::object();
    // Only chain lengths with hits are written, keyed by the length as text, and a symbol without
    // any is left out. A reader must therefore take a missing key as zero.
    for (std::size_t s = 0; s < m.symbols.size(); ++s) {
        nlohmann::json chains = nlohmann::json::object();
        for (int c = 0; c < kRtpChainSlots; ++c)
            if (f.symbolHits[s][static_cast<std::size_t>(c)])
                chains[std::to_string(c)] = {{"hits", f.symbolHits[s][static_cast<std::size_t>(c)]},
                                             {"coins", f.symbolCoins[s][static_cast<std::size_t>(c)]}};
        if (!chains.empty()) symbols[m.symbols[s].name] = chains;
    }
    return {{"combinations", f.combinations},
            {"costPerSpin", f.costPerSpin},
            {"coins", f.coins},
            {"meanCoins", f.MeanCoins()},
            {"hitSpins", f.hitSpins},
            {"coinSpins", f.coinSpins},
            {"hits", f.hits},
            {"hitRate", f.HitRate()},
            {"freeSpinSpins", f.freeSpinSpins},
            {"bonusSpins", f.bonusSpins},
            {"customSpins", f.customSpins},
            {"freeSpinsPerSpin", f.FreeSpinsPerSpin()},
            {"bonusesPerSpin", f.BonusesPerSpin()},
            {"maxWin", f.maxWin},
            {"symbols", symbols}};
}

// Keeps the key in the document with null as its value, so a reader can tell a figure that does
// not exist from one that is 0.
template <class T>
nlohmann::json OrNull(const std::optional<T>& v) {
    return v ? nlohmann::json(*v) : nlohmann::json(nullptr);
}

}  // namespace

std::vector<std::string> RtpWindowOptions() { return {std::begin(kWindowWords), std::end(kWindowWords)}; }

RtpWindow RtpWindowFromOption(const std::string& word) {
    // Every word but "simulator" gives Live; the command line has already limited the choice to
    // the two words.
    return word == kWindowWords[1] ? RtpWindow::Simulator : RtpWindow::Live;
}

int PrintRtp(const RtpOptions& options, std::ostream& out, std::ostream& err) {
    // The session needs a seed, but the figures are counted over the combinations and not drawn,
    // so a fixed one serves.
    MachineSession session(1);
    if (!session.LoadFileOrReport(options.file, err)) return kExitFileFault;
    Ravvel& machine = *session.machine();
    // A machine that activated itself as it woke is already initialized; the others must be before
    // they are compiled.
    if (!machine.isInitialized()) machine.Initialize();
    CompiledMachine compiled;
    RtpFigures f;
    try {
        compiled = CompileMachine(machine);
        // The reason is asked for before the count starts, and throwing it gives it the same
        // report and exit status as a fault from the compiler or the counter.
        if (const auto why = WhyNotCountable(compiled)) throw std::runtime_error(*why);
        f = ExactRtp(compiled, options.window);
    } catch (const std::exception& e) {
        err << options.file << ": " << e.what() << '\n';
        return kExitFileFault;
    }
    // The range belongs to the number of spins asked for, not to the count itself, which has no
    // sampling error.
    const auto interval = RtpInterval(f, options.spins);
    const auto caveats = Caveats(compiled);
    // Index 0 is the default mode, the paid game to which the base figures below refer.
    const ModeFigures& D = f.modes[0];

    if (options.json) {
        // Rates and returns are written here as shares of one, while the text below multiplies
        // them by 100.
        nlohmann::json j = {
            {"file", options.file},
            {"window", WindowWord(options.window)},
            {"reels", compiled.reels},
            {"rows", compiled.rows},
            {"stripLength", compiled.stripLength},
            {"lines", compiled.lines.size()},
            {"endless", f.endless},
            {"rtp", OrNull(f.rtp)},
            {"defaultRtpFraction", Fraction(D.coins, D.combinations, D.costPerSpin)},
            {"hitRate", D.HitRate()},
            {"hitsPerSpin", D.combinations ? double(D.hits) / double(D.combinations) : 0.0},
            {"overallHitRate", OrNull(f.overallHitRate)},
            {"stdDevCoins", f.stdDevCoins},
            {"stdDevPerCost", OrNull(f.stdDevPerCost)},
            {"stdDevWithAwards", OrNull(f.stdDevWithAwards)},
            {"stdDevWithAwardsPerCost", OrNull(f.stdDevWithAwardsPerCost)},
            {"freeSpinsPerBaseSpin", OrNull(f.freeSpinsPerBase)},
            {"bonusesPerBaseSpin", OrNull(f.bonusesPerBase)},
            {"freeSpinOdds", OrNull(f.freeSpinOdds)},
            {"bonusOdds", OrNull(f.bonusOdds)},
            {"customOdds", OrNull(f.customOdds)},
            {"intervalSpins", options.spins},
            {"interval95", interval ? nlohmann::json{(*interval)[0], (*interval)[1]} : nlohmann::json(nullptr)},
            {"notCounted", caveats}};
        // The first assignment creates the "modes" object, with one entry per name in the table.
        for (std::size_t m = 0; m < 3; ++m) j["modes"][kModeNames[m]] = ModeJson(f.modes[m], compiled);
        out << j.dump(2) << '\n';
        return 0;
    }

    // A strip of 30 symbols on 5 reels reads "30^5 = 24300000 per mode".
    out << fmt::format("{}: exact over every stop combination ({}^{} = {} per mode, {} lines)\n", options.file,
                       compiled.stripLength, compiled.reels, D.combinations, compiled.lines.size());
    out << "Window:      " << WindowText(options.window) << '\n';
    if (f.endless)
        out << "RTP:         endless (free spins or bonuses retrigger forever on average)\n";
    else
        out << fmt::format("RTP:         {}\n", Percent(f.rtp));
    // A cost of 0 would leave nothing to divide by, so it gets its own sentence. A mean of 4.5
    // coins at a cost of 5 prints "90.0000%" and "(= 9/10)".
    if (D.costPerSpin > 0)
        out << fmt::format("Base game:   {:.4f}% of the cost comes back in default spins alone (= {})\n",
                           D.MeanCoins() / double(D.costPerSpin) * 100.0,
                           Fraction(D.coins, D.combinations, D.costPerSpin));
    else
        out << "Base game:   default spins cost nothing\n";
    // The rate counts winning spins and the last figure counts hits, so a spin that wins on two
    // lines adds one to the first and two to the second.
    out << fmt::format("Hit rate:    {:.2f}% of default spins win something ({} of {}); {:.4f} hits per spin\n",
                       D.HitRate() * 100.0, D.hitSpins, D.combinations,
                       D.combinations ? double(D.hits) / double(D.combinations) : 0.0);
    // Shown apart from the hit rate because a spin can win free spins or a bonus without paying
    // coins.
    out << fmt::format("             {:.2f}% pay coins",
                       D.combinations ? 100.0 * double(D.coinSpins) / double(D.combinations) : 0.0);
    if (f.overallHitRate)
        out << fmt::format("; {:.2f}% of all spins win, free spins and bonuses included", *f.overallHitRate * 100.0);
    out << '\n';
    out << fmt::format("Std-dev:     {:.2f} coins per default spin", f.stdDevCoins);
    if (f.stdDevPerCost) out << fmt::format(" = {:.2f} x the spin's cost", *f.stdDevPerCost);
    // The cost ratio is nested because it makes sense only beside the figure it scales; the line
    // is closed after all optional parts.
    if (f.stdDevWithAwards) {
        out << fmt::format("; {:.2f}", *f.stdDevWithAwards);
        if (f.stdDevWithAwardsPerCost) out << fmt::format(" = {:.2f} x", *f.stdDevWithAwardsPerCost);
        out << " with the free spins and bonuses it brings";
    }
    out << '\n';
    out << fmt::format("Largest win: {} coins in a default spin", D.maxWin);
    // An absent or zero count means that no such spins are played, so their largest win is not
    // mentioned.
    if (f.freeSpinsPerBase.value_or(0) > 0) out << fmt::format(", {} in a free spin", f.modes[1].maxWin);
    if (f.bonusesPerBase.value_or(0) > 0) out << fmt::format(", {} in a bonus spin", f.modes[2].maxWin);
    out << '\n';
    out << fmt::format("Free spins:  awarded {} default spins, {:.4f} per default spin", Odds(f.freeSpinOdds),
                       D.FreeSpinsPerSpin());
    // The figure before counts what a default spin awards directly; this one adds the spins won
    // again during free spins and bonuses.
    if (f.freeSpinsPerBase) out << fmt::format("; {:.4f} played per default spin with retriggers", *f.freeSpinsPerBase);
    out << '\n';
    out << fmt::format("Bonuses:     awarded {} default spins, {:.4f} per default spin", Odds(f.bonusOdds),
                       D.BonusesPerSpin());
    if (f.bonusesPerBase) out << fmt::format("; {:.4f} played per default spin with retriggers", *f.bonusesPerBase);
    out << '\n';
    if (f.customOdds) out << fmt::format("Custom hits: {} default spins\n", Odds(f.customOdds));
    if (interval)
        out << fmt::format(
            "Simulation:  {} spins should land between {:.2f}% and {:.2f}% (95%, from the spread of a default spin "
            "with the free spins and bonuses it brings)\n",
            options.spins, (*interval)[0] * 100.0, (*interval)[1] * 100.0);

    // The widths of these headings match the field widths in the row format below, so the two must
    // change together.
    out << "\nMode        cost/spin   coins/spin   hit rate   free spins/spin   bonuses/spin\n";
    for (std::size_t m = 0; m < 3; ++m) {
        const ModeFigures& x = f.modes[m];
        out << fmt::format("{:<11} {:>9}   {:>10.4f}   {:>7.2f}%   {:>15.4f}   {:>12.4f}\n", kModeNames[m],
                           x.costPerSpin, x.MeanCoins(), x.HitRate() * 100.0, x.FreeSpinsPerSpin(), x.BonusesPerSpin());
    }
    out << "\nDefault mode, share of coins by symbol and chain length:\n";
    for (std::size_t s = 0; s < compiled.symbols.size(); ++s) {
        std::int64_t total = 0;
        std::uint64_t hits = 0;
        for (int c = 0; c < kRtpChainSlots; ++c) {
            total += D.symbolCoins[s][static_cast<std::size_t>(c)];
            hits += D.symbolHits[s][static_cast<std::size_t>(c)];
        }
        // Tested on hits and not on coins, so a symbol that only awards free spins still gets a
        // row, with 0.00%.
        if (!hits) continue;
        std::string row = "  " + PadRight(compiled.symbols[s].name, 12) +
                          fmt::format(" {:>7.2f}%  ", D.coins ? 100.0 * double(total) / double(D.coins) : 0.0);
        // Longest chains come first. Each share is taken from the whole mode's coins, not the
        // symbol's, so the parts add up to the row's figure: of 1000 coins, 200 from x5 and 50
        // from x3 give 25.00%, then 20.00% and 5.00%.
        for (int c = kRtpChainSlots - 1; c >= 0; --c)
            if (D.symbolHits[s][static_cast<std::size_t>(c)])
                row += fmt::format(
                    "  [x{}] {:.2f}%", c,
                    D.coins ? 100.0 * double(D.symbolCoins[s][static_cast<std::size_t>(c)]) / double(D.coins) : 0.0);
        out << row << '\n';
    }
    out << "\nNot counted exactly:\n";
    // The same notes stand under "notCounted" in the JSON form.
    for (const std::string& note : caveats) out << "  - " << note << '\n';
    return 0;
}

}  // namespace RavvelFramework::Tools
