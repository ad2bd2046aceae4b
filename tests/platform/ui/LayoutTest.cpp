// The layout pass on the trees the screens build, checked against their design numbers, and
// drawn to PNGs under screens/ for a person to look at.
#include "platform/ui/Layout.hpp"

#include <gtest/gtest.h>

#include "platform/headless/CapturedLog.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/ScreenFixture.hpp"
#include "platform/ui/StackView.hpp"
#include "platform/ui/WebViewHost.hpp"

namespace tarvo::platform::ui {
namespace {

using namespace testing;

// Frames are in the coordinates of the view's parent, not of the window. The tolerance is a
// thousandth of a point, and the trace names the view in a failure.
void expectFrame(const View& view, double x, double y, double w, double h) {
    SCOPED_TRACE(view.description());
    EXPECT_NEAR(view.frame.minX(), x, 1e-3);
    EXPECT_NEAR(view.frame.minY(), y, 1e-3);
    EXPECT_NEAR(view.frame.width(), w, 1e-3);
    EXPECT_NEAR(view.frame.height(), h, 1e-3);
}

// The classic frame's chrome: a web view under a 50-point bar whose colour runs up behind the
// status bar; the bar's row holds the placeholder (or go-back button), the title and the
// close button, equally centred.
struct ClassicChrome {
    // Holds the root view after the constructor's controller variable is gone.
    std::shared_ptr<View> screenRoot;
    // Built directly and not through make(), so the constructor sets its name and turns off its
    // autoresizing constraints by hand.
    std::shared_ptr<WebViewHost> webView = std::make_shared<WebViewHost>(nullptr);
    std::shared_ptr<View> topBar = make("topBar");
    std::shared_ptr<StackView> stack = make<StackView>("stackView");
    std::shared_ptr<Button> emptyButton = make<Button>("emptyButton");
    std::shared_ptr<Button> goBack = make<Button>("goBackButton");
    std::shared_ptr<Label> title = make<Label>("title");
    std::shared_ptr<Button> close = make<Button>("closeButton");

    // With the bar disabled, the constructor returns early: the bar, its row and the buttons exist
    // but never join the tree. The window must already have its host.
    ClassicChrome(HostWindow& w, bool disableTopBar) {
        auto screen = std::make_shared<ViewController>(*Coder::empty(), w.env);
        screenRoot = screen->view();
        w.host->view()->addSubview(screenRoot);  // added without constraints, as the host does
        webView->name = "webView";
        screenRoot->addSubview(webView);
        webView->translatesAutoresizingMaskIntoConstraints = false;
        auto& root = *screenRoot;
        // The safe area leaves out the status bar and the bottom inset: 44 and 34 points on the
        // phone with a notch.
        const auto safe = root.safeAreaLayoutGuide();
        if (disableTopBar) {
            LayoutConstraint::activate({
                webView->topAnchor().constraintEqualTo(root.topAnchor()),
                webView->bottomAnchor().constraintEqualTo(root.bottomAnchor()),
                webView->leadingAnchor().constraintEqualTo(root.leadingAnchor()),
                webView->trailingAnchor().constraintEqualTo(root.trailingAnchor()),
            });
            return;
        }
        root.addSubview(topBar);
        topBar->addSubview(stack);
        topBar->backgroundColor = Color{1.0, 0.5, 0.0, 1.0};
        // Starts hidden, so the placeholder holds the first place in the row. The two have the
        // same size, which keeps the title where it is when they are swapped.
        goBack->hidden = true;
        title->text = "Mi app";
        title->textAlignment = TextAlignment::Center;
        close->backgroundColor = Color::white();
        emptyButton->backgroundColor = Color{1.0, 1.0, 1.0, 0.5};
        // The order of these calls is the order of the row from left to right.
        stack->addArrangedSubview(emptyButton);
        stack->addArrangedSubview(goBack);
        stack->addArrangedSubview(title);
        stack->addArrangedSubview(close);
        stack->alignment = StackAlignment::Center;
        stack->distribution = StackDistribution::EqualCentering;
        // The heights of the bar and the row are not stated but follow from the web view's top, 50
        // below the safe area. With a 44-point inset the bar runs from 0 to 94 and the row from 44
        // to 94. The hidden go-back button gets its size here too, so showing it later needs no
        // new constraints.
        LayoutConstraint::activate({
            webView->topAnchor().constraintEqualTo(safe.topAnchor(), 50.0),
            webView->bottomAnchor().constraintEqualTo(safe.bottomAnchor()),
            webView->leadingAnchor().constraintEqualTo(safe.leadingAnchor()),
            webView->trailingAnchor().constraintEqualTo(safe.trailingAnchor()),
            topBar->topAnchor().constraintEqualTo(root.topAnchor()),
            topBar->bottomAnchor().constraintEqualTo(webView->topAnchor()),
            topBar->leadingAnchor().constraintEqualTo(safe.leadingAnchor()),
            topBar->trailingAnchor().constraintEqualTo(safe.trailingAnchor()),
            stack->topAnchor().constraintEqualTo(safe.topAnchor()),
            stack->bottomAnchor().constraintEqualTo(webView->topAnchor()),
            stack->leadingAnchor().constraintEqualTo(safe.leadingAnchor(), 28.0),
            stack->trailingAnchor().constraintEqualTo(safe.trailingAnchor(), -28.0),
            emptyButton->heightAnchor().constraintEqualToConstant(20.0),
            emptyButton->widthAnchor().constraintEqualToConstant(20.0),
            goBack->heightAnchor().constraintEqualToConstant(20.0),
            goBack->widthAnchor().constraintEqualToConstant(20.0),
            close->heightAnchor().constraintEqualToConstant(13.0),
            close->widthAnchor().constraintEqualToConstant(13.0),
        });
    }
};

TEST(Layout, ClassicChromeWithItsBarUnderANotch) {
    HostWindow w(phoneWithNotch());
    ClassicChrome chrome(w, false);
    // Starts after the tree is built, so it holds what the layout passes log.
    headless::ScopedLogCapture log;
    w.window.layoutIfNeeded();

    // This view has no constraints of its own, so it must keep the frame it was made with, the
    // whole screen.
    expectFrame(*chrome.screenRoot, 0, 0, 375, 812);
    expectFrame(*chrome.webView, 0, 94, 375, 812 - 34 - 94);  // 50 below the 44-point inset
    expectFrame(*chrome.topBar, 0, 0, 375, 94);               // behind the status bar too
    // The width is 375 less 28 on each side. The row is 44 down inside the bar, which itself
    // starts at the top of the screen.
    expectFrame(*chrome.stack, 28, 44, 319, 50);
    // Equal centering: placeholder at the start, close at the end, the title's centre halfway.
    expectFrame(*chrome.emptyButton, 0, 15, 20, 20);
    // The x is the row's width less the button's, 319 - 13 = 306, and the y centres it in the
    // 50-point row: (50 - 13) / 2 = 18.5. The placeholder's y of 15 comes about the same way, from
    // (50 - 20) / 2.
    expectFrame(*chrome.close, 306, 18.5, 13, 13);
    // The title's size depends on the font, so only a lower bound and its centre are checked, not
    // its exact frame.
    const Rect title = chrome.title->frame;
    EXPECT_GT(title.width(), 20.0);
    // The placeholder's centre is at 10 and the close button's at 306 + 6.5 = 312.5, so the
    // title's centre is due at 161.25.
    EXPECT_NEAR(title.minX() + title.width() / 2, (10.0 + 312.5) / 2, 1e-6);
    EXPECT_NEAR(title.minY() + title.height() / 2, 25.0, 1e-6);
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log->lines().empty()) << log->lines().front();
    EXPECT_FALSE(writePng(w.window, "classic_chrome_375x812").empty());

    // The go-back button takes the placeholder's place when shown.
    chrome.goBack->hidden = false;
    chrome.emptyButton->hidden = true;
    // Changing what is hidden moves nothing by itself: the frames change with this pass.
    w.window.layoutIfNeeded();
    expectFrame(*chrome.goBack, 0, 15, 20, 20);
}

TEST(Layout, ClassicChromeWithoutItsBarCoversTheWholeScreen) {
    HostWindow w(phoneWithNotch());
    ClassicChrome chrome(w, true);
    w.window.layoutIfNeeded();
    // Pinned to the root's edges and not to the safe area, so it covers the notch and the bottom
    // inset as well.
    expectFrame(*chrome.webView, 0, 0, 375, 812);
    // Shows that the early return left the bar out of the tree, not merely hidden.
    EXPECT_EQ(chrome.topBar->superview(), nullptr);
    EXPECT_FALSE(writePng(w.window, "classic_chrome_375x812_no_bar").empty());
}

// The code scanner: a black band of status bar and 44-point bar, the scanning area below, a
// hidden scan strip and a manual panel parked below the bottom edge; design size 375 x 667.
struct Scanner {
    std::shared_ptr<View> root;
    // Scale factors of the screen against the design size: the height over 667 and the width over
    // 375. Vertical distances use the first, horizontal ones and the font size the second. Both
    // stay 0 until the constructor has the root's frame.
    double hf = 0;
    double wf = 0;
    std::shared_ptr<View> container = make("container");
    std::shared_ptr<View> topBar = make("topBar");
    std::shared_ptr<View> safeTopBar = make("safeTopBar");
    std::shared_ptr<StackView> stack = make<StackView>("stackView");
    std::shared_ptr<View> scanButtonView = make("scanButtonView");
    std::shared_ptr<View> scannerView = make("scannerView");
    std::shared_ptr<View> previewView = make("previewView");
    std::shared_ptr<View> manualView = make("manualView");
    std::shared_ptr<View> manualButtonView = make("manualButtonView");
    std::shared_ptr<Button> back = make<Button>("back");
    std::shared_ptr<Button> close = make<Button>("close");
    std::shared_ptr<Button> scan = make<Button>("scan");
    std::shared_ptr<Button> continueButton = make<Button>("continue");
    // The one constraint that is kept, because manual mode has to switch it off and put another in
    // its place.
    std::shared_ptr<LayoutConstraint> manualViewTop;

    // Builds the whole tree in scan mode but does not lay it out: a test calls layoutIfNeeded() or
    // enterManualMode() afterwards.
    explicit Scanner(HostWindow& w) {
        auto screen = std::make_shared<ViewController>(*Coder::empty(), w.env);
        // Presented, not added to the host's view as the classic frame is, so this screen is a
        // layer of its own.
        w.host->present(screen, false);
        root = screen->view();
        hf = root->frame.height() / 667.0;
        wf = root->frame.width() / 375.0;
        root->backgroundColor = Color::white();
        auto& r = *root;
        const auto safe = r.safeAreaLayoutGuide();
        container->backgroundColor = Color::white();
        container->layer.cornerRadius = 5.0;
        container->layer.shadowColor = Color{1 / 255.0, 32 / 255.0, 36 / 255.0, 1.0};
        container->layer.shadowOffset = {0.0, 0.0};
        container->layer.shadowRadius = 30.0;
        container->layer.shadowOpacity = 0.15;
        r.addSubview(container);
        // The container fills the root, so distances from its edges are distances from the
        // screen's edges.
        pin(container->topAnchor(), r.topAnchor());
        pin(container->bottomAnchor(), r.bottomAnchor());
        pin(container->leadingAnchor(), r.leadingAnchor());
        pin(container->trailingAnchor(), r.trailingAnchor());
        container->addSubview(topBar);
        container->addSubview(safeTopBar);
        safeTopBar->backgroundColor = Color::black();
        pin(safeTopBar->topAnchor(), r.topAnchor());
        pin(safeTopBar->leadingAnchor(), r.leadingAnchor());
        pin(safeTopBar->trailingAnchor(), r.trailingAnchor());
        // The black strip has no height of its own. It ends where the bar starts, at the safe
        // area's top, and so takes the height of the status bar.
        pin(safeTopBar->bottomAnchor(), topBar->topAnchor());
        topBar->backgroundColor = Color::black();
        auto logo = std::make_shared<ImageView>(
            std::make_shared<const Image>(Image::filled(120, 30, 255, 200, 0)));
        logo->name = "logo";
        logo->contentMode = ContentMode::ScaleAspectFit;
        topBar->addSubview(stack);
        pin(topBar->topAnchor(), safe.topAnchor());
        pin(topBar->leadingAnchor(), r.leadingAnchor());
        pin(topBar->trailingAnchor(), r.trailingAnchor());
        // The bar and its buttons keep their sizes on every screen, unlike the distances below
        // that are multiplied by a scale factor.
        pin(topBar->heightAnchor(), 44);
        back->backgroundColor = Color::gray();
        pin(back->heightAnchor(), 40);
        pin(back->widthAnchor(), 40);
        close->backgroundColor = Color::gray();
        pin(close->heightAnchor(), 33);
        pin(close->widthAnchor(), 33);
        // Back, logo, close, from left to right. The logo gets no size constraint, so its size is
        // left to its image and the row.
        stack->addArrangedSubview(back);
        stack->addArrangedSubview(logo);
        stack->addArrangedSubview(close);
        stack->alignment = StackAlignment::Center;
        stack->distribution = StackDistribution::EqualCentering;
        pin(stack->topAnchor(), topBar->topAnchor());
        pin(stack->bottomAnchor(), topBar->bottomAnchor());
        pin(stack->leadingAnchor(), topBar->leadingAnchor(), 8);
        // Trailing offsets are negative to move inwards. The row is 375 - 8 - 13 = 354 wide at the
        // design size.
        pin(stack->trailingAnchor(), topBar->trailingAnchor(), -13);
        scanButtonView->backgroundColor = Color::white();
        container->addSubview(scanButtonView);
        // Measured from the container's top, not from the bar, and the constraint is not kept. It
        // therefore stays active in manual mode, where a second top for the same strip is added.
        pin(scanButtonView->topAnchor(), container->topAnchor(), 49 * hf);
        pin(scanButtonView->leadingAnchor(), container->leadingAnchor());
        pin(scanButtonView->trailingAnchor(), container->trailingAnchor());
        pin(scanButtonView->heightAnchor(), 80 * hf);
        scan->backgroundColor = Color::gray();
        scanButtonView->addSubview(scan);
        pin(scan->topAnchor(), scanButtonView->topAnchor());
        pin(scan->centerXAnchor(), scanButtonView->centerXAnchor());
        pin(scan->widthAnchor(), 44);
        pin(scan->heightAnchor(), 38);
        // Hiding does not take the strip out of the layout: it keeps its constraints and its
        // frame, which the tests check.
        scanButtonView->hidden = true;
        scannerView->backgroundColor = Color::white();
        scannerView->layer.borderWidth = 2.0;
        scannerView->layer.borderColor = Color{205 / 255.0, 205 / 255.0, 205 / 255.0, 1.0};
        container->addSubview(scannerView);
        pin(scannerView->topAnchor(), topBar->bottomAnchor());
        pin(scannerView->bottomAnchor(), container->bottomAnchor());
        pin(scannerView->leadingAnchor(), container->leadingAnchor());
        pin(scannerView->trailingAnchor(), container->trailingAnchor());
        // Covers the same area as the scanning view and is added after it.
        container->addSubview(previewView);
        pin(previewView->topAnchor(), topBar->bottomAnchor());
        pin(previewView->bottomAnchor(), container->bottomAnchor());
        pin(previewView->leadingAnchor(), container->leadingAnchor());
        pin(previewView->trailingAnchor(), container->trailingAnchor());
        manualView->backgroundColor = Color{0.9, 0.9, 1.0, 1.0};
        container->addSubview(manualView);
        // The scanning view ends at the bottom edge, so this puts the panel's top 49 scaled points
        // below the screen, out of sight without being hidden.
        manualViewTop = pin(manualView->topAnchor(), scannerView->bottomAnchor(), 49 * hf);
        pin(manualView->leadingAnchor(), container->leadingAnchor());
        pin(manualView->trailingAnchor(), container->trailingAnchor());
        pin(manualView->heightAnchor(), 69 * hf);
        manualButtonView->backgroundColor = Color::white();
        container->addSubview(manualButtonView);
        // Top and bottom are both pinned, so the height is whatever lies between them. It is
        // negative while the panel above is parked below the screen, and positive once that panel
        // has moved up.
        pin(manualButtonView->topAnchor(), manualView->bottomAnchor(), 20 * hf);
        pin(manualButtonView->leadingAnchor(), container->leadingAnchor());
        pin(manualButtonView->trailingAnchor(), container->trailingAnchor());
        pin(manualButtonView->bottomAnchor(), container->bottomAnchor());
        continueButton->title = "Continuar";
        // The font follows the width factor: 16 points at the design width, about 13.65 on a
        // screen 320 wide.
        continueButton->titleFont = Font::boldSystem(16 * wf);
        continueButton->layer.cornerRadius = 21.4;
        continueButton->layer.backgroundColor = Color{230 / 255.0, 230 / 255.0, 230 / 255.0, 1};
        manualButtonView->addSubview(continueButton);
        pin(continueButton->topAnchor(), manualButtonView->topAnchor());
        pin(continueButton->leadingAnchor(), manualButtonView->leadingAnchor(), 16 * wf);
        pin(continueButton->trailingAnchor(), manualButtonView->trailingAnchor(), -16 * wf);
        pin(continueButton->heightAnchor(), 49.9 * hf);
        // Shown only by enterManualMode(). Its frame is worked out in scan mode all the same.
        manualButtonView->hidden = true;
    }

    // Manual mode: the scan strip shows under the bar and the manual panel moves up under it.
    void enterManualMode() {
        // Meant to be called once: a second call would add yet another top constraint to the scan
        // strip.
        manualButtonView->hidden = false;
        scanButtonView->hidden = false;
        scannerView->hidden = true;
        previewView->hidden = true;
        // Added while the strip's first top constraint is still active. At the design size this
        // one asks for 20 + 44 + 2 = 66 and the first for 49, so both cannot hold.
        pin(scanButtonView->topAnchor(), topBar->bottomAnchor(), 2 * hf);
        // The old top is switched off before the new one is made, so the panel has one top at a
        // time and takes no part in the conflict over the strip.
        manualViewTop->setActive(false);
        manualViewTop = pin(manualView->topAnchor(), scanButtonView->bottomAnchor(), 50 * hf);
        root->layoutIfNeeded();
    }
};

TEST(Layout, ScannerInScanModeAtTheDesignSize) {
    HostWindow w(classicPhone());
    Scanner s(w);
    headless::ScopedLogCapture log;
    s.root->layoutIfNeeded();
    // At the design size both factors are exactly 1, so the frames below are the design numbers
    // themselves.
    EXPECT_DOUBLE_EQ(s.hf, 1.0);
    EXPECT_DOUBLE_EQ(s.wf, 1.0);
    // The height of 20 is the status bar of this phone, which has no notch.
    expectFrame(*s.safeTopBar, 0, 0, 375, 20);
    expectFrame(*s.topBar, 0, 20, 375, 44);
    expectFrame(*s.stack, 8, 0, 375 - 8 - 13, 44);
    expectFrame(*s.back, 0, 2, 40, 40);
    // The close button ends at the row's right edge, 354 - 33 = 321, and is centred in the bar's
    // height: (44 - 33) / 2 = 5.5.
    expectFrame(*s.close, 354 - 33, 5.5, 33, 33);
    expectFrame(*s.scannerView, 0, 64, 375, 667 - 64);
    expectFrame(*s.previewView, 0, 64, 375, 667 - 64);
    expectFrame(*s.scanButtonView, 0, 49, 375, 80);  // from the container's top, not the bar's
    // Relative to the strip, which is as wide as the screen: centred, the button starts at 165.5.
    expectFrame(*s.scan, (375 - 44) / 2.0, 0, 44, 38);
    expectFrame(*s.manualView, 0, 667 + 49, 375, 69);  // parked below the bottom edge
    // Asked to start 20 under a panel that ends below the bottom, while ending at the bottom:
    // a negative height that stays as it is.
    expectFrame(*s.manualButtonView, 0, 667 + 49 + 69 + 20, 375, -138);
    // Relative to the panel that holds it, so the panel's negative height does not reach it: its
    // top, sides and height are pinned.
    expectFrame(*s.continueButton, 16, 0, 375 - 32, 49.9);
    EXPECT_TRUE(log->lines().empty()) << log->lines().front();
    EXPECT_FALSE(writePng(w.window, "scanner_375x667").empty());
}

TEST(Layout, ScannerScalesToASmallScreen) {
    HostWindow w(smallPhone());
    Scanner s(w);
    s.root->layoutIfNeeded();
    // Worked out from the screen's size in plain numbers, so the fixture's own factors are checked
    // and not merely repeated.
    const double hf = 568.0 / 667.0;
    const double wf = 320.0 / 375.0;
    EXPECT_DOUBLE_EQ(s.hf, hf);
    EXPECT_DOUBLE_EQ(s.wf, wf);
    // Still 20 down and 44 high: the smaller screen changes only the bar's width.
    expectFrame(*s.topBar, 0, 20, 320, 44);
    expectFrame(*s.scanButtonView, 0, 49 * hf, 320, 80 * hf);
    expectFrame(*s.manualView, 0, 568 + 49 * hf, 320, 69 * hf);
    // The 138 is 49 + 69 + 20, the parked distance, the panel and the gap. All three scale with
    // the height, so the sum does too. The view starts that far below the bottom edge and has to
    // end at it, hence the same amount as a negative height.
    expectFrame(*s.manualButtonView, 0, 568 + 138 * hf, 320, -138 * hf);
    expectFrame(*s.continueButton, 16 * wf, 0, 320 - 32 * wf, 49.9 * hf);
    // 16 x 320 / 375 = 13.6533.
    EXPECT_NEAR(s.continueButton->titleFont.pointSize, 13.653, 1e-3);
    EXPECT_FALSE(writePng(w.window, "scanner_320x568").empty());
}

TEST(Layout, ScannerManualModeConflictIsLoggedAndTheEarlierConstraintHolds) {
    HostWindow w(classicPhone());
    Scanner s(w);
    // Capturing must start before manual mode is entered, because that call runs the layout pass
    // that logs the conflict.
    headless::ScopedLogCapture log;
    s.enterManualMode();

    // The strip's new top (2 under the bar) contradicts its old one (49 under the container's
    // top): the newer one is broken, the same way each time.
    ASSERT_EQ(log->lines().size(), 1u);
    EXPECT_NE(log->lines()[0].find("Layout: unable to satisfy"), std::string::npos);
    // The line has to name both views of the broken constraint, so that a reader can find it.
    EXPECT_NE(log->lines()[0].find("scanButtonView"), std::string::npos);
    EXPECT_NE(log->lines()[0].find("topBar"), std::string::npos);
    // The strip stays at 49, from the older constraint, and not at the 66 that the newer one asks
    // for.
    expectFrame(*s.scanButtonView, 0, 49, 375, 80);
    // The panel hangs 50 below the strip and follows where the strip really is: 49 + 80 + 50 =
    // 179. Had the newer constraint won, it would be at 196.
    expectFrame(*s.manualView, 0, 49 + 80 + 50, 375, 69);
    // With the panel moved up, the button area starts at 268 and reaches the bottom edge, so its
    // height is now positive: 399.
    expectFrame(*s.manualButtonView, 0, 49 + 80 + 50 + 69 + 20, 375, 667 - 268);
    EXPECT_FALSE(writePng(w.window, "scanner_375x667_manual").empty());

    log.log().clear();
    // Nothing has changed since the last pass. The frames must come out the same, not switch to
    // the other constraint.
    s.root->layoutIfNeeded();
    EXPECT_EQ(log->lines().size(), 1u);  // every pass breaks the same constraint
    expectFrame(*s.scanButtonView, 0, 49, 375, 80);
}

TEST(Layout, StackDistributions) {
    struct Case {
        StackDistribution distribution;
        std::vector<double> lefts;  // of the three 20-wide items in a 200-wide row
    };
    // In the first case the outer centres are at 10 and 190, so the middle one is at 100 and its
    // left edge at 90. In the second each item is a third of 200 wide and starts where the one
    // before ends.
    const std::vector<Case> cases{
        {StackDistribution::EqualCentering, {0, 90, 180}},
        {StackDistribution::FillEqually, {0, 200 / 3.0, 400 / 3.0}},
    };
    for (const auto& c : cases) {
        // Unlike the views below it, the root is placed by its frame and not by constraints, and
        // so gives the layout its fixed size.
        auto root = make("root", false);
        root->frame = {{0, 0}, {200, 100}};
        auto stack = make<StackView>("stack");
        root->addSubview(stack);
        stack->distribution = c.distribution;
        stack->alignment = StackAlignment::Center;
        pin(stack->leftAnchor(), root->leftAnchor());
        pin(stack->rightAnchor(), root->rightAnchor());
        pin(stack->topAnchor(), root->topAnchor());
        // The row is 40 high and the items 10, so centring puts them at (40 - 10) / 2 = 15.
        pin(stack->heightAnchor(), 40);
        std::vector<std::shared_ptr<View>> items;
        for (int i = 0; i < 3; ++i) {
            auto item = make("item" + std::to_string(i));
            stack->addArrangedSubview(item);
            pin(item->heightAnchor(), 10);
            // Under FillEqually the stack decides the widths. A pinned width of 20 would
            // contradict the share of about 66.7.
            if (c.distribution == StackDistribution::EqualCentering) pin(item->widthAnchor(), 20);
            items.push_back(item);
        }
        // A hidden item gives its place up.
        auto hidden = make("hidden");
        hidden->hidden = true;
        // If it still counted, FillEqually would split the row into four parts of 50, and
        // EqualCentering would have a fourth centre to space out.
        stack->addArrangedSubview(hidden);
        pin(hidden->widthAnchor(), 50);
        root->layoutIfNeeded();
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(items[i]->frame.minX(), c.lefts[i], 1e-9) << i;
            EXPECT_NEAR(items[i]->frame.minY(), 15, 1e-9) << i;
        }
    }
}

TEST(Layout, OpenSizesComeFromContentAndViewsWithFramesStayPut) {
    auto root = make("root", false);
    root->frame = {{0, 0}, {300, 300}};
    // Placed by its frame, without constraints of its own. It is still used as an anchor for the
    // label.
    auto placed = make("placed", false);
    placed->frame = {{10, 20}, {30, 40}};
    root->addSubview(placed);
    auto label = make<Label>("label");
    label->text = "Texto";
    root->addSubview(label);
    pin(label->leftAnchor(), placed->rightAnchor(), 5);
    pin(label->topAnchor(), placed->bottomAnchor());
    auto image = make<ImageView>("image");
    // 60 x 30 pixels at a scale of 2, which makes 30 x 15 points. No size is pinned, so the view
    // has to take it from the image.
    image->image = std::make_shared<const Image>(Image::filled(60, 30, 0, 0, 0, 255, 2.0));
    root->addSubview(image);
    pin(image->centerXAnchor(), root->centerXAnchor());
    pin(image->centerYAnchor(), root->centerYAnchor());
    root->layoutIfNeeded();
    // Compared exactly, without a tolerance: the pass must not touch this frame at all.
    EXPECT_EQ(placed->frame, (Rect{{10, 20}, {30, 40}}));
    EXPECT_EQ(label->frame.origin, (Point{45, 60}));
    // The size of the text depends on the font, so it is only required to be positive.
    EXPECT_GT(label->frame.width(), 0);
    EXPECT_GT(label->frame.height(), 0);
    // Centred in the 300-point root: (300 - 30) / 2 = 135 and (300 - 15) / 2 = 142.5.
    expectFrame(*image, 135, 142.5, 30, 15);  // points: pixels over scale
}

}  // namespace
}  // namespace tarvo::platform::ui
