// ObjectFunction<R(Args...)>: a copyable callable like std::function whose target, when it
// does not fit in the function itself, lives in the context's object memory: a reloaded
// level's callbacks (button actions, event handlers that hold a Ref) take the blocks the
// last level's gave back instead of the system heap.
// - Targets of up to kInline bytes that move without throwing are kept in place.
// - Calling an empty one throws std::bad_function_call, as std::function does; one made from
//   a null pointer or an empty std::function is empty.
#pragma once
#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

#include "platform/core/ObjectMemory.h"

namespace swell {

template <class Signature> class ObjectFunction;

template <class R, class... Args>
class ObjectFunction<R(Args...)> {
public:
    static constexpr std::size_t kInline = 2 * sizeof(void*);

    ObjectFunction() noexcept = default;
    ObjectFunction(std::nullptr_t) noexcept {}
    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, ObjectFunction> && std::is_invocable_r_v<R, D&, Args...>>>
    ObjectFunction(F&& f) {
        if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D> || IsStdFunction<D>::value)
            if (!f) return;
        ops_ = &OpsFor<D>::ops;
        if constexpr (Fits<D>()) new (&store_) D(std::forward<F>(f));
        else store_.heap = new (ObjectMemory::Allocate(sizeof(D))) D(std::forward<F>(f));
    }
    ObjectFunction(const ObjectFunction& o) : ops_(o.ops_) {
        if (ops_) ops_->copy(store_, o.store_);
    }
    ObjectFunction(ObjectFunction&& o) noexcept : ops_(o.ops_) {
        if (ops_) ops_->move(store_, o.store_);
        o.ops_ = nullptr;
    }
    ObjectFunction& operator=(const ObjectFunction& o) {
        if (this != &o) *this = ObjectFunction(o);
        return *this;
    }
    ObjectFunction& operator=(ObjectFunction&& o) noexcept {
        if (this != &o) {
            Reset();
            ops_ = o.ops_;
            if (ops_) ops_->move(store_, o.store_);
            o.ops_ = nullptr;
        }
        return *this;
    }
    ObjectFunction& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }
    ~ObjectFunction() { Reset(); }

    explicit operator bool() const noexcept { return ops_ != nullptr; }
    R operator()(Args... args) const {
        if (!ops_) throw std::bad_function_call();
        return ops_->call(store_, std::forward<Args>(args)...);
    }

private:
    template <class D> struct IsStdFunction : std::false_type {};
    template <class S> struct IsStdFunction<std::function<S>> : std::true_type {};
    union Store {
        void* heap;
        alignas(std::max_align_t) unsigned char bytes[kInline];
    };
    struct Ops {
        R (*call)(const Store&, Args&&...);
        void (*copy)(Store& to, const Store& from);
        void (*move)(Store& to, Store& from) noexcept;   // leaves `from` with nothing to destroy
        void (*destroy)(Store&) noexcept;
    };
    template <class D>
    static constexpr bool Fits() {
        return sizeof(D) <= kInline && alignof(D) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<D>;
    }
    template <class D>
    struct OpsFor {
        static D& Target(const Store& s) {
            if constexpr (Fits<D>()) return *std::launder(reinterpret_cast<D*>(const_cast<unsigned char*>(s.bytes)));
            else return *static_cast<D*>(s.heap);
        }
        static R Call(const Store& s, Args&&... args) {
            if constexpr (std::is_void_v<R>) std::invoke(Target(s), std::forward<Args>(args)...);
            else return std::invoke(Target(s), std::forward<Args>(args)...);
        }
        static void Copy(Store& to, const Store& from) {
            if constexpr (Fits<D>()) new (&to) D(Target(from));
            else to.heap = new (ObjectMemory::Allocate(sizeof(D))) D(Target(from));
        }
        static void Move(Store& to, Store& from) noexcept {
            if constexpr (Fits<D>()) {
                new (&to) D(std::move(Target(from)));
                Target(from).~D();
            } else {
                to.heap = from.heap;
            }
        }
        static void Destroy(Store& s) noexcept {
            Target(s).~D();
            if constexpr (!Fits<D>()) ObjectMemory::Free(s.heap, sizeof(D));
        }
        static constexpr Ops ops{&Call, &Copy, &Move, &Destroy};
    };
    void Reset() noexcept {
        if (ops_) ops_->destroy(store_);
        ops_ = nullptr;
    }

    const Ops* ops_ = nullptr;
    Store store_;
};

}  // namespace swell
