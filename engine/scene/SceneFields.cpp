/*
 * Keeps the table of component types with their fields and operations, fires event callbacks and
 * turns JSON values into C++ values. The loader finds a type by name, then the field a JSON key
 * names, and the readers below do the conversion. A reader that meets the wrong kind of value
 * reports it through the FieldReader, which knows the place in the file. Object references take a
 * second step: DeferReference gets an assign function to run once the tree is built. An event
 * binding goes live in that step too, and Invoke passes over one that did not.
 */
#include <algorithm>
#include <cfloat>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

// --- registry ------------------------------------------------------------------

ComponentRegistry& ComponentRegistry::Instance() {
    // Built on the first call, so a registration that runs during static initialisation finds it
    // ready whatever the order of the source files.
    static ComponentRegistry registry;
    return registry;
}

const ComponentType* ComponentRegistry::Find(std::string_view typeName) const {
    auto it = types_.find(typeName);
    return it == types_.end() ? nullptr : &it->second;
}

// Hands out the entry to fill in; End must follow with the same one. The shared lists fields_ and
// operations_ are lent to the type until then, so their memory serves one type after another. A
// name registered twice is reported and keeps its first entry; the second registration goes into
// spare_, where Find does not look.
ComponentType& ComponentRegistry::Begin(const char* name, std::unique_ptr<Component> (*create)()) {
    auto [it, fresh] = types_.try_emplace(name);
    if (!fresh)
        Log::Error("Component type '" + std::string(name) + "' is registered twice");
    ComponentType& type = fresh ? it->second : spare_;
    type.name = name;
    type.create = create;
    type.check = {};
    type.fields = std::move(fields_);
    // The lent list still holds the fields of the type registered before; clear drops them and
    // keeps the capacity.
    type.fields.clear();
    type.operations = std::move(operations_);
    type.operations.clear();
    return type;
}

// Takes the lent lists back and leaves the type copies sized to their content. The entries change
// address, so a pointer to a FieldInfo or OperationInfo taken between Begin and End no longer
// points into the type.
void ComponentRegistry::End(ComponentType& type) {
    fields_ = std::move(type.fields);
    type.fields.assign(fields_.begin(), fields_.end());
    operations_ = std::move(type.operations);
    type.operations.assign(operations_.begin(), operations_.end());
}

std::vector<std::string> ComponentRegistry::TypeNames() const {
    std::vector<std::string> names;
    for (auto& [name, type] : types_)
        names.emplace_back(name);
    return names;
}

const FieldInfo* ComponentType::FindField(std::string_view fieldName) const {
    for (auto& f : fields)
        if (fieldName == f.name)
            return &f;
    return nullptr;
}

const OperationInfo* ComponentType::FindOperation(std::string_view opName) const {
    for (auto& o : operations)
        if (opName == o.name)
            return &o;
    return nullptr;
}

static void SetObjectActive(GameObject& o, const BindValue& v) {
    auto* on = std::get_if<bool>(&v);
    o.SetActive(on && *on);
}

// Operations of the object itself, which bindings name with the component "GameObject". The entry
// is static because a binding keeps the pointer to it.
const OperationInfo* FindObjectOperation(std::string_view opName) {
    static constexpr OperationInfo setActive{"SetActive", ArgKind::Bool, nullptr, &SetObjectActive, {}};
    return opName == setActive.name ? &setActive : nullptr;
}

// --- callbacks -----------------------------------------------------------------

static bool Fits(ArgKind kind, const BindValue& v) {
    switch (kind) {
    case ArgKind::None:
        return true;
    case ArgKind::Bool:
        return std::holds_alternative<bool>(v);
    case ArgKind::Int:
        return std::holds_alternative<int>(v);
    case ArgKind::Float:
        // An int is accepted but not converted here, so the operation receives a BindValue that
        // still holds an int.
        return std::holds_alternative<float>(v) || std::holds_alternative<int>(v);
    case ArgKind::String:
        return std::holds_alternative<std::string>(v);
    case ArgKind::Object:
        return std::holds_alternative<Handle<GameObject>>(v);
    }
    return false;
}

// Runs the bindings in order, then the listeners. A binding without an operation did not resolve
// at load and is skipped, as is one whose target has gone since.
void Callbacks::Invoke(const BindValue& value) const {
    // Copies: a call may destroy or rebind what fired it.
    auto bindings = this->bindings;
    auto listeners = listeners_;
    for (const auto& b : bindings) {
        if (!b.operation)
            continue;
        GameObject* target = b.target.Get();
        if (!target || target->IsDestroyed())
            continue;
        // The binding's own argument wins. The event's value is passed on only when there is none
        // and the kinds match: an int event reaches a Float operation, but a String operation gets
        // b.argument as it was initialised.
        const BindValue& arg = (b.hasArgument || !Fits(b.operation->argument, value)) ? b.argument : value;
        if (b.operation->callObject) {
            b.operation->callObject(*target, arg);
            continue;
        }
        // Looked up by name at each call, so a component removed since loading is passed over
        // rather than called through a stale pointer.
        if (Component* c = target->GetByTypeName(b.component))
            b.operation->Call(*c, arg);
    }
    for (const auto& l : listeners)
        l.fn(value);
}

// --- plain field kinds ---------------------------------------------------------

namespace detail {

// Casting a double beyond the float range is undefined in C++, so the value is clamped first:
// 1e300 and infinity become FLT_MAX. NaN cannot be clamped and becomes 0.
float ToFloat(double v) {
    if (std::isnan(v))
        return 0;
    return float(std::clamp(v, double(-FLT_MAX), double(FLT_MAX)));
}

static const char* JsonKind(const Json& j) {
    switch (j.type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::boolean:
        return "true/false";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
        return "a number";
    case Json::value_t::string:
        return "a text";
    case Json::value_t::array:
        return "a list";
    case Json::value_t::object:
        return "an object";
    default:
        return "something else";
    }
}

static bool Wrong(const Json& j, FieldReader& r, const char* wanted) {
    r.Error(std::string("expected ") + wanted + ", found " + JsonKind(j));
    return false;
}

bool ReadValue(const Json& j, FieldReader& r, bool& out) {
    if (!j.is_boolean())
        return Wrong(j, r, "true or false");
    out = j.get<bool>();
    return true;
}

bool ReadValue(const Json& j, FieldReader& r, int64_t& out) {
    if (j.is_number_integer()) {
        // The library keeps a parsed non-negative integer as unsigned, up to 2^64 - 1.
        // 9223372036854775808 is one more than an int64_t holds and would wrap to a negative
        // number without this test.
        if (j.is_number_unsigned() && j.get<uint64_t>() > uint64_t(INT64_MAX)) {
            r.Error("integer is out of range");
            return false;
        }
        out = j.get<int64_t>();
        return true;
    }
    if (j.is_number_float()) {
        double d = j.get<double>();
        // Whole numbers written as decimals pass: 3.0 gives 3, while 2.5 is refused. Below 9.0e15
        // a double holds each whole number exactly, and the cast stays within int64_t.
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e15) {
            out = int64_t(d);
            return true;
        }
    }
    return Wrong(j, r, "an integer");
}

bool ReadValue(const Json& j, FieldReader& r, double& out) {
    if (!j.is_number())
        return Wrong(j, r, "a number");
    out = j.get<double>();
    return true;
}

bool ReadValue(const Json& j, FieldReader& r, std::string& out) {
    if (!j.is_string())
        return Wrong(j, r, "a text");
    out = j.get<std::string>();
    return true;
}

// Checks the whole list before writing, so a bad entry leaves `out` as it was. With fewer than
// maxCount values the tail of `out` keeps what the caller put there, which is how the callers
// supply defaults.
static bool ReadFloats(const Json& j, FieldReader& r, float* out, size_t minCount, size_t maxCount,
                       const char* wanted) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount)
        return Wrong(j, r, wanted);
    for (size_t i = 0; i < j.size(); ++i)
        if (!j[i].is_number())
            return Wrong(j, r, wanted);
    for (size_t i = 0; i < j.size(); ++i)
        out[i] = j[i].get<float>();
    return true;
}

bool ReadValue(const Json& j, FieldReader& r, Vec2& out) {
    float v[2];
    if (!ReadFloats(j, r, v, 2, 2, "[x, y]"))
        return false;
    out = {v[0], v[1]};
    return true;
}

bool ReadValue(const Json& j, FieldReader& r, Vec3& out) {
    // Two values leave z at 0 rather than at what `out` held: [3, 4] gives (3, 4, 0).
    float v[3] = {0, 0, 0};
    if (!ReadFloats(j, r, v, 2, 3, "[x, y] or [x, y, z]"))
        return false;
    out = {v[0], v[1], v[2]};
    return true;
}

bool ReadValue(const Json& j, FieldReader& r, Color& out) {
    constexpr const char* wanted = "a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)] from 0 to 1";
    if (j.is_string()) {
        Color c;
        if (!Color::FromHex(j.get_ref<const std::string&>().c_str(), c))
            return Wrong(j, r, wanted);
        out = c;
        return true;
    }
    float v[4] = {1, 1, 1, 1};
    if (!ReadFloats(j, r, v, 3, 4, wanted))
        return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

// Null and an empty text both mean no sprite and are not checked. A name that CheckSprite
// complains about is stored all the same and the read succeeds.
bool ReadValue(const Json& j, FieldReader& r, SpriteRef& out) {
    if (j.is_null()) {
        out = {};
        return true;
    }
    if (!j.is_string())
        return Wrong(j, r, "a sprite name");
    out = {j.get<std::string>()};
    if (!out.name.empty())
        r.CheckSprite(out.name);
    return true;
}

bool ReadValue(const Json& j, FieldReader& r, SoundRef& out) {
    if (j.is_null()) {
        out = {};
        return true;
    }
    if (!j.is_string())
        return Wrong(j, r, "a sound name");
    out = {j.get<std::string>()};
    if (!out.name.empty())
        r.CheckSound(out.name);
    return true;
}

static const char* ArgKindName(ArgKind k) {
    switch (k) {
    case ArgKind::None:
        return "no argument";
    case ArgKind::Bool:
        return "true or false";
    case ArgKind::Int:
        return "an integer";
    case ArgKind::Float:
        return "a number";
    case ArgKind::String:
        return "a text";
    case ArgKind::Object:
        return "an object path";
    }
    return "?";
}

// A binding's object argument, and its target: the binding goes live (takes its operation) only once the
// target is found with the component the operation belongs to.
static bool AssignArgument(void* binding, const void*, GameObject* o) {
    static_cast<EventBinding*>(binding)->argument = Handle<GameObject>(o);
    return true;
}
static bool AssignTarget(void* binding, const void* operation, GameObject* o) {
    auto& b = *static_cast<EventBinding*>(binding);
    // Refusing leaves the operation unset, so Invoke skips the binding. Operations of the object
    // itself need no component.
    if (b.component != "GameObject" && (!o || !o->GetByTypeName(b.component)))
        return false;
    b.target = Handle<GameObject>(o);
    b.operation = static_cast<const OperationInfo*>(operation);
    return true;
}

// One binding: {"target": path, "component": type, "op": name, "arg": value}. The operation and its argument
// kind are known from the registry right away; the target and an object argument wait for the whole tree.
static void ReadBinding(const Json& j, FieldReader& r, EventBinding& b) {
    if (!j.is_object()) {
        Wrong(j, r, "a binding {\"target\", \"component\", \"op\", \"arg\"}");
        return;
    }
    for (auto& [key, value] : j.items())
        if (key != "target" && key != "component" && key != "op" && key != "arg") {
            r.Enter(key);
            r.Error("unknown key in a binding");
            r.Leave();
        }
    // Enters the key even when it is missing, so the problem points at the place where it belongs,
    // such as "/0/op" within the list.
    auto text = [&](const char* key, std::string& out) {
        auto it = j.find(key);
        r.Enter(key);
        bool ok = false;
        if (it == j.end())
            r.Error("missing");
        else
            ok = ReadValue(*it, r, out);
        r.Leave();
        return ok;
    };
    std::string component, op;
    if (!text("component", component) || !text("op", op))
        return;
    b.component = component;
    b.operationName = op;
    const OperationInfo* info = nullptr;
    r.Enter("component");
    // "GameObject" is handled apart from the registry: past the check below, a null `type` means
    // the object's own operations.
    const ComponentType* type = component == "GameObject" ? nullptr : ComponentRegistry::Instance().Find(component);
    if (component != "GameObject" && !type)
        r.Error("unknown component type '" + component + "'");
    r.Leave();
    if (component != "GameObject" && !type)
        return;
    info = type ? type->FindOperation(op) : FindObjectOperation(op);
    if (!info) {
        r.Enter("op");
        r.Error("unknown operation '" + op + "' of " + component);
        r.Leave();
        return;
    }
    if (auto it = j.find("arg"); it != j.end()) {
        r.Enter("arg");
        const Json& a = *it;
        bool ok = true;
        switch (info->argument) {
        case ArgKind::None:
            ok = a.is_null();
            break;
        case ArgKind::Bool:
            ok = a.is_boolean();
            if (ok)
                b.argument = a.get<bool>();
            break;
        // The unsigned test comes first: 18446744073709551615 read as int64_t would be -1 and pass
        // the range test. A value beyond int, such as 3000000000, is refused instead of being cut.
        case ArgKind::Int: {
            // checked here rather than by ReadValue, so a bad argument gives one message, not two
            ok = a.is_number_integer() && !(a.is_number_unsigned() && a.get<uint64_t>() > uint64_t(INT32_MAX)) &&
                 a.get<int64_t>() >= INT32_MIN && a.get<int64_t>() <= INT32_MAX;
            if (ok)
                b.argument = int(a.get<int64_t>());
            break;
        }
        case ArgKind::Float:
            ok = a.is_number();
            if (ok)
                b.argument = a.get<float>();
            break;
        case ArgKind::String:
            ok = a.is_string();
            if (ok)
                b.argument = a.get<std::string>();
            break;
        case ArgKind::Object:
            ok = a.is_string() || a.is_null();
            // The argument arrives when references are resolved, through the address of `b`, but
            // hasArgument is set now. A null goes the same way as an empty path and ends as an
            // empty handle.
            if (ok)
                r.DeferReference(a.is_null() ? std::string() : a.get<std::string>(), {&AssignArgument, &b, nullptr},
                                 {});
            break;
        }
        if (!ok)
            r.Error(std::string(op) + " takes " + ArgKindName(info->argument) + ", found " + JsonKind(a));
        r.Leave();
        if (!ok)
            return;
        b.hasArgument = true;
    }
    auto tit = j.find("target");
    r.Enter("target");
    if (tit == j.end() || !tit->is_string() || tit->get_ref<const std::string&>().empty()) {
        r.Error("expected the path of the target object");
        r.Leave();
        return;
    }
    b.targetPath = tit->get<std::string>();
    std::string wanted = type ? component : std::string();
    r.DeferReference(b.targetPath, {&AssignTarget, &b, info}, wanted);
    r.Leave();
}

bool ReadValue(const Json& j, FieldReader& r, Callbacks& out) {
    if (!j.is_array())
        return Wrong(j, r, "a list of bindings");
    // Sized once before any binding is read: deferred references keep the address of their
    // EventBinding, so the list must not be resized until they are resolved. A binding that fails
    // keeps its place in the list.
    out.bindings.assign(j.size(), EventBinding{});
    for (size_t i = 0; i < j.size(); ++i) {
        r.Enter(i);
        ReadBinding(j[i], r, out.bindings[i]);
        r.Leave();
    }
    return true;
}

// Accepts a member by name or number. With a name table the number must be in it; without one any
// integer is stored and a text is refused. `out` changes only on success.
bool ReadEnum(const Json& j, FieldReader& r, std::span<const EnumEntry> names, bool haveNames, int64_t& out) {
    if (j.is_string() && haveNames) {
        const auto& s = j.get_ref<const std::string&>();
        for (auto& [value, name] : names)
            if (s == name) {
                out = value;
                return true;
            }
        std::string list;
        for (auto& [value, name] : names)
            list += (list.empty() ? "" : ", ") + std::string(name);
        r.Error("'" + s + "' is not one of " + list);
        return false;
    }
    if (j.is_number_integer()) {
        int64_t v = j.get<int64_t>();
        if (haveNames) {
            bool known = false;
            for (auto& [value, name] : names)
                known = known || value == v;
            if (!known) {
                r.Error("no member has the number " + std::to_string(v));
                return false;
            }
        }
        out = v;
        return true;
    }
    return Wrong(j, r, haveNames ? "a member name or number" : "a member number");
}

// True means the path was accepted, not that the object exists; a path that leads nowhere is
// reported when references are resolved. Null becomes the empty path, for which `assign` is called
// with no object.
bool ReadReference(const Json& j, FieldReader& r, ReferenceSink assign, std::string_view wanted) {
    if (!j.is_null() && !j.is_string())
        return Wrong(j, r, "an object path");
    r.DeferReference(j.is_null() ? std::string() : j.get<std::string>(), assign, wanted);
    return true;
}

bool ReadArray(const Json& j, FieldReader& r, FunctionRef<void(size_t)> resize,
               FunctionRef<void(size_t, const Json&)> element) {
    if (!j.is_array())
        return Wrong(j, r, "a list");
    // The full size is set once, before the first element, so an element may hand its address to
    // DeferReference. A bad element does not stop the ones after it, and the result is still true.
    resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        r.Enter(i);
        element(i, j[i]);
        r.Leave();
    }
    return true;
}

} // namespace detail
} // namespace engine
