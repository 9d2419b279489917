/*
 * Walks a folder tree for pictures and lists each under two names, which PictureNames reduces to a
 * set.
 */
#include "platform/ui/picture_files.h"

#include <system_error>

namespace Platform {

std::vector<PictureFile> FindPictures(const std::filesystem::path& root) {
    std::vector<PictureFile> found;
    std::error_code ec;
    // A root that cannot be opened gives an empty list; an error while stepping ends the walk and
    // keeps what was found.
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec); !ec && it != std::filesystem::end(it);
         it.increment(ec)) {
        const auto& path = it->path();
        const std::string ext = path.extension().string();
        // Case matters, so ".PNG" is skipped.
        if (ext != ".svg" && ext != ".png") continue;
        found.push_back({std::filesystem::relative(path, root).replace_extension().generic_string(), path});
        found.push_back({path.stem().string(), path});
    }
    return found;
}

std::set<std::string, std::less<>> PictureNames(const std::filesystem::path& root) {
    std::set<std::string, std::less<>> names;
    // A file directly in the root yields the same name twice; the set keeps one.
    for (PictureFile& picture : FindPictures(root)) names.insert(std::move(picture.name));
    return names;
}

}  // namespace Platform
