#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <unordered_map>

struct SDL_Texture;

namespace Platform {

// Textures by key within a byte budget, least recently used out. A texture
// used in the current frame is never let go, so the cache may stand over its
// budget while one frame draws more than it holds; it comes back under as
// the next frames make new ones.
class PictureCache {
public:
    using Release = std::function<void(SDL_Texture*)>;
    PictureCache(std::size_t budgetBytes, Release release);
    ~PictureCache() { Clear(); }
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    // The texture kept under the key, marked as used this frame, or null.
    SDL_Texture* Find(const std::string& key);
    // Keeps the texture (used this frame), then lets go of the least recently
    // used others until the budget holds or only this frame's are left.
    void Insert(const std::string& key, SDL_Texture* texture, std::size_t bytes);
    // A new frame begins: what the last one used may go from now on.
    void EndFrame() { ++frame_; }
    void Clear();
    // Lets go of the least recently used until the new budget holds (this frame's stay).
    void SetBudget(std::size_t budgetBytes);

    std::size_t bytes() const { return bytes_; }
    std::size_t size() const { return entries_.size(); }
    std::size_t budget() const { return budget_; }
    // Bytes let go of since the cache was made.
    std::size_t releasedBytes() const { return released_; }

private:
    struct Entry {
        std::string key;
        SDL_Texture* texture;
        std::size_t bytes;
        std::uint64_t lastFrame;
    };
    void Trim();

    std::size_t budget_;
    Release release_;
    // Most recently used first.
    std::list<Entry> order_;
    std::unordered_map<std::string, std::list<Entry>::iterator> entries_;
    std::size_t bytes_ = 0;
    std::size_t released_ = 0;
    std::uint64_t frame_ = 0;
};

}  // namespace Platform
