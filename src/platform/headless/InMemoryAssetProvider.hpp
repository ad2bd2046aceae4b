/*
 * Keeps images in a map by name: add stores one, and image hands out shared ownership of it.
 */
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/AssetProvider.hpp"

namespace tarvo::platform::headless {

// Images a test or headless host puts in by name.
class InMemoryAssetProvider final : public AssetProvider {
  public:
    std::shared_ptr<const ui::Image> image(std::string_view name) const override {
        auto it = images_.find(name);
        return it == images_.end() ? nullptr : it->second;
    }

    void add(std::string name, ui::Image image) {
        // Adding a name again replaces its image; holders of the earlier one keep it alive.
        images_[std::move(name)] = std::make_shared<const ui::Image>(std::move(image));
    }

  private:
    std::map<std::string, std::shared_ptr<const ui::Image>, std::less<>> images_;
};

}  // namespace tarvo::platform::headless
