/*
 * Turns the `ravvel` command line into a call of one command function and returns that function's
 * exit status. RavvelMain first declares each command with the variables its options fill, then
 * tests the command word, parses, and runs the command that was chosen. CLI11 writes through
 * references to those variables, so they all stay in RavvelMain's scope until the dispatch at its
 * end. Number validators refuse bad text during the parse, which means the command functions get
 * values already within the ranges given here. Usage faults go to `err` and return kExitUsage.
 */
#include "engine/tools/ravvel_cli.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "engine/tools/check_command.h"
#include "engine/tools/design_commands.h"
#include "engine/tools/exit_status.h"
#include "engine/tools/machine_text.h"
#include "engine/tools/rtp_command.h"
#include "engine/tools/run_command.h"
#include "engine/tools/simulate_command.h"
#include "platform/core/std_compat.h"

namespace RavvelFramework::Tools {

namespace {

// A whole number in [low, high], written plainly: a sign where none is allowed,
// an exponent, a fraction or an overflow would change it silently.
template <class Number>
CLI::Validator WholeNumber(Number low, Number high) {
    // CLI11 reads an empty string from a validator as acceptance and anything else as the fault to
    // show.
    return CLI::Validator(
        [low, high](std::string& text) {
            Number value{};
            const char* end = text.data() + text.size();
            const auto [stop, fault] = std::from_chars(text.data(), end, value);
            // from_chars stops at the first character it cannot use, so the whole text must be
            // consumed: "12x" stops at the x and "1e3" at the e, and both are refused. A number
            // too large for the type sets `fault`, and empty text is refused by its own test.
            const bool whole = !text.empty() && fault == std::errc() && stop == end && value >= low && value <= high;
            return whole ? std::string()
                         : fmt::format("expected a whole number from {} to {}, got \"{}\"", low, high, text);
        },
        "INT");
}

// The range is all of the 64-bit type, so only the form of the text can be refused. The type is
// unsigned, which rules out "-1".
const CLI::Validator kSeed = WholeNumber<std::uint64_t>(0, std::numeric_limits<std::uint64_t>::max());

// CLI11's Range lets NaN through (every comparison with it is false).
CLI::Validator Seconds(double low, double high) {
    return CLI::Validator(
        [low, high](std::string& text) {
            double value = 0;
            const char* end = text.data() + text.size();
            const auto [stop, fault] = Platform::FromChars(text.data(), end, value);
            // The bounds are written as conditions to meet, not to break: NaN meets neither, and
            // infinity exceeds `high`.
            const bool fine = !text.empty() && fault == std::errc() && stop == end && std::isfinite(value) &&
                              value >= low && value <= high;
            return fine ? std::string()
                        : fmt::format("expected a number of seconds from {} to {}, got \"{}\"", low, high, text);
        },
        "SECONDS");
}

// The argument only supplies its type, so the limit of an option follows the field it is stored in
// and changes with it.
template <class Number>
Number MaxOf(const Number&) {
    return std::numeric_limits<Number>::max();
}

// generate and ways rewrite a machine file: into -o, or over the file itself
// only when asked, so that a copied command line never loses a machine.
struct Rewrite {
    // CLI11 keeps references to these members after AddTo, so a Rewrite must stay where it is
    // until the parse is over.
    std::string file, out;
    bool inPlace = false;

    void AddTo(CLI::App& command) {
        command.add_option("MACHINE", file, "machine file (.json)")->required();
        // The flag below excludes this option, so the parser refuses a command line with both and
        // Target never has to choose between them.
        CLI::Option* output = command.add_option("-o,--output", out, "write the changed machine here");
        command.add_flag("--in-place", inPlace, "rewrite MACHINE itself")->excludes(output);
    }
    // The file to write, or empty after a usage line on `err`.
    bool Target(const std::string& command, std::ostream& err, std::string& target) const {
        // With --in-place the target is MACHINE itself, otherwise the -o path. An empty `out`
        // counts as not given, and `target` is left alone on failure.
        if (!out.empty() || inPlace) {
            target = inPlace ? file : out;
            return true;
        }
        err << "ravvel " << command << ": give -o FILE for the changed machine, or --in-place to rewrite " << file
            << " (see ravvel " << command << " --help)\n";
        return false;
    }
};

}  // namespace

int RavvelMain(int argc, const char* const* argv, std::ostream& out, std::ostream& err, bool errIsTerminal) {
    CLI::App cli{"ravvel: check and play reel machines"};
    // Exactly one command per call; the last line of this function relies on it.
    cli.require_subcommand(1);
    std::vector<std::string> commands;
    // Each name is also noted in `commands`, so the word check before the parse and its list of
    // commands follow what is declared here.
    auto command = [&](const char* name, const char* what) {
        commands.emplace_back(name);
        return cli.add_subcommand(name, what);
    };

    std::string checkFile;
    CLI::App* check = command("check", "load and validate a machine file");
    check->add_option("MACHINE", checkFile, "machine file (.json)")->required();

    RunOptions run;
    // Kept as text until after the parse: empty means the option was not given and the machine
    // keeps its own spin modes.
    std::string spinMode;
    CLI::App* play = command("run", "play rounds headless at a fixed frame step");
    play->add_option("MACHINE", run.file, "machine file (.json)")->required();
    // Read as 64 bits but capped at what run.rounds can hold, so the value is not cut when it is
    // stored.
    play->add_option("--rounds", run.rounds, "rounds to play")
        ->check(WholeNumber<std::int64_t>(1, MaxOf(run.rounds)))
        ->capture_default_str();
    play->add_option("--seed", run.seed, "seed of the game's random numbers")->check(kSeed)->capture_default_str();
    play->add_flag("--trace", run.trace, "print every channel raise as it happens");
    play->add_option("--mode-spin", spinMode, "spin mode for every play mode (default: the machine's own)")
        ->check(CLI::IsMember(SpinModeOptions()));
    // The lower bound must stay above zero, as RoundRunner divides its press delays by the frame
    // step.
    play->add_option("--dt", run.dt, "seconds per frame")->check(Seconds(0.001, 0.1))->capture_default_str();
    // Only the type's limit can be tested here. The machine's own number of lines is known once
    // the file is loaded, and RunMachine refuses a larger value then.
    play->add_option("--lines", run.lines, "paylines to switch on, from 1 to the machine's lines (default: all)")
        ->check(WholeNumber<std::int64_t>(1, std::numeric_limits<int>::max()));

    Rewrite generateFile;
    std::uint64_t generateSeed = 0;
    CLI::App* generate = command("generate", "new reel strips from the symbols' frequencies");
    generateFile.AddTo(*generate);
    // Required, with no default, so the zero above is never used as a seed by omission.
    generate->add_option("--seed", generateSeed, "seed of the draws")->check(kSeed)->required();

    std::string paytableFile;
    CLI::App* paytable = command("paytable", "what each symbol pays, one symbol a line");
    paytable->add_option("MACHINE", paytableFile, "machine file (.json)")->required();

    Rewrite waysFile;
    CLI::App* ways = command("ways", "replace the lines by every path through the grid");
    waysFile.AddTo(*ways);

    SimulateOptions simulateOptions;
    std::string simulateSort = "none";
    // Zero is a valid seed, so the value cannot show whether one was given; the option's count,
    // read after the parse, does.
    std::uint64_t simulateSeed = 0;
    CLI::App* simulate = command("simulate", "play many spins without animation and report the payout");
    simulate->add_option("MACHINE", simulateOptions.file, "machine file (.json)")->required();
    simulate->add_option("--spins", simulateOptions.spins, "spins to play")
        ->check(WholeNumber<std::int64_t>(1, kMaxSpins))
        ->capture_default_str();
    CLI::Option* simulateSeedOption =
        simulate->add_option("--seed", simulateSeed, "seed of the stops (default: from the system, shown on stderr)")
            ->check(kSeed);
    // The allowed words come from the same table that SortFromOption searches, so a word that
    // passes the check has a sort mode.
    simulate->add_option("--sort", simulateSort, "order of the symbol rows")
        ->check(CLI::IsMember(SortOptions()))
        ->capture_default_str();
    simulate->add_option("--engine", simulateOptions.engine, "simulation engine")
        ->check(CLI::IsMember(EngineOptions()))
        ->capture_default_str();
    simulate->add_option("--threads", simulateOptions.threads, "threads of the fast engine (default: one per core)")
        ->check(WholeNumber<std::int64_t>(1, 1024));
    simulate->add_flag("--json", simulateOptions.json, "print the figures as JSON");
    simulate->add_option("--plot", simulateOptions.plot, "write an SVG chart of the running return to this file");

    RtpOptions rtpOptions;
    std::string rtpWindow = "live";
    CLI::App* rtp = command("rtp", "exact return, hit rate and award odds over every stop combination");
    rtp->add_option("MACHINE", rtpOptions.file, "machine file (.json)")->required();
    rtp->add_option("--spins", rtpOptions.spins, "spins of the simulation whose 95% RTP range is shown")
        ->check(WholeNumber<std::int64_t>(1, MaxOf(rtpOptions.spins)))
        ->capture_default_str();
    rtp->add_option("--window", rtpWindow,
                    "the window counted: live (as the game shows it) or simulator (as `simulate` reads it)")
        ->check(CLI::IsMember(RtpWindowOptions()))
        ->capture_default_str();
    rtp->add_flag("--json", rtpOptions.json, "print the figures as JSON");

    // The first word that is not an option must name a command; CLI11 would
    // only say that one is required.
    for (int i = 1; i < argc; ++i) {
        // Only the first plain word is tested, since later ones are file names and option values.
        // In "ravvel chek a.json" the word "chek" is reported and "a.json" is never looked at.
        // With no plain word, as in "ravvel --help", the parser decides.
        const std::string word = argv[i];
        if (word.empty() || word[0] == '-') continue;
        if (std::find(commands.begin(), commands.end(), word) == commands.end()) {
            std::string list;
            // The separator goes before each name but the first, which the still empty list gives
            // away.
            for (const std::string& name : commands) list += (list.empty() ? "" : ", ") + name;
            err << "ravvel: unknown command \"" << word << "\"; the commands are " << list << " (see ravvel --help)\n";
            return kExitUsage;
        }
        break;
    }

    try {
        // Fills the variables bound above and runs their validators. Help requests arrive as
        // exceptions too, and they derive from ParseError, so their handlers must come before the
        // general one.
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // CLI11 prints the help text to `out` and gives the status for success.
        return cli.exit(e, out, err);
    } catch (const CLI::CallForAllHelp& e) {
        return cli.exit(e, out, err);
    } catch (const CLI::ParseError& e) {
        err << "ravvel: " << e.what() << " (see ravvel --help)\n";
        // The tool's own status replaces CLI11's separate code for each kind of fault.
        return kExitUsage;
    }

    std::string target;
    // A CLI::App converts to true when its command was on the parsed command line.
    if (*check) return CheckMachine(checkFile, out, err);
    if (*generate) {
        // Runs before any work, so a missing target costs nothing and MACHINE stays as it was.
        if (!generateFile.Target("generate", err, target)) return kExitUsage;
        return GenerateStrips(generateFile.file, generateSeed, target, out, err);
    }
    if (*paytable) return PrintPayTable(paytableFile, out, err);
    if (*simulate) {
        // Left unset when no seed was given, which makes SimulateMachine draw one and print it.
        if (simulateSeedOption->count() > 0) simulateOptions.seed = simulateSeed;
        simulateOptions.sort = SortFromOption(simulateSort);
        // The bar redraws itself in place, which would only litter a log or a pipe.
        simulateOptions.progressBar = errIsTerminal;
        return SimulateMachine(simulateOptions, out, err);
    }
    if (*rtp) {
        rtpOptions.window = RtpWindowFromOption(rtpWindow);
        return PrintRtp(rtpOptions, out, err);
    }
    if (*ways) {
        if (!waysFile.Target("ways", err, target)) return kExitUsage;
        return WriteWaysLines(waysFile.file, target, out, err);
    }
    // One command is required and the others have returned, so this is `run`. The word passed the
    // parser's check against SpinModeOptions, so it has a mode.
    if (!spinMode.empty()) run.spinMode = SpinModeFromOption(spinMode);
    return RunMachine(run, out, err);
}

}  // namespace RavvelFramework::Tools
