#include "shell/skins/skin_setup.h"

#include "engine/ledger/game_info.h"

void MACHINE_SELECTED::Select(const SkinSetup& skin, std::string_view name) {
    Name = name;
    Skin = skin;
    // The ledger is made as the scene wakes and takes its first bet from here.
    RavvelFramework::GameInfo::StartingBet() = Skin.BetList.empty() ? 1 : Skin.BetList.front();
}
