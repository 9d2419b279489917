#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Platform {

namespace ChannelDetail {

// The part of a channel that its connections reach: they hold it weakly, so a
// connection outliving its channel finds nothing left to take off.
class ListenerList {
public:
    virtual ~ListenerList() = default;
    virtual void Remove(std::uint64_t id) = 0;
    virtual bool Contains(std::uint64_t id) const = 0;
};

}  // namespace ChannelDetail

// One listener's place on a channel. A plain handle: copying or dropping it
// leaves the listener on; Disconnect takes it off, also while the channel is
// raised, and does nothing once the channel is gone.
class Connection {
public:
    Connection() = default;

    void Disconnect() {
        if (auto list = list_.lock()) list->Remove(id_);
        list_.reset();
    }
    bool Connected() const {
        const auto list = list_.lock();
        return list && list->Contains(id_);
    }

private:
    template <class... Payload>
    friend class Channel;
    Connection(std::weak_ptr<ChannelDetail::ListenerList> list, std::uint64_t id) : list_(std::move(list)), id_(id) {}

    std::weak_ptr<ChannelDetail::ListenerList> list_;
    std::uint64_t id_ = 0;
};

// A connection that disconnects when it goes: what a component keeps for each
// listener it puts on another object's channel, so that neither may outlive
// the other with a listener left dangling.
class ScopedConnection {
public:
    ScopedConnection() = default;
    ScopedConnection(Connection connection) : connection_(std::move(connection)) {}  // NOLINT: implicit by design
    ScopedConnection(ScopedConnection&& other) noexcept : connection_(std::exchange(other.connection_, {})) {}
    ScopedConnection& operator=(ScopedConnection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            connection_ = std::exchange(other.connection_, {});
        }
        return *this;
    }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ~ScopedConnection() { Disconnect(); }

    void Disconnect() { connection_.Disconnect(); }
    bool Connected() const { return connection_.Connected(); }
    // Hands the listener back without taking it off.
    Connection Release() { return std::exchange(connection_, {}); }

private:
    Connection connection_;
};

// Every listener one object puts on other objects' channels: all are taken off
// when it goes, or at DisconnectAll. A copy holds none, so a component that
// keeps one can still be cloned (the clone connects its own as it wakes).
class Connections {
public:
    Connections() = default;
    Connections(const Connections&) {}
    Connections& operator=(const Connections&) { return *this; }
    Connections(Connections&&) noexcept = default;
    Connections& operator=(Connections&&) noexcept = default;

    template <class Channel, class Listener>
    void Listen(Channel& channel, Listener&& listener) {
        connections_.emplace_back(channel.AddListener(std::forward<Listener>(listener)));
    }
    void DisconnectAll() { connections_.clear(); }

private:
    std::vector<ScopedConnection> connections_;
};

// An observer channel: listeners run in the order they were added, with one
// payload or none. Listeners may add or remove listeners while it is raised:
// one added then waits for the next raise; one removed before its turn is
// skipped. A listener may even destroy the channel: those after it are skipped.
// A copy of a channel starts with no listeners, since connections belong to
// the channel they were made on.
template <class... Payload>
class Channel {
    static_assert(sizeof...(Payload) <= 1, "a channel carries one payload or none");

public:
    using Listener = std::function<void(Payload...)>;

    Channel() = default;
    Channel(const Channel&) : Channel() {}
    Channel& operator=(const Channel&) { return *this; }
    ~Channel() { list_->Clear(); }

    Connection AddListener(Listener listener) {
        const std::uint64_t id = ++list_->lastId;
        list_->entries.push_back(std::make_shared<Entry>(Entry{id, std::move(listener), true}));
        return Connection(list_, id);
    }

    void RemoveAllListeners() { list_->Clear(); }

    std::size_t ListenerCount() const { return list_->entries.size(); }

    void Raise(Payload... payload) const {
        const auto snapshot = list_->entries;
        for (const auto& entry : snapshot) {
            if (entry->live) entry->listener(payload...);
        }
    }

private:
    struct Entry {
        std::uint64_t id;
        Listener listener;
        bool live;
    };
    struct List final : ChannelDetail::ListenerList {
        std::vector<std::shared_ptr<Entry>> entries;
        std::uint64_t lastId = 0;

        void Remove(std::uint64_t id) override {
            for (auto it = entries.begin(); it != entries.end(); ++it) {
                if ((*it)->id == id) {
                    (*it)->live = false;
                    entries.erase(it);
                    return;
                }
            }
        }
        bool Contains(std::uint64_t id) const override {
            for (const auto& entry : entries)
                if (entry->id == id) return true;
            return false;
        }
        void Clear() {
            for (auto& entry : entries) entry->live = false;
            entries.clear();
        }
    };
    std::shared_ptr<List> list_ = std::make_shared<List>();
};

}  // namespace Platform
