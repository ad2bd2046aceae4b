#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/AssetProvider.hpp"
#include "platform/ImageCodec.hpp"

namespace tarvo::platform::linux_impl {

// The host's images as files of a directory: the image "name" is name.png (or name.jpg).
// A name that is not a plain file name (a path, "..") finds nothing. The folder is read as
// input from outside: only a regular file is read (a named pipe, a device, a directory leave the
// slot empty), no larger than the installed image limits' largestFileBytes, and decoded within
// those limits. Each name is looked up once: its image, or its absence, is kept for every screen
// that asks for it again, so a file added or changed later is seen by the next provider (the
// next HostWindow). Main thread only.
class DirectoryAssetProvider final : public AssetProvider {
  public:
    DirectoryAssetProvider(std::filesystem::path directory, std::shared_ptr<ImageCodec> codec)
        : directory_(std::move(directory)), codec_(std::move(codec)) {}

    std::shared_ptr<const ui::Image> image(std::string_view name) const override;

  private:
    std::shared_ptr<const ui::Image> load(std::string_view name) const;

    std::filesystem::path directory_;
    std::shared_ptr<ImageCodec> codec_;
    // Every name asked for so far, with what was found (null: nothing usable).
    mutable std::map<std::string, std::shared_ptr<const ui::Image>, std::less<>> images_;
};

}  // namespace tarvo::platform::linux_impl
