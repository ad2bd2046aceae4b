#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace tarvo::login {

// Log lines of the login module show request and answer texts; the secrets inside them
// (passwords, codes, PINs, profile identifiers) are masked and the rest stays readable.
class LogMask {
  public:
    // `text` rewritten compactly with the value of every member named in `keys`, at any depth,
    // replaced by platform::masked of it. A text that is not JSON comes back unchanged, unless
    // it names one of the keys: then nothing of it is shown.
    static std::string maskedJson(std::string_view text,
                                  std::initializer_list<std::string_view> keys);

    // A profile text with its identifiers, photo and security answer masked.
    static std::string maskedProfile(std::string_view text);
};

}  // namespace tarvo::login
