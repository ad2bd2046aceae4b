#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Geometry.hpp"
#include "platform/ui/LayoutAnchor.hpp"

namespace tarvo::platform::ui {

class LayoutConstraint;
class TextMeasurer;
class ViewController;
class Window;

enum class ContentMode { ScaleToFill, ScaleAspectFit, ScaleAspectFill, Center, Top, Left };

// What the layer under a view draws besides the view's background.
struct Layer {
    double borderWidth = 0.0;
    Color borderColor = Color::black();
    double cornerRadius = 0.0;
    bool masksToBounds = false;
    std::optional<Color> backgroundColor;
    std::optional<Color> shadowColor;
    Size shadowOffset{0.0, -3.0};
    double shadowRadius = 3.0;
    double shadowOpacity = 0.0;
    // When set, only these rectangles (view coordinates, their union) stay visible.
    std::optional<std::vector<Rect>> mask;
};

// A size the content asks for along each axis; absent where the content has no opinion.
struct IntrinsicSize {
    std::optional<double> width;
    std::optional<double> height;
};

// A rectangle of the retained view tree that screens build in code. Tests read the tree; the
// layout pass fills `frame`; the renderer and the window host draw it. Views are always held
// by shared_ptr (anchors and constraints refer to them weakly). Main thread only.
class View : public LayoutItem, public std::enable_shared_from_this<View> {
  public:
    View() = default;
    View(const View&) = delete;
    View& operator=(const View&) = delete;
    ~View() override;

    // The class of view, for log lines and the renderer ("View", "Label", ...).
    virtual std::string_view kindName() const { return "View"; }

    // Plain properties, set as screens set them.
    Rect frame;
    bool hidden = false;
    double alpha = 1.0;
    std::optional<Color> backgroundColor;
    std::optional<Color> tintColor;
    bool userInteractionEnabled = true;
    bool multipleTouchEnabled = false;
    bool exclusiveTouch = false;
    bool clipsToBounds = false;
    std::int64_t tag = 0;
    ContentMode contentMode = ContentMode::ScaleToFill;
    Layer layer;
    // True: the frame stays as set, and constraints must not move the view.
    bool translatesAutoresizingMaskIntoConstraints = true;
    // A name for log lines and tests; not shown.
    std::string name;

    Rect bounds() const { return {{0.0, 0.0}, frame.size}; }
    // The frame in the coordinates of the tree's top view (the window's, for a view in one).
    Rect frameInWindow() const;

    // The tree. Later subviews lie above earlier ones. Adding a view that has a superview
    // moves it; when the notice of its removal puts it somewhere (a window's close handler
    // showing its screen again), it stays there, and this call adds nothing.
    void addSubview(const std::shared_ptr<View>& view);
    void insertSubview(const std::shared_ptr<View>& view, std::size_t index);
    void removeFromSuperview();
    void bringSubviewToFront(const View& view);
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    View* superview() const { return superview_; }
    bool isDescendantOf(const View& ancestor) const;
    // The window whose tree holds this view, if any: the window of its top view, or, for a
    // presented screen's tree, the window of its presenter's view.
    Window* window() const;

    // The safe-area guide: this view's edges less the screen's safe-area insets they overlap.
    LayoutGuide safeAreaLayoutGuide() const { return LayoutGuide(self()); }

    // The active constraints whose first anchor is on this view, in activation order.
    const std::vector<std::shared_ptr<LayoutConstraint>>& constraints() const {
        return constraints_;
    }

    // Lays out the tree this view belongs to now (its window's metrics when in a window).
    void layoutIfNeeded();
    // Resigns the focus of any text field in this subtree.
    void endEditing();

    // What the content asks for; none by default.
    virtual IntrinsicSize intrinsicContentSize(const TextMeasurer& measurer) const;

    // "<Label name: 0x...>" style text form.
    std::string description() const;

    // The controller whose root view this is, if any.
    std::shared_ptr<ViewController> viewController() const { return controller_.lock(); }

  protected:
    AnchorItem anchorItem() const override { return {self(), false}; }
    // Called after the view entered or left a superview.
    virtual void didMoveToSuperview() {}
    // Called on the superview after `subview` was added to it, and before `subview` leaves it
    // (removed or moved elsewhere; not when the superview itself goes). Neither may change
    // the tree.
    virtual void didAddSubview(View& /*subview*/) {}
    virtual void willRemoveSubview(View& /*subview*/) {}

  private:
    friend class LayoutConstraint;
    friend class ViewController;
    friend class Window;

    // Anchors name their view weakly, whatever the constness of the call.
    std::weak_ptr<View> self() const { return const_cast<View*>(this)->weak_from_this(); }
    void detachFromSuperview();
    void keepControllerAliveWhileAttached();
    // The window that holds this view's screen, shown or covered: that of its tree's top view,
    // else of the controller holding the top view's controller (its navigation controller) or
    // presenting it. A change of the tree is told to it, whatever covers the view.
    Window* holdingWindow() const;
    // window() or, `throughContainers`, holdingWindow().
    Window* windowOf(bool throughContainers) const;

    View* superview_ = nullptr;
    Window* window_ = nullptr;  // set on a window's root view only
    std::vector<std::shared_ptr<View>> subviews_;
    std::vector<std::shared_ptr<LayoutConstraint>> constraints_;
    std::weak_ptr<ViewController> controller_;
    // A root view in a hierarchy keeps its controller alive: nothing else keeps a screen.
    std::shared_ptr<ViewController> keptController_;
};

}  // namespace tarvo::platform::ui
