/*
 * Stores a callable of any fitting type in a raw buffer and reaches it through a table of
 * functions made for that type. Assign constructs the callable and sets the table pointer; calls,
 * moves, copies and destruction then go through that pointer. A null pointer means empty, so the
 * buffer holds a live object exactly when the pointer is set. Assign, MoveFrom and CopyFrom do not
 * destroy an old callable, so assignments call Reset first.
 */
#pragma once
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <class Signature, size_t Capacity = 48> class InlineFunction;

/// A callable kept inside a fixed buffer: storing one never allocates. A callable whose captures do not fit is
/// refused at compile time, so a tween's completion call can never hide a heap allocation.
template <class R, class... Args, size_t Capacity> class InlineFunction<R(Args...), Capacity> {
public:
    InlineFunction() = default;
    InlineFunction(std::nullptr_t) {} // NOLINT: lets callers write `= nullptr`
    // Without this constraint, copying a non-const InlineFunction would pick this template over
    // the copy constructor and try to store the wrapper inside itself.
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, InlineFunction>>>
    InlineFunction(F&& f) { // NOLINT: implicit from any fitting callable, like std::function
        Assign(std::forward<F>(f));
    }
    InlineFunction(InlineFunction&& o) noexcept { MoveFrom(o); }
    InlineFunction(const InlineFunction& o) { CopyFrom(o); }
    InlineFunction& operator=(InlineFunction&& o) noexcept {
        if (this != &o) {
            Reset();
            MoveFrom(o);
        }
        return *this;
    }
    InlineFunction& operator=(const InlineFunction& o) {
        if (this != &o) {
            Reset();
            CopyFrom(o);
        }
        return *this;
    }
    InlineFunction& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, InlineFunction>>>
    InlineFunction& operator=(F&& f) {
        Reset();
        Assign(std::forward<F>(f));
        return *this;
    }
    ~InlineFunction() { Reset(); }

    explicit operator bool() const { return ops_ != nullptr; }
    // Calling an empty wrapper dereferences a null table, so test it first. The cast lets a const
    // wrapper run a callable that changes its own captures.
    R operator()(Args... args) const { return ops_->call(const_cast<void*>(Storage()), std::forward<Args>(args)...); }

    void Reset() {
        if (ops_)
            ops_->destroy(Storage());
        ops_ = nullptr;
    }

private:
    // One static table exists per callable type, so a wrapper pays for a single pointer beside its
    // buffer.
    struct Ops {
        R (*call)(void*, Args&&...);
        void (*move)(void* dst, void* src);
        void (*copy)(void* dst, const void* src);
        void (*destroy)(void*);
    };
    template <class F> static constexpr void (*CopyOp())(void*, const void*) {
        if constexpr (std::is_copy_constructible_v<F>)
            return [](void* d, const void* s) { ::new (d) F(*static_cast<const F*>(s)); };
        else
            return nullptr; // a move-only callable leaves its copies empty
    }
    template <class F> static const Ops* OpsFor() {
        static constexpr Ops ops{
            [](void* p, Args&&... a) -> R { return (*static_cast<F*>(p))(std::forward<Args>(a)...); },
            [](void* d, void* s) { ::new (d) F(std::move(*static_cast<F*>(s))); }, CopyOp<F>(),
            [](void* p) { static_cast<F*>(p)->~F(); }};
        return &ops;
    }
    template <class F> void Assign(F&& f) {
        using D = std::decay_t<F>;
        // A null function or member pointer leaves the wrapper empty, so its bool test is false
        // instead of a later call jumping through null.
        if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D>) {
            if (!f)
                return;
        }
        static_assert(sizeof(D) <= Capacity, "captures too big for an inline callable: capture less (a handle, "
                                             "a pointer, an index) or raise the capacity");
        static_assert(alignof(D) <= alignof(std::max_align_t), "over-aligned callable");
        ::new (Storage()) D(std::forward<F>(f));
        // Set only after construction: if the constructor throws, the wrapper stays empty and
        // Reset will not destroy an object that never existed.
        ops_ = OpsFor<D>();
    }
    void MoveFrom(InlineFunction& o) {
        if (!o.ops_)
            return;
        o.ops_->move(Storage(), o.Storage());
        ops_ = o.ops_;
        // Moving leaves a moved-from object behind in the source; this destroys it and makes the
        // source empty.
        o.Reset();
    }
    void CopyFrom(const InlineFunction& o) {
        if (!o.ops_ || !o.ops_->copy)
            return;
        o.ops_->copy(Storage(), o.Storage());
        ops_ = o.ops_;
    }
    void* Storage() { return buffer_; }
    const void* Storage() const { return buffer_; }

    // Aligned for any type that passes Assign's alignment check; the bytes mean nothing while ops_
    // is null.
    alignas(std::max_align_t) unsigned char buffer_[Capacity];
    const Ops* ops_ = nullptr;
};

} // namespace engine
