#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/ImagePicker.hpp"

namespace tarvo::platform::headless {

// A picker on which the test acts as the person: it sees the open request, then chooses a
// picture (or a file) or cancels. The choice is delivered inline, on the test's (main) thread.
class HeadlessImagePicker final : public ImagePicker {
  public:
    void pick(const ImagePickRequest& request, Completion completion) override {
        if (open_) finish(std::nullopt);
        requests_.push_back(request);
        open_ = std::move(completion);
    }

    // The request being shown, if any.
    std::optional<ImagePickRequest> showing() const {
        if (!open_) return std::nullopt;
        return requests_.back();
    }
    // Every request made, oldest first.
    const std::vector<ImagePickRequest>& requests() const { return requests_; }

    // The person chooses `image`. False when no pick is open.
    bool choose(ui::Image image) { return finish(std::move(image)); }
    // The person chooses the file at `path`; a file that is no picture is delivered as the
    // empty image, a picture with no content.
    bool chooseFile(const std::filesystem::path& path, const ImageCodec& codec) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return finish(codec.decode(bytes.str()).value_or(ui::Image{}));
    }
    // The person cancels. False when no pick is open.
    bool cancel() override { return finish(std::nullopt); }
    // The camera fails while the person waits: the pick ends with `failure`.
    bool fail(foundation::Failure failure) { return finish(std::move(failure)); }

  private:
    bool finish(ImagePickResult result) {
        if (!open_) return false;
        auto completion = std::move(open_);
        open_ = nullptr;
        completion(std::move(result));
        return true;
    }

    std::vector<ImagePickRequest> requests_;
    Completion open_;
};

}  // namespace tarvo::platform::headless
