#pragma once

#include "platform/UrlOpener.hpp"

namespace tarvo::platform::linux_impl {

// Opens addresses with the desktop's default application for their scheme (GIO).
class GioUrlOpener final : public UrlOpener {
  public:
    bool canOpen(std::string_view url) override;
    OpenOutcome open(std::string_view url) override;
};

}  // namespace tarvo::platform::linux_impl
