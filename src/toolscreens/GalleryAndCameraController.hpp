#pragma once

#include <memory>
#include <string>

#include "foundation/LateInit.hpp"
#include "platform/ui/ImageView.hpp"
#include "toolscreens/ImagePickerScreen.hpp"

namespace tarvo::toolscreens {

// The profile photo picker ("getProfilePicture"): the user takes or picks a photo, which
// becomes the profile photo of the signed-in user through "getProfile" and "createProfile";
// the page hears `{"data":"imageUpdated"}` once the profile is stored, and nothing otherwise.
// Main thread.
class GalleryAndCameraController final : public ImagePickerScreen {
  public:
    GalleryAndCameraController(const platform::ui::Coder& coder,
                               std::shared_ptr<const platform::ui::ScreenEnvironment> environment);

    std::string_view className() const override { return "GalleryAndCameraController"; }

    // Chooser, black top bar (back arrow, logo, close cross) and the 28 constraints.
    void setupUI() override;

    // With camera access denied: the camera-access alert, no picker.
    void cammeraAction() override;
    // Back and close ("closeButtonPressed:"): the chooser closes, nothing is answered.
    void closeButtonPressed();

    // The profile update: read the profile, put the photo in, store it; answered only once
    // "createProfile" succeeded. Failures are logged and answer nothing.
    void busGetProfile(const std::string& photo);
    void jsonRequestPhoto(const std::string& photo, const std::string& profileText);
    void bus(const std::string& profileJson);

    const std::shared_ptr<platform::ui::StackView>& stackViewGalleryCameraButtons() const {
        return stackViewGalleryCameraButtons_;
    }
    const std::shared_ptr<platform::ui::StackView>& stackView() const { return stackView_; }
    const std::shared_ptr<platform::ui::Button>& goBackButton() const { return goBackButton_; }
    const std::shared_ptr<platform::ui::Button>& closeButton() const { return closeButton_; }
    const std::shared_ptr<platform::ui::View>& topBar() const { return topBar_; }
    const std::shared_ptr<platform::ui::ImageView>& titleView() const { return titleView_; }
    const std::string& back64Image() const { return back64Image_; }
    const std::string& close64Image() const { return close64Image_; }
    const std::string& jsonresponse() const { return jsonresponse_.get(); }
    const platform::ui::Image& back64ToImage() const { return back64ToImage_.get(); }
    const platform::ui::Image& close64ToImage() const { return close64ToImage_.get(); }

  protected:
    void pictureEncoded(const std::string& base64) override { busGetProfile(base64); }

  private:
    std::shared_ptr<platform::ui::StackView> stackViewGalleryCameraButtons_;
    std::shared_ptr<platform::ui::StackView> stackView_;
    std::shared_ptr<platform::ui::Button> goBackButton_;
    std::shared_ptr<platform::ui::Button> closeButton_;
    std::shared_ptr<platform::ui::View> topBar_;
    std::shared_ptr<platform::ui::ImageView> titleView_;
    std::string back64Image_;
    std::string close64Image_;
    foundation::LateInit<std::string> jsonresponse_{"jsonresponse"};
    foundation::LateInit<platform::ui::Image> back64ToImage_{"back64ToImage"};
    foundation::LateInit<platform::ui::Image> close64ToImage_{"close64ToImage"};
};

}  // namespace tarvo::toolscreens
