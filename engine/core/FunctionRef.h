#pragma once
#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

template <class Signature> class FunctionRef;

/// A callable lent for the length of one call: the address of the caller's callable and one plain function that
/// calls it. It owns nothing and never allocates, so hand one only to a function that calls it before returning
/// and keeps no copy (a list reader calling back for each element).
template <class R, class... Args> class FunctionRef<R(Args...)> {
public:
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, FunctionRef> && std::is_invocable_r_v<R, F&, Args...>)
        FunctionRef(F&& f) // NOLINT: implicit from any fitting callable, as a parameter type
        : object_(const_cast<void*>(static_cast<const void*>(std::addressof(f)))), call_([](void* o, Args... a) -> R {
              return (*static_cast<std::remove_reference_t<F>*>(o))(std::forward<Args>(a)...);
          }) {}

    R operator()(Args... a) const { return call_(object_, std::forward<Args>(a)...); }

private:
    void* object_;
    R (*call_)(void*, Args...);
};

} // namespace engine
