// Game state that reads like a static but lives in the current EngineContext, so each running
// game has its own (platform/core/EngineContext.h, ContextSlots).
// - ContextState<S>() is the current context's S, made with its defaults on first use.
// - ContextValue<&S::field> is one field of it that reads and writes like a plain variable of
//   the field's type: `LevelController::GameStarted = true;`, `if (GameStarted)`,
//   `PlayerControllers.push_back(r)`, `OnLevelStartedHandler.Raise()`, `_self.Get()`. Declare
//   it as `static constexpr ContextValue<&S::field> name{};`. What the forwarders below do not
//   cover is reached through `get()` or `->`.
// Main thread only, like the context.
#pragma once
#include <iterator>
#include <type_traits>
#include <utility>

#include "platform/core/EngineContext.h"

namespace swell {

template <class State>
State& ContextState() {
    return EngineContext::Current().slots.Get<State>();
}

template <auto Field>
class ContextValue;

template <class State, class T, T State::*Field>
class ContextValue<Field> {
public:
    T& get() const { return ContextState<State>().*Field; }
    operator T&() const { return get(); }
    // `sdk_->Show()`, `_self->gameOver` reach the pointee; `settings_->sdkKey` the value itself.
    decltype(auto) operator->() const {
        if constexpr (std::is_pointer_v<T>) return static_cast<T>(get());
        else if constexpr (requires(T& v) { v.operator->(); }) return get().operator->();
        else return &get();
    }
    // `if (_self)`, `if (readApiLevel)`: the value's own test (numbers and flags convert as they are).
    explicit operator bool() const
        requires(!std::is_arithmetic_v<T> && std::is_constructible_v<bool, T&>)
    {
        return bool(get());
    }

    template <class U>
    const ContextValue& operator=(U&& v) const {
        get() = std::forward<U>(v);
        return *this;
    }
    template <class U>
    decltype(auto) operator+=(U&& u) const
        requires requires(T& v, U&& u) { v += std::forward<U>(u); }
    { return get() += std::forward<U>(u); }
    template <class U>
    decltype(auto) operator-=(U&& u) const
        requires requires(T& v, U&& u) { v -= std::forward<U>(u); }
    { return get() -= std::forward<U>(u); }
    decltype(auto) operator++() const
        requires requires(T& v) { ++v; }
    { return ++get(); }
    decltype(auto) operator++(int) const
        requires requires(T& v) { v++; }
    { return get()++; }
    decltype(auto) operator--() const
        requires requires(T& v) { --v; }
    { return --get(); }
    decltype(auto) operator--(int) const
        requires requires(T& v) { v--; }
    { return get()--; }

    // Containers and optionals.
    template <class I>
    decltype(auto) operator[](I&& i) const
        requires requires(T& v, I&& i) { v[std::forward<I>(i)]; }
    { return get()[std::forward<I>(i)]; }
    decltype(auto) begin() const
        requires requires(T& v) { std::begin(v); }
    { return std::begin(get()); }
    decltype(auto) end() const
        requires requires(T& v) { std::end(v); }
    { return std::end(get()); }
    decltype(auto) size() const
        requires requires(T& v) { std::size(v); }
    { return std::size(get()); }
    decltype(auto) empty() const
        requires requires(T& v) { std::empty(v); }
    { return std::empty(get()); }
    decltype(auto) clear() const
        requires requires(T& v) { v.clear(); }
    { return get().clear(); }
    decltype(auto) front() const
        requires requires(T& v) { v.front(); }
    { return get().front(); }
    decltype(auto) back() const
        requires requires(T& v) { v.back(); }
    { return get().back(); }
    template <class... A>
    decltype(auto) push_back(A&&... a) const
        requires requires(T& v, A&&... a) { v.push_back(std::forward<A>(a)...); }
    { return get().push_back(std::forward<A>(a)...); }
    template <class... A>
    decltype(auto) emplace_back(A&&... a) const
        requires requires(T& v, A&&... a) { v.emplace_back(std::forward<A>(a)...); }
    { return get().emplace_back(std::forward<A>(a)...); }
    template <class... A>
    decltype(auto) reserve(A&&... a) const
        requires requires(T& v, A&&... a) { v.reserve(std::forward<A>(a)...); }
    { return get().reserve(std::forward<A>(a)...); }
    template <class... A>
    decltype(auto) erase(A&&... a) const
        requires requires(T& v, A&&... a) { v.erase(std::forward<A>(a)...); }
    { return get().erase(std::forward<A>(a)...); }
    decltype(auto) has_value() const
        requires requires(T& v) { v.has_value(); }
    { return get().has_value(); }
    decltype(auto) value() const
        requires requires(T& v) { v.value(); }
    { return get().value(); }
    decltype(auto) reset() const
        requires requires(T& v) { v.reset(); }
    { return get().reset(); }
    decltype(auto) operator*() const
        requires requires(T& v) { *v; }
    { return *get(); }

    // Events (platform/core/Event.h) and callables.
    template <class... A>
    decltype(auto) Add(A&&... a) const
        requires requires(T& v, A&&... a) { v.Add(std::forward<A>(a)...); }
    { return get().Add(std::forward<A>(a)...); }
    template <class... A>
    decltype(auto) Remove(A&&... a) const
        requires requires(T& v, A&&... a) { v.Remove(std::forward<A>(a)...); }
    { return get().Remove(std::forward<A>(a)...); }
    template <class... A>
    decltype(auto) Raise(A&&... a) const
        requires requires(T& v, A&&... a) { v.Raise(std::forward<A>(a)...); }
    { return get().Raise(std::forward<A>(a)...); }
    decltype(auto) Clear() const
        requires requires(T& v) { v.Clear(); }
    { return get().Clear(); }
    decltype(auto) Count() const
        requires requires(T& v) { v.Count(); }
    { return get().Count(); }
    decltype(auto) Empty() const
        requires requires(T& v) { v.Empty(); }
    { return get().Empty(); }
    template <class... A>
    decltype(auto) operator()(A&&... a) const
        requires requires(T& v, A&&... a) { v(std::forward<A>(a)...); }
    { return get()(std::forward<A>(a)...); }

    // References (platform/core/Ref.h).
    decltype(auto) Get() const
        requires requires(T& v) { v.Get(); }
    { return get().Get(); }
    decltype(auto) Reset() const
        requires requires(T& v) { v.Reset(); }
    { return get().Reset(); }
};

}  // namespace swell
