#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace Platform {

// A picture under the assets folder and a name it is found by.
struct PictureFile {
    std::string name;
    std::filesystem::path file;
};

// Every SVG and PNG below `root`, each twice: by its path below the folder
// without extension ("ui/button_normal") and by its file stem alone
// ("button_normal"). A stem that several files share names the first found.
// The names an image's `sprite` can take.
std::vector<PictureFile> FindPictures(const std::filesystem::path& root);
std::set<std::string, std::less<>> PictureNames(const std::filesystem::path& root);

}  // namespace Platform
