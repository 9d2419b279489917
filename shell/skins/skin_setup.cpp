/*
 * Copies the chosen skin and its name into the process-wide holder.
 */
#include "shell/skins/skin_setup.h"

void MACHINE_SELECTED::Select(const SkinSetup& skin, std::string_view name) {
    Name = name;
    Skin = skin;
}
