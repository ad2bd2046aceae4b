#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdktarvo/Export.hpp"
#include "sdktarvo/platform/AssetProvider.hpp"
#include "sdktarvo/platform/Camera.hpp"
#include "sdktarvo/platform/ContactStore.hpp"
#include "sdktarvo/platform/ImagePicker.hpp"
#include "sdktarvo/platform/LocationProvider.hpp"
#include "sdktarvo/platform/MainQueue.hpp"
#include "sdktarvo/platform/ui/Image.hpp"
#include "sdktarvo/platform/ui/Rect.hpp"

typedef struct _GtkWidget GtkWidget;

namespace tarvo::platform::ui {
class ViewController;
}

namespace tarvo::platform::linux_impl {

// A Linux host's window for the library's screens: a GTK 4 window of the given size whose
// content is a navigation controller holding one empty host controller. Screens the host
// opens through an ActivityWrapper on viewController() show in it, their web views in
// WebKitGTK, their timers on GLib's default main context, their work on `mainQueue` (the
// host's GLibMainQueue), their devices and images from the settings. The screens are laid out
// for the window's size: the safe area leaves the top 20 points (the status bar's band) and
// the application frame is the rest. The window shows the topmost screens on top, in GTK's
// own drawing and for its clicks: a screen presented over others (a dialog, a tool a page asks
// for) covers their pages and takes every click, letting them show only where it draws
// nothing; one presented again is drawn as the first time, and what a screen presents shows in
// whichever window shows the screen. The screens' pages keep in step with the screens: a
// screen that opens, is pushed or is presented, over whatever screen, shows its page once the
// main queue runs; one covered by a screen pushed over it, or closed, takes its page out of
// the window, and the page stops once the screen is let go. GTK is initialised by the first
// window; it needs a display (under Xvfb too). Main thread only; the window closes when this
// object goes, which may be from any callback the window calls (a close notice, a tap's or
// click's action, a screen's own close): nothing of it runs afterwards.
//
// A person's close of the window of ours (its title bar's close, as the window manager sends
// it) is GTK's own: the GTK window is destroyed and leaves the screen for good, but this object
// does not end. Its screens stay open (openScreens() lists them), their pages keep running in
// no window, and onScreenClosed hears nothing, until the host lets go of it. To hear the close,
// connect to the "close-request" signal of the window of ours,
// GTK_WINDOW(gtk_widget_get_root(widget())), and let go of this object in the handler (what
// the handler returns does not matter then): the screens leave with it, untold, as when any
// window is let go of, and each page ends once nothing else holds its screen (the main queue
// must keep running for WebKit to end its process).
class SDKT_EXPORT HostWindow {
  public:
    // A screen that has left the window: by its close button, its page's closeActivity,
    // closeTopScreen, a screen's return to the start, the host popping or dismissing it, or its
    // move to another window. `className` names its kind: "ViewFrameViewControllerLibrary" (a
    // micro-app's classic screen), "MinimalViewFrameViewControllerLibrary" (a micro-front, the
    // login web app, a site), "IFEScanController" (the ID-card scan), "AlertViewController" (a
    // dialog); `screen` is the screen itself (none when it is gone already).
    struct ClosedScreen {
        std::string className;
        std::shared_ptr<ui::ViewController> screen;
    };

    struct Settings {
        int width = 375;
        int height = 667;
        std::string title = "SDKTarvo";
        // Required: the queue the library was started with.
        std::shared_ptr<MainQueue> mainQueue;
        // The members below have defaults, so {width, height, title, queue} sets the rest so.

        // The devices the screens use; each left empty is the machine's own: the first V4L2
        // video-capture device (none: the scan screen and the code reader get no picture),
        // camera access as the device nodes allow it, GTK's file chooser for pictures from
        // files and the camera's still for new ones, no address book, GeoClue's location
        // (the host starts GeoClueLocationProvider::shared()) and NetworkManager's network
        // path (not running: the screens hear of no change). A host's own camera delivers its
        // frames on `mainQueue` (construct it with that queue).
        std::shared_ptr<Camera> camera{};
        std::shared_ptr<CameraAuthorization> cameraAuthorization{};
        std::shared_ptr<ImagePicker> imagePicker{};
        std::shared_ptr<ContactStore> contactStore{};
        std::shared_ptr<LocationProvider> locationProvider{};

        // The host's images the screens show, by the names they ask for (see AssetProvider):
        // the host's own port, asked each time a screen shows one; else the files of
        // `imagesDirectory`, each image the PNG (or JPEG) named after it,
        // "LogoHeaderTarvoPay.png" for the bars' logo, read only when it is a regular file no
        // larger than the image limits allow (SdkConfig::images), and looked up once a name for
        // the window's life. An image neither has leaves its slot empty, and nothing is logged.
        // Both empty: no images.
        std::shared_ptr<AssetProvider> assets{};
        std::string imagesDirectory{};

        // Told of each screen that closes, once, on the main thread, after it has left: a
        // screen on the host controller's view, pushed over it or presented, at any depth,
        // covered or not. Screens that close together are told the top first; those its own
        // calls close, after them. It may open or close screens, or let go of the window (no
        // further notice comes from it then). What it throws is an error line.
        std::function<void(const ClosedScreen&)> onScreenClosed{};
        // False: no window of ours; the host puts widget() into its own GTK widget tree, where
        // it asks for width x height.
        bool ownWindow = true;
    };

    // Throws a foundation::Failure without a main queue or when GTK finds no display.
    explicit HostWindow(Settings settings);
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    // The host controller to hand to an ActivityWrapper; its view fills the window and it sits
    // in a navigation controller, so screens may be pushed on it. The same controller for the
    // window's life: when a screen's close takes it off the navigation stack (back to the
    // start), its screens close and it is back at once, empty, whatever is presented.
    std::shared_ptr<ui::ViewController> viewController() const;

    // Shows a screen the host built itself (ActivityWrapper::getVFC, the screen factories)
    // over the host controller's view, as the wrapper shows the screens it builds; what the
    // screen presents shows over it. A screen shown in another window moves here, with what
    // it presents (the other window tells its close). A screen open already (pushed on a
    // navigation stack, presented, or shown in this window) is refused: an error line, and
    // false; so is a frame screen that has closed itself (its close cross, its page's
    // closeActivity), even from the close handler told of it, and the window stays as it was.
    // True when the screen is in this window afterwards.
    bool show(const std::shared_ptr<ui::ViewController>& screen);
    // Closes what is on top: dismisses a dialog presented over the screens, else pops the
    // screen pushed last (the ID-card scan), else takes the last screen off the host
    // controller's view (it lets go of its page, topics and timers): the last of
    // openScreens(). onScreenClosed hears of the screen. False when nothing is open.
    bool closeTopScreen();
    // The class names of the screens open now, in the order the window draws them, bottom
    // first, each screen once: those on the host controller's view, those pushed over it and
    // those presented, at any depth, covered or not.
    std::vector<std::string> openScreens() const;

    // Taps the topmost shown button titled `title` in the topmost screen, as a person's click
    // on it would ("Tomar fotografía" on the ID-card scan), then refreshes. False when there is
    // no such button, or it is switched off.
    bool tap(const std::string& title);
    // The same for the topmost shown button at `point` of the window (in points from its top
    // left corner, as the screens were laid out at the last refresh): a click there. For
    // buttons without a title, such as a frame's back arrow and close cross.
    bool tapAt(ui::Point point);

    // The GTK widget that shows the screens: in the window of ours (its root; see above for a
    // person's close of it), or, without one (Settings::ownWindow false), for the host to add to
    // its own widget tree.
    GtkWidget* widget() const;

    // Lays the screens out again, redraws and asks each page for a new picture for capture();
    // call when a page has shown what a capture should hold, or after changing a screen's
    // views yourself. Opening and closing screens needs none: their pages enter and leave the
    // window by themselves, on the main queue.
    void refresh();
    // What the window shows, web pages included, at one pixel a point: each page as it was
    // painted after the last refresh, or after the screens last opened or closed. None until
    // every page has given that picture (keep the main context running and ask again, without
    // refreshing in between); later captures show later pictures.
    std::optional<ui::Image> capture();
    // The capture as a PNG file, readable by its owner alone (0600: it shows whatever the pages
    // show); false when there is none or the file could not be written.
    bool screenshot(const std::string& path);

  private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace tarvo::platform::linux_impl
