#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Platform {

using ListenerId = std::uint64_t;

// An observer channel: listeners run in the order they were added, with one
// payload or none. Listeners may add or remove listeners while it is raised:
// one added then waits for the next raise; one removed before its turn is skipped.
template <class... Payload>
class Channel {
    static_assert(sizeof...(Payload) <= 1, "a channel carries one payload or none");

public:
    using Listener = std::function<void(Payload...)>;

    ListenerId AddListener(Listener listener) {
        auto entry = std::make_shared<Entry>(Entry{++lastId_, std::move(listener), true});
        entries_.push_back(entry);
        return entry->id;
    }

    bool RemoveListener(ListenerId id) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if ((*it)->id == id) {
                (*it)->live = false;
                entries_.erase(it);
                return true;
            }
        }
        return false;
    }

    void RemoveAllListeners() {
        for (auto& entry : entries_) entry->live = false;
        entries_.clear();
    }

    std::size_t ListenerCount() const { return entries_.size(); }

    void Raise(Payload... payload) const {
        const auto snapshot = entries_;
        for (const auto& entry : snapshot) {
            if (entry->live) entry->listener(payload...);
        }
    }

private:
    struct Entry {
        ListenerId id;
        Listener listener;
        bool live;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
    ListenerId lastId_ = 0;
};

}  // namespace Platform
