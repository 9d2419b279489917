#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/generator/compiled_machine.h"
#include "engine/generator/exact_rtp.h"
#include "engine/generator/symbol_gen.h"
#include "engine/generator/symbol_gen_log.h"
#include "engine/tools/machine_session.h"

using namespace RavvelFramework;

namespace {

std::string ShippedText(const std::string& name) {
    std::ifstream in(std::string(TESK_SOURCE_DIR) + "/data/machines/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The ways machine with its strips cut to their first eight symbols: its
// full count judges every combination whole (the alternative line check),
// which on the shipped strips takes seconds.
std::string ShortWaysMachine() {
    nlohmann::json json = nlohmann::json::parse(ShippedText("ways.json"));
    json["config"]["symbolsPerReel"] = 8;
    for (auto& strip : json["reels"]) strip.erase(strip.begin() + 8, strip.end());
    return json.dump();
}

// The simulator and the exact count must agree within four standard errors.
// The bonus machine is left out: its spins cost nothing of their own.
TEST(RtpAgreement, SimulatorLandsNearTheExactReturn) {
    struct Case {
        const char* name;
        std::string text;
        int spins;
    };
    const Case cases[] = {{"tesk.json", ShippedText("tesk.json"), 300000}, {"short ways", ShortWaysMachine(), 300000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tools::MachineSession session(3);
        ASSERT_TRUE(session.LoadText(c.text, c.name));
        const CompiledMachine compiled = CompileMachine(*session.machine());
        EXPECT_EQ(compiled.alternativeLineCheck, std::string(c.name) == "short ways");
        const RtpFigures exact = ExactRtp(compiled);
        ASSERT_TRUE(exact.rtp && exact.mixStdDevPerCost);

        SymbolGen gen(*session.machine());
        gen.engine = SymbolGen::Engine::Fast;
        gen.threads = 2;
        gen.setting.spinsPerTry = c.spins;
        gen.seed = 11;
        gen.Simulate();
        const double simulated = static_cast<double>(gen.log->income) / gen.log->totalCost;
        const double standardError = *exact.mixStdDevPerCost / std::sqrt(static_cast<double>(gen.log->spins));
        EXPECT_NEAR(simulated, *exact.rtp, 4 * standardError);
    }
}

}  // namespace
