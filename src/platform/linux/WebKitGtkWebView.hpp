#pragma once

#include <chrono>
#include <cstddef>
#include <memory>

#include "platform/WebView.hpp"

struct _GtkWidget;

namespace tarvo::platform::linux_impl {

// The web view of a Linux host: a WebKitGTK 6 web view (GTK 4). Pages talk to it as they
// would on any WebKit: `window.webkit.messageHandlers.NAME.postMessage(x)`; only the main
// frame of the opened page's origin reaches a handler (WebView.hpp). GTK must be
// usable on the calling thread (the main thread, under a display); the constructor throws a
// Failure when it is not. The widget is placed by the window host (WebKitGtkWidget.hpp);
// destroying this object disconnects it from the widget, so no page event, evaluation or
// snapshot that finishes later reaches it. The page's web process ends once the page has run
// the scripts already sent to it, or once `processEndBound` has passed, whichever is first
// (the GLib main context must keep running for it).
class WebKitGtkWebView final : public WebView {
  public:
    static constexpr std::chrono::milliseconds processEndBound{2000};

    WebKitGtkWebView();
    ~WebKitGtkWebView() override;

    void loadUrl(std::string_view url) override;
    void evaluateJavaScript(std::string script, Completion completion = {}) override;
    void addScriptMessageHandler(std::string name, MessageHandler handler) override;
    void removeScriptMessageHandler(std::string_view name) override;
    void evaluateJavaScriptIn(std::uint64_t document, std::string script,
                              Completion completion = {}) override;
    // Numbered as the page's documents tell their identities.
    std::uint64_t document() const override;
    // How many of the main frame's documents the view holds an identity for: the one shown,
    // those the back-forward cache may bring back and the last few that stopped showing
    // (platform/PageDocuments.hpp). For tests.
    std::size_t documentsHeld() const;
    std::vector<std::string> scriptMessageHandlerNames() const override;
    void setJavaScriptEnabled(bool enabled) override;
    bool javaScriptEnabled() const override;
    void setJavaScriptCanOpenWindowsAutomatically(bool allowed) override;
    bool javaScriptCanOpenWindowsAutomatically() const override;
    // WebKitGTK has no synchronous scroll position: the page reports it on every scroll, and
    // this answers the last report (or the last position set).
    ScrollOffset scrollOffset() const override;
    void setScrollOffset(ScrollOffset offset) override;
    // The visible part of the page; the widget must be shown in a window.
    void snapshot(SnapshotCompletion completion) override;

    // Opaque: what GLib callbacks reach, weakly.
    struct State;

  private:
    friend ::_GtkWidget* gtkWidgetOf(WebView& view);
    std::shared_ptr<State> state_;
};

}  // namespace tarvo::platform::linux_impl
