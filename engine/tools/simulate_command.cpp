#include "engine/tools/simulate_command.h"

#include <array>
#include <ostream>

#include <nlohmann/json.hpp>

#include "platform/core/random.h"
#include "engine/generator/report_number.h"
#include "engine/symbols/symbol.h"
#include "engine/tools/machine_session.h"

namespace RavvelFramework::Tools {

namespace {

constexpr const char* kSortWords[] = {"none", "profit", "hits", "count"};

nlohmann::json Chains(const std::array<int, SymbolLog::maxLoggedChains>& chainMap) {
    return nlohmann::json(std::vector<int>(chainMap.begin(), chainMap.end()));
}

nlohmann::json ReportJson(const SymbolGen& gen, std::uint64_t seed) {
    const SymbolGenLog& log = *gen.log;
    nlohmann::json symbols = nlohmann::json::array();
    for (const auto& row : log.symbolLogs)
        symbols.push_back({{"name", row->symbol->name()},
                           {"count", row->count},
                           {"income", row->income},
                           {"hits", row->hits},
                           {"chainMap", Chains(row->chainMap)}});
    nlohmann::json warnings = nlohmann::json::array();
    for (std::size_t start = 0; !log.warning.empty() && start <= log.warning.size();) {
        const std::size_t end = log.warning.find(SymbolGenLog::newLine, start);
        warnings.push_back(log.warning.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return {{"spins", gen.setting.spinsPerTry},
            {"seed", seed},
            {"income", log.income},
            {"totalCost", log.totalCost},
            {"balance", log.balance()},
            {"hits", log.hits},
            {"freeSpins", log.freeSpins},
            {"bonuses", log.bonuses},
            {"freeSpinCostSaved", WrapInt(static_cast<std::int64_t>(gen.NewCostPerSpin(gen.freeSpinMode())) * log.freeSpins)},
            {"bonusCostSaved", WrapInt(static_cast<std::int64_t>(gen.NewCostPerSpin(gen.bonusMode())) * log.bonuses)},
            {"chainMap", Chains(log.chainMap)},
            {"symbols", symbols},
            {"warnings", warnings}};
}

}  // namespace

std::vector<std::string> SortOptions() { return {std::begin(kSortWords), std::end(kSortWords)}; }

std::vector<std::string> EngineOptions() { return {"reference", "fast"}; }

SymbolGen::SortMode SortFromOption(const std::string& word) {
    for (int i = 0; i < static_cast<int>(std::size(kSortWords)); ++i)
        if (word == kSortWords[i]) return static_cast<SymbolGen::SortMode>(i);
    return SymbolGen::SortMode::None;
}

int SimulateMachine(const SimulateOptions& options, std::ostream& out, std::ostream& err) {
    if (options.engine != "reference") {
        err << "ravvel simulate: the " << options.engine << " engine is not built yet\n";
        return 1;
    }
    const std::uint64_t seed = options.seed ? *options.seed : Platform::Random::EntropySeed();
    if (!options.seed) err << "seed " << seed << '\n';

    MachineSession session(seed);
    if (!session.LoadFile(options.file)) {
        session.ReportErrors(err);
        return 1;
    }
    for (const std::string& line : session.loadLog) err << line << '\n';

    SymbolGen gen(*session.machine());
    gen.setting.spinsPerTry = options.spins;
    gen.setting.sortMode = options.sort;
    gen.seed = seed;
    gen.Simulate();

    if (options.json) {
        out << ReportJson(gen, seed).dump(2) << '\n';
    } else {
        out << gen.log->name << SymbolGenLog::newLine << gen.log->summary << SymbolGenLog::newLine;
    }
    return 0;
}

}  // namespace RavvelFramework::Tools
