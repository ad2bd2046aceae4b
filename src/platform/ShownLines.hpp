#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace tarvo::platform {

// `head` (of a text `size` bytes long) as the log writes it: cut to kMaxLineBytes with the full
// length after it, masked, and made one line. Every line goes out through here, so no call site
// can print outside data unmasked or start a line of its own, whoever made the text.
//
// The library prints the same lines request after request (a cached list's text form and its
// answer, an open app's configuration), and masking a long line is a parse of it: the last
// lines made are kept with the text they came from, so a repeated text is compared, not masked
// again. At most kKeptLines are kept, each at most twice kMaxLineBytes. Any thread.
std::shared_ptr<const std::string> shownLine(std::string_view head, std::size_t size);

inline constexpr std::size_t kKeptLines = 32;

}  // namespace tarvo::platform
