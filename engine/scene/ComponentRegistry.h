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
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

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
    virtual void DeferReference(std::string path, std::function<bool(GameObject*)> assign, std::string_view wanted) = 0;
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
/// An enumeration by member name or number.
bool ReadEnum(const Json& j, FieldReader& r, const std::vector<std::pair<int64_t, const char*>>& names, bool haveNames,
              int64_t& out);
/// An object path; empty or null clears the reference.
bool ReadReference(const Json& j, FieldReader& r, std::function<bool(GameObject*)> assign, std::string_view wanted);
/// A list: `resize` once, then `element` for each entry with the path stepped into it.
bool ReadArray(const Json& j, FieldReader& r, const std::function<void(size_t)>& resize,
               const std::function<void(size_t, const Json&)>& element);

template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsHandle : std::false_type {};
template <class T> struct IsHandle<Handle<T>> : std::true_type {};
template <class E>
concept HasEnumNames = requires {
    EnumNames<E>::kNames;
};

/// Reads any supported member type.
template <class T> void Read(const Json& j, FieldReader& r, T& out) {
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string> || std::is_same_v<T, Vec2> ||
                  std::is_same_v<T, Vec3> || std::is_same_v<T, Color> || std::is_same_v<T, SpriteRef> ||
                  std::is_same_v<T, SoundRef> || std::is_same_v<T, Callbacks>) {
        ReadValue(j, r, out);
    } else if constexpr (std::is_enum_v<T>) {
        static const std::vector<std::pair<int64_t, const char*>> names = [] {
            std::vector<std::pair<int64_t, const char*>> v;
            if constexpr (HasEnumNames<T>)
                for (const auto& n : EnumNames<T>::kNames)
                    v.emplace_back(int64_t(n.value), n.name);
            return v;
        }();
        int64_t v = 0;
        using U = std::underlying_type_t<T>;
        if (ReadEnum(j, r, names, HasEnumNames<T>, v)) {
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
            ReadReference(j, r,
                          [&out](GameObject* o) {
                              out = Handle<GameObject>(o);
                              return true;
                          },
                          {});
        } else {
            static_assert(std::is_base_of_v<Component, Target>, "Handle fields name objects or components");
            ReadReference(
                j, r,
                [&out](GameObject* o) {
                    if (!o) {
                        out = T();
                        return true;
                    }
                    Target* c = o->Get<Target>();
                    out = T(c);
                    return c != nullptr;
                },
                Target::kTypeName);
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

/// A kind name for messages ("a number", "a list of object paths").
template <class T> std::string KindName() {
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
        return "a list of " + KindName<typename T::value_type>();
    else
        return "?";
}
} // namespace detail

/// A field that scene files can set.
struct FieldInfo {
    std::string name;
    std::string kind; ///< for messages
    std::function<void(Component&, const Json&, FieldReader&)> read;
};

/// The argument an operation takes when bound in a scene.
enum class ArgKind { None, Bool, Int, Float, String, Object };

/// An operation that scene bindings can call.
struct OperationInfo {
    std::string name;
    ArgKind argument = ArgKind::None;
    /// Calls it on a component of the registered type; a value of another kind passes the default.
    std::function<void(Component&, const BindValue&)> call;
    /// Set instead of `call` for operations of the object itself (component "GameObject": SetActive).
    std::function<void(GameObject&, const BindValue&)> callObject;
};

/// Operations a binding can call on the object itself, under the component name "GameObject".
const OperationInfo* FindObjectOperation(std::string_view opName);

/// A registered component type.
struct ComponentType {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    /// The scene checker's test of one built component (references resolved, nothing woken): a problem's
    /// text, or empty when the component is sound. Unset for most types.
    std::function<std::string(const Component&)> check;

    const FieldInfo* FindField(std::string_view fieldName) const;
    const OperationInfo* FindOperation(std::string_view opName) const;
};

/// Every component type that scene files can name. Filled by static Registration objects before main.
class ComponentRegistry {
public:
    static ComponentRegistry& Instance();
    const ComponentType* Find(std::string_view typeName) const;
    /// Adds a type; a second type of the same name is an error in our code (logged, the first one stays).
    void Add(ComponentType type);
    std::vector<std::string> TypeNames() const;

private:
    std::map<std::string, ComponentType, std::less<>> types_;
};

/// Describes one component type's fields and operations (handed to the Registration lambda).
template <class T> class TypeBuilder {
public:
    explicit TypeBuilder(ComponentType& type) : type_(type) {}

    /// A field set from scene files; the kind follows from the member type. Members of base classes work too.
    template <class M, class C> TypeBuilder& Field(const char* name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the member must belong to the registered type or a base");
        type_.fields.push_back({name, detail::KindName<M>(), [member](Component& c, const Json& j, FieldReader& r) {
                                    detail::Read(j, r, static_cast<T&>(c).*member);
                                }});
        return *this;
    }

    /// An integer field held to a range (a size that allocates: a mask's texels, a particle budget); a value
    /// outside it is reported and leaves the member as it was.
    template <class M, class C>
    requires std::is_integral_v<M> TypeBuilder& Field(const char* name, M C::*member, M min, M max) {
        static_assert(std::is_base_of_v<C, T>, "the member must belong to the registered type or a base");
        type_.fields.push_back(
            {name, detail::KindName<M>(), [member, min, max](Component& c, const Json& j, FieldReader& r) {
                 M v = static_cast<T&>(c).*member;
                 detail::Read(j, r, v);
                 if (v < min || v > max)
                     r.Error("integer " + std::to_string(v) + " is outside " + std::to_string(min) + " to " +
                             std::to_string(max));
                 else
                     static_cast<T&>(c).*member = v;
             }});
        return *this;
    }

    /// A test the scene checker runs on every built component of this type: `fn(const T&)` returns a problem's
    /// text, or empty when the component is sound.
    template <class F> TypeBuilder& Check(F fn) {
        type_.check = [fn](const Component& c) { return std::string(fn(static_cast<const T&>(c))); };
        return *this;
    }

    /// An operation scene bindings can call: void(), void(bool), void(int), void(float), void(std::string),
    /// void(const std::string&) or void(GameObject*).
    template <class C> TypeBuilder& Op(const char* name, void (C::*fn)()) {
        return Add<C>(name, ArgKind::None, [fn](C& c, const BindValue&) { (c.*fn)(); });
    }
    template <class C> TypeBuilder& Op(const char* name, void (C::*fn)(bool)) {
        return Add<C>(name, ArgKind::Bool, [fn](C& c, const BindValue& v) { (c.*fn)(Get<bool>(v)); });
    }
    template <class C> TypeBuilder& Op(const char* name, void (C::*fn)(int)) {
        return Add<C>(name, ArgKind::Int, [fn](C& c, const BindValue& v) { (c.*fn)(Get<int>(v)); });
    }
    template <class C> TypeBuilder& Op(const char* name, void (C::*fn)(float)) {
        return Add<C>(name, ArgKind::Float, [fn](C& c, const BindValue& v) { (c.*fn)(Get<float>(v)); });
    }
    template <class C> TypeBuilder& Op(const char* name, void (C::*fn)(std::string)) {
        return Add<C>(name, ArgKind::String, [fn](C& c, const BindValue& v) { (c.*fn)(Get<std::string>(v)); });
    }
    template <class C> TypeBuilder& Op(const char* name, void (C::*fn)(const std::string&)) {
        return Add<C>(name, ArgKind::String, [fn](C& c, const BindValue& v) { (c.*fn)(Get<std::string>(v)); });
    }
    template <class C> TypeBuilder& Op(const char* name, void (C::*fn)(GameObject*)) {
        return Add<C>(name, ArgKind::Object,
                      [fn](C& c, const BindValue& v) { (c.*fn)(Get<Handle<GameObject>>(v).Get()); });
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
    template <class C, class F> TypeBuilder& Add(const char* name, ArgKind kind, F f) {
        static_assert(std::is_base_of_v<C, T>, "the operation must belong to the registered type or a base");
        type_.operations.push_back(
            {name, kind, [f](Component& c, const BindValue& v) { f(static_cast<C&>(static_cast<T&>(c)), v); }, {}});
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
        ComponentType type;
        type.name = name;
        type.create = [] { return std::unique_ptr<Component>(new T()); };
        TypeBuilder<T> builder(type);
        describe(builder);
        ComponentRegistry::Instance().Add(std::move(type));
    }
};

} // namespace engine
