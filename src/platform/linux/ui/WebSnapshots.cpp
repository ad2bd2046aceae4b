/*
 * Gathers pictures of the web views visible in a window and serves them to the renderer by host.
 * `collect` finds the hosts and asks each for a snapshot; the answers fill a shared state that
 * `complete`, `abandoned` and `lookup` read. The callbacks hold that state weakly, so a late
 * answer does not keep it alive.
 */
#include "platform/linux/ui/WebSnapshots.hpp"

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "platform/WebView.hpp"
#include "platform/ui/View.hpp"
#include "platform/ui/WebViewHost.hpp"
#include "platform/ui/Window.hpp"

namespace tarvo::platform::linux_impl {
namespace {

// The web views a picture of the window shows: those with a place on screen, as the painter
// skips hidden and transparent views and their subviews.
void collectHosts(const ui::View& view, std::vector<const ui::WebViewHost*>& out) {
    if (view.hidden || view.alpha <= 0.0) return;
    if (const auto* web = dynamic_cast<const ui::WebViewHost*>(&view);
        web && web->webView() && view.frame.width() > 0.0 && view.frame.height() > 0.0) {
        out.push_back(web);
    }
    // Subviews are searched even when this view was not collected, for example because its frame
    // is empty.
    for (const auto& child : view.subviews()) collectHosts(*child, out);
}

}  // namespace

// Hosts serve as keys by address only; nothing here reads through the pointer after the request is
// made.
struct WebSnapshots::State {
    std::shared_ptr<ImageCodec> codec;
    std::map<const ui::WebViewHost*, ui::Image> images;
    bool complete = true;
    // The web views that have not answered yet.
    std::map<const ui::WebViewHost*, std::weak_ptr<platform::WebView>> awaited;
};

WebSnapshots::WebSnapshots(std::shared_ptr<ImageCodec> codec)
    : state_(std::make_shared<State>(State{std::move(codec), {}, true, {}})) {}

void WebSnapshots::collect(const ui::Window& window, std::function<void()> done) {
    std::vector<const ui::WebViewHost*> hosts;
    for (const auto& layer : window.layers()) collectHosts(*layer, hosts);
    if (hosts.empty()) {
        if (done) done();
        return;
    }
    // The count starts at the full number of hosts and the waiting list is filled before the first
    // request. An answer given at once, inside `snapshot`, therefore can neither run `done` early
    // nor leave its host listed as awaited.
    auto pending = std::make_shared<std::size_t>(hosts.size());
    auto finish = std::make_shared<std::function<void()>>(std::move(done));
    std::weak_ptr<State> weak = state_;
    for (const ui::WebViewHost* host : hosts) state_->awaited[host] = host->webView();
    for (const ui::WebViewHost* host : hosts) {
        host->webView()->snapshot([weak, host, pending, finish](auto shot) {
            auto state = weak.lock();
            if (!state) return;
            state->awaited.erase(host);
            std::optional<ui::Image> image;
            if (shot) image = state->codec->decode(shot->png);
            if (image) {
                state->images[host] = std::move(*image);
            } else {
                // A missing or undecodable picture still counts as an answer: `done` runs, but
                // `complete` stays false from then on.
                state->complete = false;
            }
            if (--*pending == 0 && *finish) (*finish)();
        });
    }
}

bool WebSnapshots::complete() const {
    return state_->complete;
}

bool WebSnapshots::abandoned() const {
    return std::any_of(state_->awaited.begin(), state_->awaited.end(),
                       [](const auto& awaited) { return awaited.second.expired(); });
}

WebSnapshot WebSnapshots::lookup() const {
    // The lookup shares the state, so it works after this object is gone and also finds pictures
    // that arrive after it was made.
    return [state = state_](const ui::WebViewHost& host) -> std::optional<ui::Image> {
        auto it = state->images.find(&host);
        if (it == state->images.end()) return std::nullopt;
        return it->second;
    };
}

}  // namespace tarvo::platform::linux_impl
