#pragma once

#include <memory>
#include <string_view>

#include "platform/ui/Image.hpp"

namespace tarvo::platform {

// The host application's images, looked up by name ("LogoHeaderTarvoPay", "infoAlertIcon").
class AssetProvider {
  public:
    AssetProvider() = default;
    AssetProvider(const AssetProvider&) = delete;
    AssetProvider& operator=(const AssetProvider&) = delete;
    virtual ~AssetProvider() = default;

    // The image of that name, or null when the host has none.
    virtual std::shared_ptr<const ui::Image> image(std::string_view name) const = 0;
};

}  // namespace tarvo::platform
