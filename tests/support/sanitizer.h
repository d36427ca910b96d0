#pragma once

// Whether the program runs on the address sanitizer's allocator, which keeps freed memory in
// quarantine rather than with the C library: what a test of memory given back or of peaks measures
// does not hold there.

namespace tallyhost::test {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitizerAllocator = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitizerAllocator = true;
#else
inline constexpr bool kSanitizerAllocator = false;
#endif
#else
inline constexpr bool kSanitizerAllocator = false;
#endif

} // namespace tallyhost::test
