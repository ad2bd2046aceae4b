// The image-resource picker: the chooser's tree and its 16 constraints, and a pick answered at
// once as base64 JPEG text before the chooser closes, within JPEG's bounds however long the
// picture; cancels and pictures without content answer nothing; a picture that cannot be scaled
// or encoded is answered as a failure.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "PickerWorld.hpp"
#include "platform/ImageLimits.hpp"
#include "platform/ui/ImageView.hpp"
#include "toolscreens/ResourceImageController.hpp"
#include "toolscreens/ToolScreenAnswer.hpp"
#include "viewframe/imagenative/Base64.hpp"

namespace tarvo::toolscreens {
namespace {

namespace ui = platform::ui;
using testing::NoImagesCodec;
using ui::testing::constraintsOf;
using ui::testing::expectRect;
using ui::testing::find;
using ui::testing::Row;
using ResourceWorld = testing::PickerWorld<ResourceImageController>;
using platform::ImagePickerSourceType;

// The picture inside an answer: its JPEG decoded (one as long as JPEG allows included).
std::optional<ui::Image> pictureOf(const bus::ResponseMessage& answer, const ResourceWorld& world) {
    const std::string& result = *answer.result();
    const std::string prefix = R"({"data":")";
    EXPECT_EQ(result.rfind(prefix, 0), 0u);
    const std::string base64 = result.substr(prefix.size(), result.size() - prefix.size() - 2);
    EXPECT_EQ(answerResult(base64), result);  // base64 needs no escaping
    platform::installImageLimits({.maxSide = platform::ImageCodec::kMaxJpegSide});
    auto picture = world.env->imageCodec->decode(viewframe::decodeBase64(base64));
    platform::installImageLimits({});
    return picture;
}

// A codec that draws but makes no JPEG.
struct NoJpegCodec final : platform::ImageCodec {
    std::shared_ptr<platform::ImageCodec> real = platform::makePlatformImageCodec();
    std::string encodeJpeg(const ui::Image&, double) const override { return {}; }
    std::string encodePng(const ui::Image& image) const override { return real->encodePng(image); }
    ui::Image draw(const ui::Image& image, ui::Size size, double scale) const override {
        return real->draw(image, size, scale);
    }

  protected:
    std::optional<ui::Image> decodeWithin(std::string_view bytes,
                                          const platform::ImageHeader&) const override {
        return real->decode(bytes);
    }
};

TEST(ResourceImagePicks, APickIsAnsweredAtOnceScaledTo200PixelRowsThenTheChooserCloses) {
    const struct {
        int width, height;
        int jpegWidth, jpegHeight;
    } cases[] = {{3000, 4000, 150, 200},
                 {4000, 3000, 267, 200},
                 {50, 20, 500, 200},
                 // Too long for 200 rows: as long as JPEG allows, the height in proportion.
                 {20000, 1, 65500, 3},
                 {100000, 10, 65500, 6},
                 // Too narrow for a column: one.
                 {1, 20000, 1, 200}};
    for (const auto& c : cases) {
        ResourceWorld world;
        const auto screen = world.open();
        screen->galleryButton()->tap();
        ASSERT_NE(world.pickerScreen(), nullptr);
        ASSERT_TRUE(world.picker->choose(ResourceWorld::photo(c.width, c.height)));
        EXPECT_EQ(world.pickerScreen(), nullptr);
        EXPECT_FALSE(world.shown());
        ASSERT_NE(world.answer.value(), nullptr);
        EXPECT_EQ(world.answer.value()->id(), "1111");
        EXPECT_FALSE(world.answer.value()->error().has_value());
        const auto jpeg = pictureOf(*world.answer.value(), world);
        ASSERT_TRUE(jpeg.has_value());
        EXPECT_EQ(jpeg->pixelWidth, c.jpegWidth) << c.width << "x" << c.height;
        EXPECT_EQ(jpeg->pixelHeight, c.jpegHeight);
        EXPECT_TRUE(world.log->contains("#### ViewFrameViewController cgalleryAction....!!!!"));
        EXPECT_TRUE(world.log->contains("#### ViewFrameViewController imagePickerController!!!!"));
        EXPECT_TRUE(world.log->contains("Scale: 1.0"));
        EXPECT_TRUE(world.log->contains("Size: (" + std::to_string(c.width) + ".0, " +
                                        std::to_string(c.height) + ".0)"));
    }
}

TEST(ResourceImagePicks, CancelsAndPicturesWithoutContentAnswerNothing) {
    ResourceWorld world;
    const auto screen = world.open();

    // A cancel reaches no code of the screen: the chooser stays and can be used again.
    screen->cammeraButton()->tap();
    ASSERT_TRUE(world.picker->cancel());
    EXPECT_EQ(world.pickerScreen(), nullptr);
    EXPECT_TRUE(world.shown());
    EXPECT_TRUE(screen->hasAppeared());
    EXPECT_FALSE(world.log->contains("#### ViewFrameViewController imagePickerController!!!!"));

    // A picture without content: the chooser closes all the same, with no answer.
    screen->galleryButton()->tap();
    ASSERT_TRUE(world.picker->choose(ui::Image{}));
    EXPECT_FALSE(world.shown());
    EXPECT_FALSE(world.answer.isSettled());
    EXPECT_FALSE(world.log->contains("#### ViewFrameViewController imagePickerController!!!!"));

}

TEST(ResourceImagePicks, APictureThatCannotBeScaledOrEncodedIsAnsweredAsAFailure) {
    const struct {
        std::shared_ptr<platform::ImageCodec> codec;
        const char* failure;
    } cases[] = {{std::make_shared<NoImagesCodec>(), "The picture could not be scaled"},
                 {std::make_shared<NoJpegCodec>(), "The picture could not be encoded"}};
    for (const auto& c : cases) {
        ResourceWorld world;
        world.env->imageCodec = c.codec;
        const auto screen = world.open();
        screen->galleryButton()->tap();
        ASSERT_TRUE(world.picker->choose(ResourceWorld::photo(30, 40)));
        EXPECT_FALSE(world.shown());
        ASSERT_NE(world.answer.value(), nullptr);
        EXPECT_EQ(world.answer.value()->id(), "1111");
        EXPECT_FALSE(world.answer.value()->result().has_value());
        ASSERT_TRUE(world.answer.value()->error().has_value());
        EXPECT_EQ(world.answer.value()->error()->messageOrNull(), c.failure);
    }
}

TEST(ResourceImagePicks, TheCameraWaitCanBeCancelledAndItsFailureIsAnswered) {
    ResourceWorld world;
    const auto screen = world.open();

    // While the camera is awaited the picker says so, over a way out: the chooser comes back.
    screen->cammeraButton()->tap();
    world.window->layoutIfNeeded();
    const auto waiting = world.pickerScreen();
    ASSERT_NE(waiting, nullptr);
    EXPECT_EQ(waiting->waitingLabel()->text, "Esperando la cámara...");
    EXPECT_FALSE(ui::testing::writePng(*world.window, "camera_picker_waiting").empty());
    ASSERT_TRUE(waiting->cancelButton()->tap());
    EXPECT_FALSE(world.picker->showing());
    EXPECT_EQ(world.pickerScreen(), nullptr);
    EXPECT_TRUE(world.shown());
    EXPECT_FALSE(world.answer.isSettled());

    // The camera fails: the page hears its failure instead of waiting, and the chooser closes.
    screen->cammeraButton()->tap();
    const foundation::Failure failure("CameraFailure", "The camera gave no picture within 5000 ms");
    ASSERT_TRUE(world.picker->fail(failure));
    EXPECT_EQ(world.pickerScreen(), nullptr);
    EXPECT_FALSE(world.shown());
    ASSERT_NE(world.answer.value(), nullptr);
    EXPECT_EQ(world.answer.value()->id(), "1111");
    EXPECT_FALSE(world.answer.value()->result());
    EXPECT_EQ(world.answer.value()->error(), failure);
}

// A host's picker that keeps the port's default cancel: it cannot end a pick.
struct PickerWithoutCancel final : platform::ImagePicker {
    Completion open;
    void pick(const platform::ImagePickRequest&, Completion completion) override {
        open = std::move(completion);
    }
};

TEST(ResourceImagePicks, APickerThatCannotCancelLetsThePersonGoAndItsLaterPictureIsAnswered) {
    ResourceWorld world;
    const auto picker = std::make_shared<PickerWithoutCancel>();
    world.env->imagePicker = picker;
    const auto screen = world.open();

    screen->cammeraButton()->tap();
    ASSERT_NE(world.pickerScreen(), nullptr);
    ASSERT_TRUE(world.pickerScreen()->cancelButton()->tap());
    EXPECT_EQ(world.pickerScreen(), nullptr);
    EXPECT_TRUE(world.shown());
    EXPECT_FALSE(world.answer.isSettled());

    // The pick still ends some time later: its picture reaches the page.
    ASSERT_TRUE(picker->open);
    std::exchange(picker->open, nullptr)(ResourceWorld::photo(30, 40));
    ASSERT_NE(world.answer.value(), nullptr);
    EXPECT_TRUE(world.answer.value()->result().has_value());
    EXPECT_FALSE(world.shown());
}

TEST(ResourceImagePicks, ButtonsOpenTheirSourceWithEditingWhateverTheCameraAccess) {
    ResourceWorld world;
    world.authorization->setVideoStatus(platform::CameraAuthorizationStatus::denied);
    const auto screen = world.open();
    screen->cammeraButton()->tap();
    ASSERT_NE(world.pickerScreen(), nullptr);  // no alert: the platform asks by itself
    EXPECT_EQ(world.pickerScreen()->sourceType(), ImagePickerSourceType::camera);
    EXPECT_TRUE(world.pickerScreen()->allowsEditing());
    world.picker->cancel();
    screen->galleryButton()->tap();
    ASSERT_EQ(world.picker->requests().size(), 2u);
    EXPECT_EQ(world.picker->requests()[0].sourceType, ImagePickerSourceType::camera);
    EXPECT_EQ(world.picker->requests()[1].sourceType, ImagePickerSourceType::photoLibrary);
    EXPECT_TRUE(world.picker->requests()[1].allowsEditing);
    EXPECT_TRUE(world.log->contains("#### ViewFrameViewController cammeraAction......"));
    EXPECT_FALSE(world.log->contains("result Authorization: "));
}

TEST(ResourceImageLayout, SixteenConstraintsPlaceTheRowAndTheTitleInTheMiddle) {
    ResourceWorld world;
    const auto screen = world.open();
    const auto& root = *screen->view();
    EXPECT_EQ(constraintsOf(root), testing::chooserRows("stackView"));
    EXPECT_TRUE(world.log->contains("#### setupUI ####"));
    EXPECT_FALSE(world.log->contains("Layout:"));

    // Six cells of 70 in a row 420 wide, centred: gallery in the second, camera in the fifth.
    const ui::Rect row = screen->stackView()->frame;
    expectRect(row, {{375 / 2.0 - 210, 812 / 2.0 - 35}, {420, 70}}, "button row");
    std::vector<std::string> cells;
    for (const auto& item : screen->stackView()->arrangedSubviews()) {
        cells.push_back(item->name);
        EXPECT_DOUBLE_EQ(item->frame.width(), 70.0);
    }
    EXPECT_EQ(cells, (std::vector<std::string>{"spacer", "galleryButton", "spacer", "spacer",
                                               "cammeraButton", "spacer"}));
    EXPECT_DOUBLE_EQ(screen->galleryButton()->frame.minX(), 70.0);
    EXPECT_DOUBLE_EQ(screen->cammeraButton()->frame.minX(), 280.0);
    EXPECT_DOUBLE_EQ(screen->stackViewTitle()->frame.maxY(), row.minY() - 20);
    const ui::Rect title = screen->stackViewTitle()->frame;
    EXPECT_NEAR(title.minX() + title.width() / 2, 375 / 2.0, 1e-9);
    expectRect(screen->previewView()->frame, {{0, 0}, {375, 0}}, "preview strip");
    EXPECT_EQ(screen->previewView()->layer.borderWidth, 3.0);

    EXPECT_EQ(screen->label()->text, "Selecciona una opción");
    EXPECT_EQ(screen->label()->minimumFontSize, 12.0);
    EXPECT_EQ(screen->stackView()->distribution, ui::StackDistribution::FillEqually);
    EXPECT_EQ(screen->stackView()->alignment, ui::StackAlignment::Center);
    EXPECT_EQ(screen->stackViewTitle()->alignment, ui::StackAlignment::Fill);
    EXPECT_EQ(screen->cammeraButton()->image->pixelWidth, 134);
    EXPECT_EQ(screen->galleryButton()->image->pixelWidth, 132);
    EXPECT_EQ(screen->cammeraButton()->contentVerticalAlignment,
              ui::ContentVerticalAlignment::Fill);
    EXPECT_EQ(find(root, "topBar"), nullptr);
    EXPECT_EQ(find<ui::ImageView>(root, "titleView"), nullptr);
    EXPECT_FALSE(ui::testing::writePng(*world.window, "resource_image_chooser").empty());
}

}  // namespace
}  // namespace tarvo::toolscreens
