// Authored fields: how a component type names its fields for content, and how each kind of
// field is read from a content value. A component describes itself once,
//
//   static void Describe(eng::TypeBuilder<Player>& t) {
//       t.Field("speed", &Player::speed).Field("trfModel", &Player::trfModel);
//   }
//
// and the one spawn table registers it by name; scene and template files then create and
// configure it. References to other objects and components are given as paths and linked
// once the whole tree exists.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/color.h"
#include "platform/engine/content_value.h"
#include "platform/engine/object.h"

namespace eng {

class Component;
class GameObject;
class Transform;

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

// Records a sprite that content named (TypeBuilder::SpriteField) with the running engine's
// scene loader, for the renderer to load with the scene.
void NameContentSprite(const std::string& sprite);

// How a field type is read from content. Specialise for new kinds of fields.
template <class T, class Enable = void>
struct FieldCodec;

struct FieldInfo {
    std::string name;
    std::function<void(Component&, ContentValue, const LinkContext&)> read;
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
        t_.fields.push_back({name, [member](Component& c, ContentValue j, const LinkContext& ctx) {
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
        t_.fields.back().read = [read, member, check](Component& c, ContentValue j, const LinkContext& ctx) {
            read(c, j, ctx);
            check(static_cast<const C&>(c).*member, ctx);
        };
        return *this;
    }

    // A text field that names a sprite (shown later from code: a key's collected look). The
    // name read from content is handed to the renderer, which loads the sprite with the
    // scene or template, so that the frame that first shows it reads no file.
    template <class Owner>
    TypeBuilder& SpriteField(const char* name, std::string Owner::*member) {
        Field(name, member);
        auto read = std::move(t_.fields.back().read);
        t_.fields.back().read = [read, member](Component& c, ContentValue j, const LinkContext& ctx) {
            read(c, j, ctx);
            NameContentSprite(static_cast<const C&>(c).*member);
        };
        return *this;
    }

  private:
    ComponentType& t_;
};

template <class C>
concept Describable = requires(TypeBuilder<C>& b) {
    C::Describe(b);
};

// ---- codecs for the basic kinds -----------------------------------------------------------

// The number j stored as T; fails when j is not a number (a whole one for integer types)
// or when it does not fit T (overflows a float, lies outside an integer's range).
template <class T>
T RequireNumber(ContentValue j, const LinkContext& c) {
    if (!j.IsNumber()) c.Fail("a number");
    if constexpr (std::is_integral_v<T>) {
        if (!j.IsInteger()) c.Fail("a whole number");
    }
    const std::optional<T> n = j.NumberAs<T>();
    if (!n) c.Fail(NumberRangeText<T>());
    return *n;
}

template <>
struct FieldCodec<bool> {
    static void Read(bool& v, ContentValue j, const LinkContext& c) {
        if (!j.IsBool()) c.Fail("true or false");
        v = j.AsBool();
    }
};
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(T& v, ContentValue j, const LinkContext& c) { v = RequireNumber<T>(j, c); }
};
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static void Read(T& v, ContentValue j, const LinkContext& c) {
        if (!j.IsInteger()) c.Fail("an enumeration value (whole number)");
        v = static_cast<T>(RequireNumber<std::underlying_type_t<T>>(j, c));
    }
};
template <>
struct FieldCodec<std::string> {
    static void Read(std::string& v, ContentValue j, const LinkContext& c) {
        if (!j.IsString()) c.Fail("a text");
        v = j.AsString();
    }
};
template <>
struct FieldCodec<Color> {
    // "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] with values from 0 to 1.
    static void Read(Color& v, ContentValue j, const LinkContext& c);
};
template <glm::length_t N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
    static void Read(glm::vec<N, float, glm::defaultp>& v, ContentValue j, const LinkContext& c) {
        if (!j.IsArray() || j.Size() != N) c.Fail("a list of " + std::to_string(N) + " numbers");
        for (glm::length_t i = 0; i < N; ++i) {
            if (!j[i].IsNumber()) c.Fail("a list of " + std::to_string(N) + " numbers");
            v[i] = RequireNumber<float>(j[i], c);
        }
    }
};
template <class T>
struct FieldCodec<std::vector<T>> {
    static void Read(std::vector<T>& v, ContentValue j, const LinkContext& c) {
        if (!j.IsArray()) c.Fail("a list");
        v.clear();
        v.resize(j.Size());
        for (size_t i = 0; i < j.Size(); ++i) FieldCodec<T>::Read(v[i], j[i], c);
    }
};

// References: a path to an object in the same scene or template (null for none).
template <class T>
struct FieldCodec<Ref<T>> {
    static void Read(Ref<T>& v, ContentValue j, const LinkContext& c) {
        if (j.IsNull()) {
            v = nullptr;
            return;
        }
        if (!j.IsString()) c.Fail("a path to an object, or null");
        LinkContext where = c;
        Ref<T>* slot = &v;
        std::string path = j.AsString();
        c.Defer([slot, path = std::move(path), where] {
            GameObject* go = where.Require(path);
            if constexpr (std::is_same_v<T, GameObject>) {
                *slot = go;
            } else {
                T* t = ResolveAs<T>(go);
                if (!t) where.Fail("an object with the referenced component at '" + path + "'");
                *slot = t;
            }
        });
    }
    template <class U>
    static U* ResolveAs(GameObject* go);
};

}  // namespace eng
