#pragma once
// Registration of component types for scene files: type name, fields and bindable operations.
//
//     // in MyComp.cpp
//     static engine::Registration<MyComp> reg([](auto& r) {
//         r.Field("speed", &MyComp::speed);          // number
//         r.Field("target", &MyComp::target);        // Handle<GameObject>, by path
//         r.Field("onDone", &MyComp::onDone);        // engine::Callbacks
//         r.Op("MoveToLoading", &MyComp::MoveToLoading);
//     });
//
// Field kinds follow from the member type: bool, integers, float, double, std::string, Vec2, Vec3, Color,
// enumerations (names from EnumNames<E>, numbers too), SpriteRef, SoundRef, Handle<GameObject>,
// Handle<AnyComponent>, Callbacks and std::vector of any of these. docs/SCENES.md describes the file format.
#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/FunctionRef.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/scene/AssetRefs.h"
#include "engine/scene/Callbacks.h"

namespace engine {

using Json = nlohmann::json;

/// One member name of an enumeration in scene files.
template <class E> struct EnumName {
    E value;
    const char* name;
};

/// Names of an enumeration's members. Specialize next to the enumeration:
///     template <> struct engine::EnumNames<LoopType> {
///         static constexpr engine::EnumName<LoopType> kNames[] = {{LoopType::Yoyo, "Yoyo"}, ...};
///     };
/// Without a specialization the enumeration is read from numbers only.
template <class E> struct EnumNames {};

/// Where a reference that resolves once the whole tree is built gets written: a plain function and the two
/// pointers it is handed (the place to fill, and what else the filling needs). It holds no callable of its own,
/// so it stays good after the reader that made it has returned, for as long as the place itself does.
struct ReferenceSink {
    /// Fills `place` from the object found (null for an empty path); false when the object lacks what it needs.
    bool (*assign)(void* place, const void* with, GameObject* found) = nullptr;
    void* place = nullptr;
    const void* with = nullptr;
    bool operator()(GameObject* found) const { return assign(place, with, found); }
};

/// What a field reads into while a scene file is loaded; the scene loader implements it.
class FieldReader {
public:
    virtual ~FieldReader() = default;
    /// Reports a problem at the JSON path being read.
    virtual void Error(std::string_view message) = 0;
    /// Steps the JSON path into an array element or a key (for messages), Leave steps back out.
    virtual void Enter(size_t index) = 0;
    virtual void Enter(std::string_view key) = 0;
    virtual void Leave() = 0;
    /// Resolves an object path once the whole tree is built; `assign` gets the object (null for an empty
    /// path) and returns false when the object lacks `wanted` (a component type name), which is then reported.
    virtual void DeferReference(std::string path, ReferenceSink assign, std::string_view wanted) = 0;
    /// Reports a missing asset file.
    virtual void CheckSprite(const std::string& name) = 0;
    virtual void CheckSound(const std::string& name) = 0;
};

namespace detail {
/// A JSON number as a float, held to the float range (a huge value is bad data, not undefined behaviour).
float ToFloat(double v);
// Readers for the plain kinds (SceneFields.cpp). Each reports a wrongly typed value and leaves `out` alone.
bool ReadValue(const Json& j, FieldReader& r, bool& out);
bool ReadValue(const Json& j, FieldReader& r, int64_t& out);
bool ReadValue(const Json& j, FieldReader& r, double& out);
bool ReadValue(const Json& j, FieldReader& r, std::string& out);
bool ReadValue(const Json& j, FieldReader& r, Vec2& out);
bool ReadValue(const Json& j, FieldReader& r, Vec3& out);
bool ReadValue(const Json& j, FieldReader& r, Color& out);
bool ReadValue(const Json& j, FieldReader& r, SpriteRef& out);
bool ReadValue(const Json& j, FieldReader& r, SoundRef& out);
bool ReadValue(const Json& j, FieldReader& r, Callbacks& out);
/// One member of an enumeration as a number and its name.
struct EnumEntry {
    int64_t value;
    const char* name;
};
/// An enumeration by member name or number.
bool ReadEnum(const Json& j, FieldReader& r, std::span<const EnumEntry> names, bool haveNames, int64_t& out);
/// An object path; empty or null clears the reference.
bool ReadReference(const Json& j, FieldReader& r, ReferenceSink assign, std::string_view wanted);
/// A list: `resize` once, then `element` for each entry with the path stepped into it.
bool ReadArray(const Json& j, FieldReader& r, FunctionRef<void(size_t)> resize,
               FunctionRef<void(size_t, const Json&)> element);

template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsHandle : std::false_type {};
template <class T> struct IsHandle<Handle<T>> : std::true_type {};
template <class E>
concept HasEnumNames = requires {
    EnumNames<E>::kNames;
};

/// An enumeration's names as numbers, made by the compiler (nothing is built at start-up).
template <class E> struct EnumTable {
    static constexpr auto entries = [] {
        if constexpr (HasEnumNames<E>) {
            constexpr auto& names = EnumNames<E>::kNames;
            std::array<EnumEntry, std::size(names)> a{};
            for (size_t i = 0; i < a.size(); ++i)
                a[i] = {int64_t(names[i].value), names[i].name};
            return a;
        } else {
            return std::array<EnumEntry, 0>{};
        }
    }();
};

// What a resolved reference writes: an object handle, or a component handle (false when the object lacks it).
template <class H> bool AssignObject(void* place, const void*, GameObject* found) {
    *static_cast<H*>(place) = Handle<GameObject>(found);
    return true;
}
template <class H> bool AssignComponent(void* place, const void*, GameObject* found) {
    using Target = std::remove_cvref_t<decltype(*std::declval<H>())>;
    H& out = *static_cast<H*>(place);
    if (!found) {
        out = H();
        return true;
    }
    Target* c = found->Get<Target>();
    out = H(c);
    return c != nullptr;
}

/// Reads any supported member type.
template <class T> void Read(const Json& j, FieldReader& r, T& out) {
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string> || std::is_same_v<T, Vec2> ||
                  std::is_same_v<T, Vec3> || std::is_same_v<T, Color> || std::is_same_v<T, SpriteRef> ||
                  std::is_same_v<T, SoundRef> || std::is_same_v<T, Callbacks>) {
        ReadValue(j, r, out);
    } else if constexpr (std::is_enum_v<T>) {
        int64_t v = 0;
        using U = std::underlying_type_t<T>;
        if (ReadEnum(j, r, EnumTable<T>::entries, HasEnumNames<T>, v)) {
            if (v < int64_t(std::numeric_limits<U>::min()) ||
                (v > 0 && uint64_t(v) > uint64_t(std::numeric_limits<U>::max())))
                r.Error("enumeration number " + std::to_string(v) + " is out of range");
            else
                out = T(v);
        }
    } else if constexpr (std::is_integral_v<T>) {
        int64_t v = 0;
        if (!ReadValue(j, r, v))
            return;
        if (v < int64_t(std::numeric_limits<T>::min()) ||
            (v > 0 && uint64_t(v) > uint64_t(std::numeric_limits<T>::max())))
            r.Error("integer " + std::to_string(v) + " is out of range");
        else
            out = T(v);
    } else if constexpr (std::is_floating_point_v<T>) {
        double v = 0;
        if (ReadValue(j, r, v))
            out = T(v);
    } else if constexpr (IsHandle<T>::value) {
        using Target = std::remove_cvref_t<decltype(*std::declval<T>())>;
        if constexpr (std::is_same_v<Target, GameObject>) {
            ReadReference(j, r, {&AssignObject<T>, &out, nullptr}, {});
        } else {
            static_assert(std::is_base_of_v<Component, Target>, "Handle fields name objects or components");
            ReadReference(j, r, {&AssignComponent<T>, &out, nullptr}, Target::kTypeName);
        }
    } else if constexpr (IsVector<T>::value) {
        static_assert(!std::is_same_v<T, std::vector<bool>>, "use std::vector<char> or a list of ints for flags");
        ReadArray(
            j, r, [&out](size_t n) { out.assign(n, typename T::value_type{}); },
            [&out, &r](size_t i, const Json& e) { Read(e, r, out[i]); });
    } else {
        static_assert(sizeof(T) == 0, "this member type cannot be set from a scene file");
    }
}

template <class T> constexpr const char* KindName();

/// "a list of " and the kind of an element, joined by the compiler.
template <class E> struct ListKind {
    static constexpr std::string_view head = "a list of ";
    static constexpr std::string_view tail = KindName<E>();
    static constexpr auto text = [] {
        std::array<char, head.size() + tail.size() + 1> a{};
        for (size_t i = 0; i < head.size(); ++i)
            a[i] = head[i];
        for (size_t i = 0; i < tail.size(); ++i)
            a[head.size() + i] = tail[i];
        return a;
    }();
};

/// A kind name for messages ("a number", "a list of object paths"): a static text.
template <class T> constexpr const char* KindName() {
    if constexpr (std::is_same_v<T, bool>)
        return "true or false";
    else if constexpr (std::is_same_v<T, std::string>)
        return "a text";
    else if constexpr (std::is_same_v<T, Vec2>)
        return "[x, y]";
    else if constexpr (std::is_same_v<T, Vec3>)
        return "[x, y, z]";
    else if constexpr (std::is_same_v<T, Color>)
        return "a colour";
    else if constexpr (std::is_same_v<T, SpriteRef>)
        return "a sprite name";
    else if constexpr (std::is_same_v<T, SoundRef>)
        return "a sound name";
    else if constexpr (std::is_same_v<T, Callbacks>)
        return "a list of bindings";
    else if constexpr (std::is_enum_v<T>)
        return "an enumeration member";
    else if constexpr (std::is_integral_v<T>)
        return "an integer";
    else if constexpr (std::is_floating_point_v<T>)
        return "a number";
    else if constexpr (IsHandle<T>::value)
        return "an object path";
    else if constexpr (IsVector<T>::value)
        return ListKind<typename T::value_type>::text.data();
    else
        return "?";
}

/// A few trivially copyable bytes (a member pointer, a function pointer) kept inside a registry entry, beside
/// the plain function that uses them: no wrapper type, vtable or heap block per member.
struct InlineBytes {
    template <class V> static InlineBytes Of(const V& v) {
        static_assert(std::is_trivially_copyable_v<V> && sizeof(V) <= kSize, "too big to keep inline");
        InlineBytes b;
        std::memcpy(b.bytes, &v, sizeof(V));
        return b;
    }
    template <class V> V As() const {
        static_assert(std::is_trivially_copyable_v<V> && std::is_default_constructible_v<V> && sizeof(V) <= kSize);
        V v;
        std::memcpy(&v, bytes, sizeof(V));
        return v;
    }
    static constexpr size_t kSize = 2 * sizeof(void*); ///< a member function pointer's size, the largest kept
    alignas(void*) unsigned char bytes[kSize] = {};
};

/// The bounds of a ranged integer field, as the member's own values converted (and so converted back exactly).
struct FieldBounds {
    int64_t low = 0;
    int64_t high = 0;
};

/// One settable member of objects handed over as `Base` (Component for a component type's fields, or a record
/// read inside one): its member pointer inline, a small function per object and member type that finds the
/// member, and a reader per member type that every field of that type shares.
template <class Base> struct MemberField {
    using Reader = void (*)(void* member, const FieldBounds& bounds, const Json& j, FieldReader& r);
    const char* name = "";
    const char* kind = ""; ///< for messages
    void* (*locate)(const InlineBytes& member, Base& object) = nullptr;
    Reader read = nullptr;
    InlineBytes member;
    FieldBounds bounds;

    /// Reads a scene value into this member of `object`.
    void Read(Base& object, const Json& j, FieldReader& r) const { read(locate(member, object), bounds, j, r); }

    template <class T, class M>
    static MemberField Of(const char* name, const char* kind, M T::*member, Reader read, FieldBounds bounds = {}) {
        return {name, kind, &Locate<T, M>, read, InlineBytes::Of(member), bounds};
    }

private:
    template <class T, class M> static void* Locate(const InlineBytes& member, Base& object) {
        return std::addressof(static_cast<T&>(object).*member.As<M T::*>());
    }
};

/// The reader of a member type, shared by every field of it.
template <class M> void ReadMember(void* member, const FieldBounds&, const Json& j, FieldReader& r) {
    Read(j, r, *static_cast<M*>(member));
}
/// An integer member held to its field's bounds: a value outside them is reported and leaves the member alone.
template <class M> void ReadBounded(void* member, const FieldBounds& bounds, const Json& j, FieldReader& r) {
    M& out = *static_cast<M*>(member);
    M low = M(bounds.low), high = M(bounds.high);
    M v = out;
    Read(j, r, v);
    if (v < low || v > high)
        r.Error("integer " + std::to_string(v) + " is outside " + std::to_string(low) + " to " + std::to_string(high));
    else
        out = v;
}
} // namespace detail

/// A field that scene files can set.
using FieldInfo = detail::MemberField<Component>;

/// The argument an operation takes when bound in a scene.
enum class ArgKind { None, Bool, Int, Float, String, Object };

/// An operation that scene bindings can call.
struct OperationInfo {
    const char* name = "";
    ArgKind argument = ArgKind::None;
    /// Calls `method` on a component of the registered type; a value of another kind passes the default.
    void (*call)(const detail::InlineBytes& method, Component& c, const BindValue& v) = nullptr;
    /// Set instead of `call` for operations of the object itself (component "GameObject": SetActive).
    void (*callObject)(GameObject& o, const BindValue& v) = nullptr;
    detail::InlineBytes method; ///< the member function `call` applies

    void Call(Component& c, const BindValue& v) const { call(method, c, v); }
};

/// Operations a binding can call on the object itself, under the component name "GameObject".
const OperationInfo* FindObjectOperation(std::string_view opName);

/// The scene checker's test of one built component of a type (references resolved, nothing woken): a
/// problem's text, or empty when the component is sound. Unset (false) for most types.
struct ComponentCheck {
    std::string (*run)(const detail::InlineBytes& test, const Component& c) = nullptr;
    detail::InlineBytes test; ///< the registered function, or nothing for a lambda without captures

    std::string operator()(const Component& c) const { return run(test, c); }
    explicit operator bool() const { return run != nullptr; }
};

/// A registered component type.
struct ComponentType {
    const char* name = ""; ///< a static text
    std::unique_ptr<Component> (*create)() = nullptr;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    ComponentCheck check;

    const FieldInfo* FindField(std::string_view fieldName) const;
    const OperationInfo* FindOperation(std::string_view opName) const;
};

/// Every component type that scene files can name. Filled by static Registration objects before main.
class ComponentRegistry {
public:
    static ComponentRegistry& Instance();
    const ComponentType* Find(std::string_view typeName) const;
    /// Starts the entry of a type a Registration describes (`name` a static text). A second type of the same
    /// name is an error in our code: it is logged and described into a spare entry, and the first one stays.
    ComponentType& Begin(const char* name, std::unique_ptr<Component> (*create)());
    /// Ends the description Begin started: the lists are kept at their final size.
    void End(ComponentType& type);
    std::vector<std::string> TypeNames() const;

private:
    std::map<std::string_view, ComponentType, std::less<>> types_;
    ComponentType spare_;
    // the lists being described grow here, so each type's own lists are allocated once, at their size
    std::vector<FieldInfo> fields_;
    std::vector<OperationInfo> operations_;
};

/// Describes one component type's fields and operations (handed to the Registration lambda).
template <class T> class TypeBuilder {
public:
    explicit TypeBuilder(ComponentType& type) : type_(type) {}

    /// A field set from scene files; the kind follows from the member type. Members of base classes work too.
    template <class M, class C> TypeBuilder& Field(const char* name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the member must belong to the registered type or a base");
        type_.fields.push_back(FieldInfo::Of<T, M>(name, detail::KindName<M>(), member, &detail::ReadMember<M>));
        return *this;
    }

    /// An integer field held to a range (a size that allocates: a mask's texels, a particle budget); a value
    /// outside it is reported and leaves the member as it was.
    template <class M, class C>
    requires std::is_integral_v<M> TypeBuilder& Field(const char* name, M C::*member, M min, M max) {
        static_assert(std::is_base_of_v<C, T>, "the member must belong to the registered type or a base");
        type_.fields.push_back(FieldInfo::Of<T, M>(name, detail::KindName<M>(), member, &detail::ReadBounded<M>,
                                                   {int64_t(min), int64_t(max)}));
        return *this;
    }

    /// A field of a type of the game's own (a record of settings, a list of them), read by
    /// `ReadFn(M&, const Json&, FieldReader&)`; `kind` names it for messages.
    template <auto ReadFn, class M, class C> TypeBuilder& Field(const char* name, M C::*member, const char* kind) {
        static_assert(std::is_base_of_v<C, T>, "the member must belong to the registered type or a base");
        type_.fields.push_back(FieldInfo::Of<T, M>(name, kind, member,
                                                   [](void* m, const detail::FieldBounds&, const Json& j,
                                                      FieldReader& r) { ReadFn(*static_cast<M*>(m), j, r); }));
        return *this;
    }

    /// A test the scene checker runs on every built component of this type: `fn(const T&)` returns a problem's
    /// text, or empty when the component is sound. A function, or a lambda without captures.
    template <class F> TypeBuilder& Check(F fn) {
        static_assert(std::is_trivially_copyable_v<F> && std::is_default_constructible_v<F>,
                      "a check is a function or a lambda without captures");
        type_.check.test = detail::InlineBytes::Of(fn);
        type_.check.run = [](const detail::InlineBytes& test, const Component& c) {
            return std::string(test.As<F>()(static_cast<const T&>(c)));
        };
        return *this;
    }

    /// An operation scene bindings can call: void(), void(bool), void(int), void(float), void(std::string),
    /// void(const std::string&) or void(GameObject*).
    template <class C> TypeBuilder& Op(const char* name, void (C::*fn)()) {
        return Add<C, void (T::*)()>(name, ArgKind::None, fn, [](T& c, void (T::*f)(), const BindValue&) { (c.*f)(); });
    }
    template <class C> TypeBuilder& Op(const char* name, void (C::*fn)(bool)) {
        return Add<C, void (T::*)(bool)>(name, ArgKind::Bool, fn,
                                         [](T& c, void (T::*f)(bool), const BindValue& v) { (c.*f)(Get<bool>(v)); });
    }
    template <class C> TypeBuilder& Op(const char* name, void (C::*fn)(int)) {
        return Add<C, void (T::*)(int)>(name, ArgKind::Int, fn,
                                        [](T& c, void (T::*f)(int), const BindValue& v) { (c.*f)(Get<int>(v)); });
    }
    template <class C> TypeBuilder& Op(const char* name, void (C::*fn)(float)) {
        return Add<C, void (T::*)(float)>(name, ArgKind::Float, fn,
                                          [](T& c, void (T::*f)(float), const BindValue& v) { (c.*f)(Get<float>(v)); });
    }
    template <class C> TypeBuilder& Op(const char* name, void (C::*fn)(std::string)) {
        return Add<C, void (T::*)(std::string)>(
            name, ArgKind::String, fn,
            [](T& c, void (T::*f)(std::string), const BindValue& v) { (c.*f)(Get<std::string>(v)); });
    }
    template <class C> TypeBuilder& Op(const char* name, void (C::*fn)(const std::string&)) {
        return Add<C, void (T::*)(const std::string&)>(
            name, ArgKind::String, fn,
            [](T& c, void (T::*f)(const std::string&), const BindValue& v) { (c.*f)(Get<std::string>(v)); });
    }
    template <class C> TypeBuilder& Op(const char* name, void (C::*fn)(GameObject*)) {
        return Add<C, void (T::*)(GameObject*)>(
            name, ArgKind::Object, fn,
            [](T& c, void (T::*f)(GameObject*), const BindValue& v) { (c.*f)(Get<Handle<GameObject>>(v).Get()); });
    }

private:
    template <class V> static V Get(const BindValue& v) {
        if (auto* p = std::get_if<V>(&v))
            return *p;
        if constexpr (std::is_same_v<V, float>)
            if (auto* i = std::get_if<int>(&v))
                return float(*i); // a whole number given to a float operation
        return V{};
    }
    // One calling function per type and signature; the member function itself is kept in the entry.
    template <class C, class P, class Apply> TypeBuilder& Add(const char* name, ArgKind kind, P method, Apply) {
        static_assert(std::is_base_of_v<C, T>, "the operation must belong to the registered type or a base");
        static_assert(std::is_empty_v<Apply>);
        type_.operations.push_back({name, kind,
                                    [](const detail::InlineBytes& m, Component& c, const BindValue& v) {
                                        Apply{}(static_cast<T&>(c), m.As<P>(), v);
                                    },
                                    nullptr, detail::InlineBytes::Of(method)});
        return *this;
    }
    ComponentType& type_;
};

/// Registers T at static initialisation. Put one in T's .cpp file (the game library is linked whole, so it runs).
template <class T> class Registration {
public:
    /// Registers under T::kTypeName.
    template <class F> explicit Registration(F&& describe) : Registration(T::kTypeName, std::forward<F>(describe)) {}
    /// Registers under a given name (it should equal T::kTypeName, which the checker and TypeName() use).
    template <class F> Registration(const char* name, F&& describe) {
        ComponentRegistry& registry = ComponentRegistry::Instance();
        ComponentType& type = registry.Begin(name, [] { return std::unique_ptr<Component>(new T()); });
        TypeBuilder<T> builder(type);
        describe(builder);
        registry.End(type);
    }
};

} // namespace engine
