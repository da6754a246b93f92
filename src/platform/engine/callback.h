// Callback<R(Args...)>: a copyable callable like std::function, for the game's callbacks
// (delayed calls, tween ends, ad results). std::function keeps only trivially copyable
// captures of up to 16 bytes in place, so a lambda that captures a Ref, a shared_ptr or
// another callback goes to the heap every time it is made; a Callback keeps captures of up
// to kInline bytes in place and puts larger ones in a BlockPool block.
//
//   eng::Callback<void()> done = [self, cb] { ... };
//   if (done) done();
#pragma once

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

#include "platform/engine/block_pool.h"

namespace eng {

template <class Sig>
class Callback;

namespace detail {
template <class T>
struct IsStdFunction : std::false_type {};
template <class S>
struct IsStdFunction<std::function<S>> : std::true_type {};
template <class T>
struct IsCallback : std::false_type {};
template <class S>
struct IsCallback<Callback<S>> : std::true_type {};
}  // namespace detail

template <class R, class... Args>
class Callback<R(Args...)> {
  public:
    static constexpr size_t kInline = 48;  // bytes of capture kept in place

    Callback() noexcept = default;
    Callback(std::nullptr_t) noexcept {}

    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!detail::IsCallback<D>::value && std::is_invocable_r_v<R, D&, Args...>>>
    Callback(F&& f) {
        // An empty std::function or a null function pointer makes an empty callback.
        if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D> || detail::IsStdFunction<D>::value) {
            if (!f) return;
        }
        if constexpr (kFitsInline<D>) {
            ::new (static_cast<void*>(buf_)) D(std::forward<F>(f));
            ops_ = &kInlineOps<D>;
        } else {
            void* block = BlockPool::Allocate(sizeof(D));
            try {
                ::new (block) D(std::forward<F>(f));
            } catch (...) {
                BlockPool::Free(block, sizeof(D));
                throw;
            }
            Pointer() = block;
            ops_ = &kPooledOps<D>;
        }
    }

    Callback(const Callback& o) {
        if (o.ops_) o.ops_->copy(o.buf_, buf_);
        ops_ = o.ops_;
    }
    Callback(Callback&& o) noexcept {
        if (o.ops_) o.ops_->move(o.buf_, buf_);
        ops_ = std::exchange(o.ops_, nullptr);
    }
    Callback& operator=(const Callback& o) {
        if (this != &o) {
            Callback copy(o);
            *this = std::move(copy);
        }
        return *this;
    }
    Callback& operator=(Callback&& o) noexcept {
        if (this != &o) {
            Reset();
            if (o.ops_) o.ops_->move(o.buf_, buf_);
            ops_ = std::exchange(o.ops_, nullptr);
        }
        return *this;
    }
    Callback& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }
    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!detail::IsCallback<D>::value && std::is_invocable_r_v<R, D&, Args...>>>
    Callback& operator=(F&& f) {
        *this = Callback(std::forward<F>(f));
        return *this;
    }
    ~Callback() { Reset(); }

    explicit operator bool() const noexcept { return ops_ != nullptr; }
    friend bool operator==(const Callback& c, std::nullptr_t) noexcept { return !c; }

    // Calls it; an empty callback throws std::bad_function_call, as std::function does.
    R operator()(Args... args) const {
        if (!ops_) throw std::bad_function_call();
        return ops_->call(const_cast<unsigned char*>(buf_), std::forward<Args>(args)...);
    }

  private:
    struct Ops {
        R (*call)(void* buf, Args&&... args);
        void (*copy)(const void* from, void* to);
        void (*move)(void* from, void* to) noexcept;  // leaves `from` with nothing to destroy
        void (*destroy)(void* buf) noexcept;
    };

    // A callable's result is dropped where the callback returns nothing.
    template <class D>
    static R Invoke(D& d, Args&&... args) {
        if constexpr (std::is_void_v<R>)
            std::invoke(d, std::forward<Args>(args)...);
        else
            return std::invoke(d, std::forward<Args>(args)...);
    }

    template <class D>
    static constexpr bool kFitsInline =
        sizeof(D) <= kInline && alignof(D) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<D>;

    template <class D>
    static constexpr Ops kInlineOps = {
        [](void* buf, Args&&... args) -> R { return Invoke(*static_cast<D*>(buf), std::forward<Args>(args)...); },
        [](const void* from, void* to) { ::new (to) D(*static_cast<const D*>(from)); },
        [](void* from, void* to) noexcept {
            ::new (to) D(std::move(*static_cast<D*>(from)));
            static_cast<D*>(from)->~D();
        },
        [](void* buf) noexcept { static_cast<D*>(buf)->~D(); },
    };

    template <class D>
    static constexpr Ops kPooledOps = {
        [](void* buf, Args&&... args) -> R { return Invoke(**static_cast<D**>(buf), std::forward<Args>(args)...); },
        [](const void* from, void* to) {
            void* block = BlockPool::Allocate(sizeof(D));
            try {
                ::new (block) D(**static_cast<D* const*>(from));
            } catch (...) {
                BlockPool::Free(block, sizeof(D));
                throw;
            }
            *static_cast<void**>(to) = block;
        },
        [](void* from, void* to) noexcept { *static_cast<void**>(to) = *static_cast<void**>(from); },
        [](void* buf) noexcept {
            D* d = *static_cast<D**>(buf);
            d->~D();
            BlockPool::Free(d, sizeof(D));
        },
    };

    void Reset() noexcept {
        if (ops_) std::exchange(ops_, nullptr)->destroy(buf_);
    }
    void*& Pointer() { return *reinterpret_cast<void**>(buf_); }

    alignas(std::max_align_t) unsigned char buf_[kInline] = {};
    const Ops* ops_ = nullptr;
};

}  // namespace eng
