#pragma once

#include <filesystem>
#include <memory>

#include "platform/AssetProvider.hpp"
#include "platform/ImageCodec.hpp"

namespace tarvo::platform::linux_impl {

// The host's images as files of a directory: the image "name" is name.png (or name.jpg).
// A name that is not a plain file name (a path, "..") finds nothing.
class DirectoryAssetProvider final : public AssetProvider {
  public:
    DirectoryAssetProvider(std::filesystem::path directory, std::shared_ptr<ImageCodec> codec)
        : directory_(std::move(directory)), codec_(std::move(codec)) {}

    std::shared_ptr<const ui::Image> image(std::string_view name) const override;

  private:
    std::filesystem::path directory_;
    std::shared_ptr<ImageCodec> codec_;
};

}  // namespace tarvo::platform::linux_impl
