// The machine designer's tool: checks machine files and plays their rounds
// headless, so a machine can be read and replayed without the game.

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <iostream>

#include <unistd.h>
#include <limits>
#include <string>

#include <CLI/CLI.hpp>

#include "engine/tools/check_command.h"
#include "engine/tools/design_commands.h"
#include "engine/tools/machine_text.h"
#include "engine/tools/rtp_command.h"
#include "engine/tools/run_command.h"
#include "engine/tools/simulate_command.h"

namespace Tools = RavvelFramework::Tools;

namespace {

// A seed is a 64-bit whole number from 0; a sign or an overflow would change it silently.
const CLI::Validator kDigits(
    [](std::string& text) {
        // An empty string tells CLI11 that the text passed; other text becomes the error that main
        // prints with exit code 2.
        std::uint64_t value = 0;
        const char* end = text.data() + text.size();
        // from_chars skips no blanks and takes no plus sign, so " 7" and "+7" fail here.
        const auto [stop, fault] = std::from_chars(text.data(), end, value);
        // The empty test stands first because text[0] needs a character. 12x stops at the x, short
        // of end, and 18446744073709551616, one past the largest value, sets fault to out of
        // range.
        const bool whole = !text.empty() && text[0] != '-' && fault == std::errc() && stop == end;
        return whole ? std::string() : "expected a whole number from 0 to 18446744073709551615, got " + text;
    },
    "UINT");

}  // namespace

// Binds each subcommand's options to locals, lets parse fill them, then hands the chosen
// subcommand's locals to its Tools function, whose result is the exit code. Bad arguments end with
// 2 before that function runs.
int main(int argc, char** argv) {
    CLI::App cli{"ravvel: check and play reel machines"};
    // Makes parse fail unless exactly one subcommand is given; the dispatch at the end counts on
    // it.
    cli.require_subcommand(1);

    // CLI11 keeps references to the bound variables, so they live in main's scope and outlast
    // parse.
    std::string checkFile;
    CLI::App* check = cli.add_subcommand("check", "load and validate a machine file");
    check->add_option("MACHINE", checkFile, "machine file (.json)")->required();

    // capture_default_str puts the values these fields start with into the help text, so
    // RunOptions stays the one source of those defaults.
    Tools::RunOptions run;
    // Holds the typed name until parse has checked it; still empty afterwards means the option was
    // not given.
    std::string spinMode;
    CLI::App* play = cli.add_subcommand("run", "play rounds headless at a fixed frame step");
    play->add_option("MACHINE", run.file, "machine file (.json)")->required();
    play->add_option("--rounds", run.rounds, "rounds to play")
        ->check(CLI::Range(1, std::numeric_limits<int>::max()))
        ->capture_default_str();
    play->add_option("--seed", run.seed, "seed of the game's random numbers")->check(kDigits)->capture_default_str();
    play->add_flag("--trace", run.trace, "print every channel raise as it happens");
    play->add_option("--mode-spin", spinMode, "spin mode for every play mode (default: the machine's own)")
        ->check(CLI::IsMember(Tools::SpinModeOptions()));
    play->add_option("--dt", run.dt, "seconds per frame")->check(CLI::Range(0.001, 0.1))->capture_default_str();
    play->add_option("--lines", run.lines, "paylines to switch on (default: all)")
        ->check(CLI::Range(0, std::numeric_limits<int>::max()));

    std::string generateFile, generateOut;
    std::uint64_t generateSeed = 0;
    CLI::App* generate = cli.add_subcommand("generate", "new reel strips from the symbols' frequencies");
    generate->add_option("MACHINE", generateFile, "machine file (.json)")->required();
    // Required, so the 0 above never stands in for a seed the user forgot.
    generate->add_option("--seed", generateSeed, "seed of the draws")->check(kDigits)->required();
    generate->add_option("-o,--output", generateOut, "write here instead of over the machine file");

    std::string paytableFile;
    CLI::App* paytable = cli.add_subcommand("paytable", "what each symbol pays, one symbol a line");
    paytable->add_option("MACHINE", paytableFile, "machine file (.json)")->required();

    std::string waysFile, waysOut;
    CLI::App* ways = cli.add_subcommand("ways", "replace the lines by every path through the grid");
    ways->add_option("MACHINE", waysFile, "machine file (.json)")->required();
    ways->add_option("-o,--output", waysOut, "write here instead of over the machine file");

    Tools::SimulateOptions simulateOptions;
    // The check looks at typed text, while this default goes to SortFromOption all the same, so it
    // must be a name that function knows.
    std::string simulateSort = "none";
    // Kept apart from simulateOptions.seed, and copied there only if the option's count shows it
    // was typed, so a typed 0 differs from no seed at all.
    std::uint64_t simulateSeed = 0;
    CLI::App* simulate = cli.add_subcommand("simulate", "play many spins without animation and report the payout");
    simulate->add_option("MACHINE", simulateOptions.file, "machine file (.json)")->required();
    simulate->add_option("--spins", simulateOptions.spins, "spins to play")
        ->check(CLI::Range(std::int64_t{1}, Tools::kMaxSpins))
        ->capture_default_str();
    CLI::Option* simulateSeedOption =
        simulate->add_option("--seed", simulateSeed, "seed of the stops (default: from the system, shown on stderr)")
            ->check(kDigits);
    simulate->add_option("--sort", simulateSort, "order of the symbol rows")
        ->check(CLI::IsMember(Tools::SortOptions()))
        ->capture_default_str();
    simulate->add_option("--engine", simulateOptions.engine, "simulation engine")
        ->check(CLI::IsMember(Tools::EngineOptions()))
        ->capture_default_str();
    simulate->add_option("--threads", simulateOptions.threads, "threads of the fast engine (default: one per core)")
        ->check(CLI::Range(1, 1024));
    simulate->add_flag("--json", simulateOptions.json, "print the figures as JSON");
    simulate->add_option("--plot", simulateOptions.plot, "write an SVG chart of the running return to this file");

    Tools::RtpOptions rtpOptions;
    CLI::App* rtp = cli.add_subcommand("rtp", "exact return, hit rate and award odds over every stop combination");
    rtp->add_option("MACHINE", rtpOptions.file, "machine file (.json)")->required();
    // Range deduces one type from both bounds, so the 1 has to be an int64_t like the maximum.
    rtp->add_option("--spins", rtpOptions.spins, "spins of the simulation whose 95% RTP range is shown")
        ->check(CLI::Range(std::int64_t{1}, std::numeric_limits<std::int64_t>::max()))
        ->capture_default_str();
    rtp->add_flag("--json", rtpOptions.json, "print the figures as JSON");

    // The help exceptions derive from ParseError, so their handlers must come first; otherwise
    // --help would end as an error with code 2.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "ravvel: %s (see ravvel --help)\n", e.what());
        return 2;
    }

    if (*check) return Tools::CheckMachine(checkFile, std::cout, std::cerr);
    if (*generate) return Tools::GenerateStrips(generateFile, generateSeed, generateOut, std::cout, std::cerr);
    if (*paytable) return Tools::PrintPayTable(paytableFile, std::cout, std::cerr);
    if (*simulate) {
        if (simulateSeedOption->count() > 0) simulateOptions.seed = simulateSeed;
        simulateOptions.sort = Tools::SortFromOption(simulateSort);
        // Looks at stderr, not stdout, so sending the figures to a file leaves the bar on while
        // stderr is a terminal.
        simulateOptions.progressBar = isatty(fileno(stderr)) != 0;
        return Tools::SimulateMachine(simulateOptions, std::cout, std::cerr);
    }
    if (*rtp) return Tools::PrintRtp(rtpOptions, std::cout, std::cerr);
    if (*ways) return Tools::WriteWaysLines(waysFile, waysOut, std::cout, std::cerr);
    // Run needs no test of its own: one subcommand was required and the other six have returned by
    // now. With --mode-spin absent, run.spinMode keeps its starting value.
    if (!spinMode.empty()) run.spinMode = Tools::SpinModeFromOption(spinMode);
    return Tools::RunMachine(run, std::cout, std::cerr);
}
