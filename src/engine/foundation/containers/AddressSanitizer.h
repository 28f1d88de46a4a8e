#pragma once

// 1 in builds under AddressSanitizer, for the code that must take another path there.
#if defined(__SANITIZE_ADDRESS__)
#define VEK_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VEK_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef VEK_ADDRESS_SANITIZER
#define VEK_ADDRESS_SANITIZER 0
#endif
