#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

/// A notification with any number of listeners; a listener added or removed while it fires takes effect next time.
template <class... Args> class Event {
public:
    using Fn = std::function<void(Args...)>;
    /// Adds a listener; the id removes it again.
    uint64_t Add(Fn fn) {
        listeners_.push_back({nextId_, std::move(fn)});
        return nextId_++;
    }
    void Remove(uint64_t id) {
        for (auto& l : listeners_)
            if (l.id == id)
                l.fn = nullptr;
        dirty_ = true;
    }
    /// Removes every listener (while firing, the rest of this firing is skipped).
    void Clear() {
        if (firing_ == 0) {
            listeners_.clear();
            return;
        }
        for (auto& l : listeners_)
            l.fn = nullptr;
        dirty_ = true;
    }
    void operator()(Args... args) {
        size_t n = listeners_.size();
        ++firing_;
        for (size_t i = 0; i < n; ++i)
            if (listeners_[i].fn) {
                auto fn = listeners_[i].fn; // the listener may remove itself
                fn(args...);
            }
        if (--firing_ == 0 && dirty_) {
            std::erase_if(listeners_, [](const Listener& l) { return !l.fn; });
            dirty_ = false;
        }
    }
    size_t Count() const {
        size_t n = 0;
        for (auto& l : listeners_)
            n += l.fn ? 1 : 0;
        return n;
    }

private:
    struct Listener {
        uint64_t id;
        Fn fn;
    };
    std::vector<Listener> listeners_;
    uint64_t nextId_ = 1;
    int firing_ = 0;
    bool dirty_ = false;
};

} // namespace engine
