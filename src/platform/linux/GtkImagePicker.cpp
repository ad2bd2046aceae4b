// The image picker on Linux: GTK 4's native file chooser for the library, the camera port's
// still capture for the camera. There is no crop step: `allowsEditing` changes nothing here.
#include <gio/gio.h>
#include <gtk/gtk.h>

#include <memory>
#include <string>
#include <utility>

#include "platform/BackgroundImageDecoder.hpp"
#include "platform/PlatformImagePicker.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::platform {
namespace {

// One open choice. Callbacks reach it weakly: a choice ended meanwhile (a new pick, the picker
// gone) hears nothing more.
struct OpenPick {
    ImagePicker::Completion completion;
    // The pick's own reference, released in the destructor; null for a camera pick.
    GtkNativeDialog* dialog = nullptr;
    // The camera this pick started, which a cancel stops.
    std::shared_ptr<Camera> startedCamera;
    // Covers the file load. Cancelling it in the destructor makes a load still running finish with
    // G_IO_ERROR_CANCELLED, which onLoaded drops without a message.
    GCancellable* cancellable = g_cancellable_new();

    ~OpenPick() {
        g_cancellable_cancel(cancellable);
        g_object_unref(cancellable);
        if (dialog) {
            // Its response handler finds this choice gone and does nothing.
            gtk_native_dialog_destroy(dialog);
            g_object_unref(dialog);
        }
    }
};

// Keeps at most one pick open, in `open_`. The library path goes from the dialog's response
// through an asynchronous file load to the decoder, the camera path from a still to the same
// decoder, and both finish in end(). Callbacks hold the pick weakly and share `alive_`, so they
// can outlast both the pick and the picker.
class GtkImagePicker final : public ImagePicker {
  public:
    GtkImagePicker(std::shared_ptr<MainQueue> mainQueue, std::shared_ptr<Camera> camera,
                   std::shared_ptr<const ImageCodec> codec)
        : mainQueue_(mainQueue), camera_(std::move(camera)),
          decoder_(std::move(codec), std::move(mainQueue)) {}

    void pick(const ImagePickRequest& request, Completion completion) override {
        if (open_) end(open_, {});
        open_ = std::make_shared<OpenPick>();
        open_->completion = std::move(completion);
        if (request.sourceType == ImagePickerSourceType::camera) {
            fromCamera(open_);
        } else {
            fromLibrary(open_);
        }
    }

    bool cancel() override {
        if (!open_) return false;
        // Holds the pick through both steps. If stopping the camera already completed it, end()
        // finds that it is no longer the open one and does nothing.
        const auto pick = open_;
        // Its still then completes with none, for a pick that is over.
        if (pick->startedCamera) pick->startedCamera->stop();
        end(pick, {});
        return true;
    }

  private:
    // Completes `pick` if it is still the open one.
    void end(std::shared_ptr<OpenPick> pick, ImagePickResult result) {
        // An expired weak pointer arrives here as null and a late result carries an older pick;
        // both are dropped, so a completion runs at most once. `pick` is taken by value because
        // callers pass `open_` itself, which is reset below.
        if (!pick || pick != open_) return;
        auto completion = std::move(pick->completion);
        // Cleared before the completion runs, so that a completion which calls pick() again starts
        // afresh instead of ending this one twice.
        open_.reset();
        // GTK and GIO callbacks lead here, and an exception must not unwind through their C
        // frames.
        try {
            completion(std::move(result));
        } catch (...) {
            printError("ImagePicker: the completion failed");
        }
    }

    // Completes later, on the main queue: never inside `pick`.
    void endLater(const std::shared_ptr<OpenPick>& pick, ImagePickResult result) {
        std::weak_ptr<OpenPick> weak = pick;
        mainQueue_->post([this, alive = alive_, weak, result = std::move(result)]() mutable {
            if (*alive) end(weak.lock(), std::move(result));
        });
    }

    // Completes `pick` with the picture of `bytes`, decoded off the main thread: a file from
    // outside may ask for any amount of work.
    void endDecoded(const std::shared_ptr<OpenPick>& pick, std::string bytes, const char* from) {
        std::weak_ptr<OpenPick> weak = pick;
        decoder_.decode(std::move(bytes), [this, alive = alive_, weak,
                                           from](std::optional<ui::Image> image) {
            // Tested before anything touches `this`: the flag is shared, so it can still be read
            // after the picker is gone.
            if (!*alive) return;
            if (!image) printError("ImagePicker: the {} gave no picture", shown(from));
            end(weak.lock(), std::move(image));
        });
    }

    void fromCamera(const std::shared_ptr<OpenPick>& pick) {
        if (!camera_) {
            printError("ImagePicker: this system has no camera");
            endLater(pick, {});
            return;
        }
        // A camera that was already running belongs to someone else's use: then this stays false,
        // and neither the still's callback nor cancel() stops it.
        const bool startedHere = !camera_->isRunning();
        if (startedHere && !camera_->start()) {
            printError("ImagePicker: the camera {} could not be opened", camera_->name());
            endLater(pick, {});
            return;
        }
        if (startedHere) pick->startedCamera = camera_;
        std::weak_ptr<OpenPick> weak = pick;
        // A camera that fails ends the pick with its failure (it has stopped by then).
        camera_->captureStill([this, alive = alive_, weak, camera = camera_,
                               startedHere](CameraStill still) {
            // Comes before the `alive` test, since a camera started here has to stop even when the
            // picker is gone. That is also why the lambda holds its own `camera` instead of
            // reading `camera_`.
            if (startedHere) camera->stop();
            if (!*alive) return;
            const auto open = weak.lock();
            if (still.jpeg) {
                // Without an open pick the bytes are dropped undecoded; the other branches can
                // pass null, which end() ignores.
                if (open) endDecoded(open, std::move(*still.jpeg), "camera");
            } else if (still.failure) {
                end(open, std::move(*still.failure));
            } else {
                end(open, std::nullopt);
            }
        });
    }

    // User data for the C callbacks. The signal and the file load each own a separate copy: the
    // closure's destroy function deletes the first, onLoaded the second.
    struct DialogData {
        GtkImagePicker* picker;
        std::shared_ptr<bool> alive;
        std::weak_ptr<OpenPick> pick;
    };

    void fromLibrary(const std::shared_ptr<OpenPick>& pick) {
        GtkFileChooserNative* chooser = gtk_file_chooser_native_new(
            "Selecciona una imagen", nullptr, GTK_FILE_CHOOSER_ACTION_OPEN, "_Abrir",
            "_Cancelar");
        GtkFileFilter* filter = gtk_file_filter_new();
        gtk_file_filter_set_name(filter, "Imágenes");
        // What the platform's image codec reads.
        for (const char* type : {"image/png", "image/jpeg"}) gtk_file_filter_add_mime_type(filter, type);
        for (const char* suffix : {"png", "jpg", "jpeg"}) gtk_file_filter_add_suffix(filter, suffix);
        gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(chooser), filter);
        // The chooser holds its own reference to the filter.
        g_object_unref(filter);
        gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(chooser), TRUE);
        // GTK does not own a native dialog for the caller, so the pick keeps the reference that
        // creation returned and the dialog lives as long as the pick.
        pick->dialog = GTK_NATIVE_DIALOG(chooser);
        g_signal_connect_data(chooser, "response", G_CALLBACK(&GtkImagePicker::onResponse),
                              new DialogData{this, alive_, pick},
                              [](gpointer data, GClosure*) {
                                  delete static_cast<DialogData*>(data);
                              },
                              GConnectFlags(0));
        gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser));
    }

    static void onResponse(GtkNativeDialog* dialog, int response, gpointer data) {
        const auto* d = static_cast<DialogData*>(data);
        if (!*d->alive) return;
        // This strong reference keeps the pick, and so the dialog, alive until the handler
        // returns, even after end() has cleared `open_`.
        const auto pick = d->pick.lock();
        if (!pick) return;
        if (response != GTK_RESPONSE_ACCEPT) {
            d->picker->end(pick, {});
            return;
        }
        GFile* file = gtk_file_chooser_get_file(GTK_FILE_CHOOSER(dialog));
        if (!file) {
            d->picker->end(pick, {});
            return;
        }
        // Hidden, not destroyed: the pick stays open while the file loads, and its destructor
        // disposes of the dialog.
        gtk_native_dialog_hide(dialog);
        // The load gets a copy of the data because the original goes away with the signal handler,
        // possibly before the load ends. GIO keeps the file alive for the operation, so the
        // reference can be dropped right after.
        g_file_load_contents_async(file, pick->cancellable, &GtkImagePicker::onLoaded,
                                   new DialogData{*d});
        g_object_unref(file);
    }

    static void onLoaded(GObject* source, GAsyncResult* result, gpointer data) {
        std::unique_ptr<DialogData> d(static_cast<DialogData*>(data));
        char* contents = nullptr;
        gsize length = 0;
        GError* error = nullptr;
        const bool loaded =
            g_file_load_contents_finish(G_FILE(source), result, &contents, &length, nullptr, &error);
        // Built with the explicit length, since image bytes contain zeros that would end a C
        // string. On failure `contents` is still null, which g_free accepts.
        std::string bytes = loaded ? std::string(contents, length) : std::string();
        g_free(contents);
        if (error) {
            const bool cancelled = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
            if (!cancelled) printError("ImagePicker: {}", error->message);
            g_error_free(error);
            // A cancelled load means that its pick has been destroyed, so there is nothing left to
            // complete.
            if (cancelled) return;
        }
        if (!*d->alive) return;
        const auto pick = d->pick.lock();
        if (!loaded) {
            d->picker->end(pick, std::nullopt);
        } else if (pick) {
            d->picker->endDecoded(pick, std::move(bytes), "file");
        }
    }

  public:
    ~GtkImagePicker() override {
        *alive_ = false;
        // Drops the open pick without calling its completion. The flag is cleared first, so
        // callbacks set off by this teardown find the picker gone.
        open_.reset();
    }

  private:
    std::shared_ptr<MainQueue> mainQueue_;
    std::shared_ptr<Camera> camera_;
    BackgroundImageDecoder decoder_;
    std::shared_ptr<OpenPick> open_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace

std::shared_ptr<ImagePicker> makePlatformImagePicker(std::shared_ptr<MainQueue> mainQueue,
                                                     std::shared_ptr<Camera> camera,
                                                     std::shared_ptr<const ImageCodec> codec) {
    return std::make_shared<GtkImagePicker>(std::move(mainQueue), std::move(camera),
                                            std::move(codec));
}

}  // namespace tarvo::platform
