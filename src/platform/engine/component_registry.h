// Component registry: every component type that content can create, by name, with its
// factory and its authored fields (field_codec.h). The spawn table fills it at start-up;
// the scene loader creates and configures components from it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/field_codec.h"

namespace eng {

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

}  // namespace eng
