#pragma once

#include <functional>
#include <memory>

#include "platform/ImageCodec.hpp"
#include "platform/linux/ui/CairoPainter.hpp"

namespace tarvo::platform::ui {
class Window;
}

namespace tarvo::platform::linux_impl {

// The pictures of a window's web views, taken through the web view port, for the PNG
// renderer. Main thread only.
class WebSnapshots {
  public:
    explicit WebSnapshots(std::shared_ptr<ImageCodec> codec);

    // Asks each web view shown in `window` for its picture; `done` runs once every one has
    // answered (at once when there is none). Answers that come after this object is gone are
    // dropped.
    void collect(const ui::Window& window, std::function<void()> done);
    // Whether every web view asked so far gave a picture (one whose page has not painted yet
    // may give none).
    bool complete() const;
    // Whether `done` will never run: a web view that has not answered yet is gone (a web view
    // let go drops the answers it still owed).
    bool abandoned() const;

    // The renderer's lookup: the picture a web view answered, if any.
    WebSnapshot lookup() const;

  private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace tarvo::platform::linux_impl
