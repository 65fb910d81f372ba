#pragma once
// The web toolchain ships only the experimental coroutine header; pick whichever exists.
#if __has_include(<coroutine>)
#include <coroutine>
namespace coro = std;
#else
#include <experimental/coroutine>
namespace coro = std::experimental;
#endif
