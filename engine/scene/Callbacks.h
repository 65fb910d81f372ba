#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Handle.h"

namespace engine {

class GameObject;
struct OperationInfo;

/// An argument of a bound operation: none, a flag, an integer, a float, a text or an object.
using BindValue = std::variant<std::monostate, bool, int, float, std::string, Handle<GameObject>>;

/// One notification target set in a scene: an object, a component type on it, an operation and its argument.
struct EventBinding {
    Handle<GameObject> target;
    std::string targetPath;                   ///< as written in the scene, for messages
    std::string component;                    ///< registered type name ("GameObject" for the object itself)
    std::string operationName;                ///< as written in the scene
    const OperationInfo* operation = nullptr; ///< resolved by the loader; null leaves the binding inert
    BindValue argument;
    bool hasArgument = false; ///< without one, a notification's own value is passed when the kinds match
};

/// The targets of one notification (a click, a value change): bindings from the scene plus listeners from code.
class Callbacks {
public:
    /// Calls every binding and listener, in that order.
    void Invoke() const { Invoke(BindValue{}); }
    /// Same, handing `value` to bindings that were given no argument of their own.
    void Invoke(const BindValue& value) const;

    /// Adds a listener from code; the id removes it.
    uint64_t AddListener(std::function<void(const BindValue&)> fn) {
        listeners_.push_back({nextId_, std::move(fn)});
        return nextId_++;
    }
    /// Adds a listener from code that ignores the value.
    uint64_t AddListener(std::function<void()> fn) {
        return AddListener([f = std::move(fn)](const BindValue&) { f(); });
    }
    void RemoveListener(uint64_t id) {
        std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
    }

    /// Scene bindings, in file order.
    std::vector<EventBinding> bindings;
    /// Bindings plus listeners.
    size_t Count() const { return bindings.size() + listeners_.size(); }

private:
    struct Listener {
        uint64_t id;
        std::function<void(const BindValue&)> fn;
    };
    std::vector<Listener> listeners_;
    uint64_t nextId_ = 1;
};

} // namespace engine
