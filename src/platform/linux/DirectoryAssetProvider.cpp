#include "platform/linux/DirectoryAssetProvider.hpp"

#include <fstream>
#include <iterator>
#include <string>

namespace tarvo::platform::linux_impl {

std::shared_ptr<const ui::Image> DirectoryAssetProvider::image(std::string_view name) const {
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) {
        return nullptr;
    }
    for (const char* extension : {".png", ".jpg"}) {
        std::ifstream in(directory_ / (std::string(name) + extension), std::ios::binary);
        if (!in) continue;
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        if (auto decoded = codec_->decode(bytes)) {
            return std::make_shared<const ui::Image>(std::move(*decoded));
        }
    }
    return nullptr;
}

}  // namespace tarvo::platform::linux_impl
