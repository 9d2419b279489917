/*
 * Keeps textures in a recency list, with a map from key to list node. Find and Insert stamp an
 * entry with the current frame and put it in front. Trim drops entries from the back through the
 * release callback.
 */
#include "platform/sdl/picture_cache.h"

#include <utility>

namespace Platform {

PictureCache::PictureCache(std::size_t budgetBytes, Release release)
    : budget_(budgetBytes), release_(std::move(release)) {}

SDL_Texture* PictureCache::Find(const std::string& key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return nullptr;
    it->second->lastFrame = frame_;
    // Splicing relinks the node, so the iterator held in the map stays valid.
    order_.splice(order_.begin(), order_, it->second);
    return it->second->texture;
}

void PictureCache::Insert(const std::string& key, SDL_Texture* texture, std::size_t bytes) {
    if (auto it = entries_.find(key); it != entries_.end()) {
        bytes_ -= it->second->bytes;
        released_ += it->second->bytes;
        if (it->second->texture != texture) release_(it->second->texture);
        order_.erase(it->second);
        entries_.erase(it);
    }
    order_.push_front(Entry{key, texture, bytes, frame_});
    entries_.emplace(key, order_.begin());
    bytes_ += bytes;
    Trim();
}

void PictureCache::Trim() {
    // The back has the oldest stamp: if it is this frame's, so are all others.
    while (bytes_ > budget_ && !order_.empty() && order_.back().lastFrame != frame_) {
        Entry& last = order_.back();
        bytes_ -= last.bytes;
        released_ += last.bytes;
        release_(last.texture);
        // The key lives in the list node, so the map entry goes first.
        entries_.erase(last.key);
        order_.pop_back();
    }
}

void PictureCache::SetBudget(std::size_t budgetBytes) {
    budget_ = budgetBytes;
    Trim();
}

void PictureCache::Clear() {
    for (Entry& e : order_) {
        released_ += e.bytes;
        release_(e.texture);
    }
    order_.clear();
    entries_.clear();
    bytes_ = 0;
}

}  // namespace Platform
