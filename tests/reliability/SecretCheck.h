// Whether a text shows a secret, whole or in part: any run of `window` characters of it.
#pragma once
#include <string>
#include <string_view>

namespace swell::test {

inline bool ShowsSecret(std::string_view text, std::string_view secret, size_t window = 12) {
    if (secret.size() < window) return text.find(secret) != std::string_view::npos;
    for (size_t i = 0; i + window <= secret.size(); ++i)
        if (text.find(secret.substr(i, window)) != std::string_view::npos) return true;
    return false;
}

}  // namespace swell::test
