#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/runtime.h"
#include "engine/data/machine_loader.h"
#include "themed/item_shop/item_shop_catalogue.h"
#include "shell/coin_shop/coin_catalogue.h"
#include "shell/skins/skin_catalogue.h"

namespace {

namespace fs = std::filesystem;

const fs::path kData = fs::path(TESK_SOURCE_DIR) / "data";
const fs::path kAssets = fs::path(TESK_SOURCE_DIR) / "assets";

// Each kind of data file with the check the game reads it through: the files
// it claims (by their path below data/) and the fault lines it gives.
struct Catalogue {
    const char* name;
    std::function<bool(const fs::path& relative)> claims;
    std::function<std::vector<std::string>(const fs::path& file)> check;
};

const Catalogue kCatalogues[] = {
    {"machine",
     [](const fs::path& relative) { return relative.parent_path() == "machines" && relative.extension() == ".json"; },
     [](const fs::path& file) {
         Platform::Runtime runtime(1);
         return RavvelFramework::MachineLoader::LoadFile(file, runtime.world).errors;
     }},
    {"skins", [](const fs::path& relative) { return relative == "skins.json"; },
     [](const fs::path& file) { return SkinCatalogue::Load(file, SkinNames::Game(kAssets)).errors; }},
    {"coin shop", [](const fs::path& relative) { return relative == "coins.json"; },
     [](const fs::path& file) { return CoinCatalogue::Load(file).errors; }},
    {"item shop", [](const fs::path& relative) { return relative == "shop.json"; },
     [](const fs::path& file) { return Corvala::Slot::LoadShopCatalogue(file).errors; }},
};

// A file added under data/ is checked without an edit here; one that no
// catalogue reads is a fault too, as the game would never open it.
TEST(DataFiles, EveryFileUnderDataPassesItsCataloguesCheck) {
    std::size_t checked = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kData)) {
        if (!entry.is_regular_file()) continue;
        const fs::path relative = entry.path().lexically_relative(kData);
        SCOPED_TRACE(relative.string());
        std::vector<const Catalogue*> readers;
        for (const Catalogue& catalogue : kCatalogues)
            if (catalogue.claims(relative)) readers.push_back(&catalogue);
        ASSERT_EQ(readers.size(), 1u) << "expected one catalogue to read the file";
        EXPECT_EQ(readers[0]->check(entry.path()), std::vector<std::string>{}) << readers[0]->name;
        ++checked;
    }
    EXPECT_GE(checked, std::size(kCatalogues));
}

}  // namespace
