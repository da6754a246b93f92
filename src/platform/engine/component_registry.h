// Component registry: every component type that content can create registers its name,
// a factory and its authored fields. Scene and template files then create and configure
// any component; references to other objects and components are given as paths and
// linked once the whole tree exists.
//
//   static void Describe(eng::TypeBuilder<Player>& t) {
//       t.Field("speed", &Player::speed).Field("trfModel", &Player::trfModel);
//   }
//   registry.Register<Player>("Player");
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/color.h"
#include "platform/engine/content_json.h"
#include "platform/engine/object.h"

namespace eng {

class Component;
class GameObject;
class Transform;
class Engine;

// A content file that cannot be used as written. The message names file, object and field.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where a value is being read from, for messages and for linking references.
class LinkContext {
public:
    std::string file;
    std::string object;  // path of the object being built
    std::string field;
    // Resolves a path inside the tree being built ("Canvas/UILobby/btnPlay", a unique name,
    // or "." for the root of a template); null when absent.
    std::function<GameObject*(const std::string&)> resolve;
    std::vector<std::function<void()>>* deferred = nullptr;

    [[noreturn]] void Fail(const std::string& expected) const;
    void Defer(std::function<void()> fn) const { deferred->push_back(std::move(fn)); }
    GameObject* Require(const std::string& path) const;
};

// How a field type is read from JSON. Specialise for new kinds of fields.
template <class T, class Enable = void>
struct FieldCodec;

struct FieldInfo {
    std::string name;
    std::function<void(Component&, const nlohmann::json&, const LinkContext&)> read;
};

struct ComponentType {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    const FieldInfo* FindField(std::string_view n) const {
        for (auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
};

template <class C>
class TypeBuilder {
public:
    explicit TypeBuilder(ComponentType& t) : t_(t) {}
    template <class Owner, class F>
    TypeBuilder& Field(const char* name, F Owner::*member) {
        static_assert(std::is_base_of_v<Owner, C>);
        t_.fields.push_back({name, [member](Component& c, const nlohmann::json& j, const LinkContext& ctx) {
                                 FieldCodec<F>::Read(static_cast<C&>(c).*member, j, ctx);
                             }});
        return *this;
    }
    // A field whose value read from content must also pass check(value, ctx), which calls
    // ctx.Fail when it does not (a size that must not be negative ...).
    template <class Owner, class F, class Check>
    TypeBuilder& Field(const char* name, F Owner::*member, Check check) {
        Field(name, member);
        auto read = std::move(t_.fields.back().read);
        t_.fields.back().read = [read, member, check](Component& c, const auto& j,
                                                      const LinkContext& ctx) {
            read(c, j, ctx);
            check(static_cast<const C&>(c).*member, ctx);
        };
        return *this;
    }

private:
    ComponentType& t_;
};

template <class C>
concept Describable = requires(TypeBuilder<C>& b) { C::Describe(b); };

class ComponentRegistry {
public:
    template <class C>
    TypeBuilder<C> Register(const char* name) {
        auto t = std::make_unique<ComponentType>();
        t->name = name;
        t->create = [] { return std::unique_ptr<Component>(std::make_unique<C>()); };
        ComponentType& ref = *t;
        types_[name] = std::move(t);
        TypeBuilder<C> b(ref);
        if constexpr (Describable<C>) C::Describe(b);
        return b;
    }
    const ComponentType* Find(std::string_view name) const {
        auto it = types_.find(std::string(name));
        return it == types_.end() ? nullptr : it->second.get();
    }
    size_t size() const { return types_.size(); }

private:
    std::map<std::string, std::unique_ptr<ComponentType>> types_;
};

// ---- codecs for the basic kinds -----------------------------------------------------------

// The number j stored as T; fails when j is not a number (a whole one for integer types)
// or when it does not fit T (overflows a float, lies outside an integer's range).
template <class T>
T RequireNumber(const nlohmann::json& j, const LinkContext& c) {
    if (!j.is_number()) c.Fail("a number");
    if constexpr (std::is_integral_v<T>) {
        if (!j.is_number_integer()) c.Fail("a whole number");
    }
    const std::optional<T> n = NumberAs<T>(j);
    if (!n) c.Fail(NumberRangeText<T>());
    return *n;
}

template <>
struct FieldCodec<bool> {
    static void Read(bool& v, const nlohmann::json& j, const LinkContext& c) {
        if (!j.is_boolean()) c.Fail("true or false");
        v = j.get<bool>();
    }
};
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(T& v, const nlohmann::json& j, const LinkContext& c) {
        v = RequireNumber<T>(j, c);
    }
};
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static void Read(T& v, const nlohmann::json& j, const LinkContext& c) {
        if (!j.is_number_integer()) c.Fail("an enumeration value (whole number)");
        v = static_cast<T>(RequireNumber<std::underlying_type_t<T>>(j, c));
    }
};
template <>
struct FieldCodec<std::string> {
    static void Read(std::string& v, const nlohmann::json& j, const LinkContext& c) {
        if (!j.is_string()) c.Fail("a text");
        v = j.get<std::string>();
    }
};
template <>
struct FieldCodec<Color> {
    // "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] with values from 0 to 1.
    static void Read(Color& v, const nlohmann::json& j, const LinkContext& c);
};
template <glm::length_t N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
    static void Read(glm::vec<N, float, glm::defaultp>& v, const nlohmann::json& j, const LinkContext& c) {
        if (!j.is_array() || j.size() != N) c.Fail("a list of " + std::to_string(N) + " numbers");
        for (glm::length_t i = 0; i < N; ++i) {
            if (!j[i].is_number()) c.Fail("a list of " + std::to_string(N) + " numbers");
            v[i] = RequireNumber<float>(j[i], c);
        }
    }
};
template <class T>
struct FieldCodec<std::vector<T>> {
    static void Read(std::vector<T>& v, const nlohmann::json& j, const LinkContext& c) {
        if (!j.is_array()) c.Fail("a list");
        v.clear();
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) FieldCodec<T>::Read(v[i], j[i], c);
    }
};

// References: a path to an object in the same scene or template (null for none).
GameObject* ResolveReferencedObject(const nlohmann::json& j, const LinkContext& c);
Component* FindComponentOn(GameObject* go, const std::function<Component*(GameObject*)>& pick);

template <class T>
struct FieldCodec<Ref<T>> {
    static void Read(Ref<T>& v, const nlohmann::json& j, const LinkContext& c) {
        if (j.is_null()) {
            v = nullptr;
            return;
        }
        if (!j.is_string()) c.Fail("a path to an object, or null");
        LinkContext where = c;
        Ref<T>* slot = &v;
        const nlohmann::json path = j;
        c.Defer([slot, path, where] {
            GameObject* go = ResolveReferencedObject(path, where);
            if constexpr (std::is_same_v<T, GameObject>) {
                *slot = go;
            } else {
                T* t = ResolveAs<T>(go);
                if (!t) where.Fail("an object with the referenced component at '" + path.get<std::string>() + "'");
                *slot = t;
            }
        });
    }
    template <class U>
    static U* ResolveAs(GameObject* go);
};

}  // namespace eng
