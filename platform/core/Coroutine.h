// C++20 coroutine names in std, whether the library has <coroutine> (g++, clang with
// libstdc++) or only <experimental/coroutine> (the web build's libc++ 13).
#pragma once
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
