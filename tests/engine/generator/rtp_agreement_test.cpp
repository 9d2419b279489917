#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/generator/compiled_machine.h"
#include "engine/generator/exact_rtp.h"
#include "engine/generator/symbol_gen.h"
#include "engine/generator/symbol_gen_log.h"
#include "engine/tools/machine_session.h"

using namespace RavvelFramework;

namespace {

// The simulator and the exact count must agree within four standard errors
// on the shipped main machine. The ways machine is left out (the exact count
// does not apply its alternative line check, the simulator does), and so is
// the bonus machine, whose spins cost nothing of its own.
TEST(RtpAgreement, SimulatorLandsNearTheExactReturn) {
    struct Case {
        const char* file;
        int spins;
    };
    for (const Case& c : {Case{"tesk.json", 150000}}) {
        Tools::MachineSession session(3);
        ASSERT_TRUE(session.LoadFile(std::string(TESK_SOURCE_DIR) + "/data/machines/" + c.file)) << c.file;
        const RtpFigures exact = ExactRtp(CompileMachine(*session.machine()));
        ASSERT_TRUE(exact.rtp && exact.mixStdDevPerCost) << c.file;

        SymbolGen gen(*session.machine());
        gen.setting.spinsPerTry = c.spins;
        gen.seed = 11;
        gen.Simulate();
        const double simulated = static_cast<double>(gen.log->income) / gen.log->totalCost;
        const double standardError = *exact.mixStdDevPerCost / std::sqrt(static_cast<double>(c.spins));
        EXPECT_NEAR(simulated, *exact.rtp, 4 * standardError) << c.file;
    }
}

}  // namespace
