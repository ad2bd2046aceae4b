#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "WebKitHarness.hpp"
#include "foundation/json/JsStringLiteral.hpp"
#include "platform/ImageCodec.hpp"
#include "platform/linux/GLibMainQueue.hpp"
#include "platform/linux/WebKitGtkWebView.hpp"
#include "platform/linux/ui/GtkWindowHost.hpp"
#include "platform/ui/View.hpp"

// What end-to-end tests of the classic frame share: the reports of the test micro-app's pages
// (pages/classic-app.js hands everything the frame gives them to the "report" handler), where
// a page's element shows in the window, and a window PNG taken once the page has painted.
namespace tarvo::e2e {

inline constexpr std::chrono::seconds kPageBound{60};

// The background of the test micro-app's pages (classic-app.css).
inline const std::vector<int> kPageBackground{0xf4, 0xf6, 0xfb};

// One page report: what the micro-app was given, as [kind, first, second].
struct Report {
    std::string kind, first, second;
};

// The reports of every page whose engine was given to `collect`, in arrival order.
struct PageReports {
    std::vector<Report> all;

    void collect(platform::linux_impl::WebKitGtkWebView& engine) {
        engine.addScriptMessageHandler("report", [this](const platform::ScriptMessage& m) {
            const auto r = nlohmann::json::parse(m.body.text());
            all.push_back({r.at(0), r.at(1), r.at(2)});
        });
    }

    // Waits (bounded) for a report of `kind` from the `from`-th on, and answers its index.
    std::optional<std::size_t> await(platform::linux_impl::GLibMainQueue& queue,
                                     const std::string& kind, std::size_t from = 0) const {
        std::optional<std::size_t> found;
        queue.runUntil(
            [&] {
                for (std::size_t i = from; i < all.size(); ++i) {
                    if (all[i].kind == kind) {
                        found = i;
                        return true;
                    }
                }
                return false;
            },
            kPageBound);
        return found;
    }
};

// The centre of `view` in window coordinates.
inline platform::ui::Point centreOf(const platform::ui::View& view) {
    platform::ui::Point p{view.frame.width() / 2, view.frame.height() / 2};
    for (const platform::ui::View* v = &view; v; v = v->superview()) {
        p.x += v->frame.minX();
        p.y += v->frame.minY();
    }
    return p;
}

// Where the element `selector` of the page in `engine`, shown by the view `web`, shows in the
// window, twelve points inside its top-left corner.
inline platform::ui::Point inWindow(platform::linux_impl::WebKitGtkWebView& engine,
                                    const platform::ui::View& web,
                                    platform::linux_impl::GLibMainQueue& queue,
                                    const std::string& selector) {
    std::optional<std::string> rect;
    engine.evaluateJavaScript(
        "JSON.stringify(document.querySelector(" +
            foundation::json::jsStringLiteral(selector, foundation::json::JsQuote::Single) +
            ").getBoundingClientRect())",
        [&](auto result, auto) { rect = result ? result->text() : "null"; });
    EXPECT_TRUE(queue.runUntil([&] { return rect.has_value(); }, kPageBound));
    const auto r = nlohmann::json::parse(rect.value_or("null"));
    platform::ui::Point p = centreOf(web);
    p.x += r.value("left", 0.0) + 12 - web.frame.width() / 2;
    p.y += r.value("top", 0.0) + 12 - web.frame.height() / 2;
    return p;
}

// Redraws the window, waits until the page has painted `colour` at `at` (what the page shows
// reaches the window some frames after the page changed), and writes the capture as `name`.
inline void writeWindowPng(platform::linux_impl::GtkWindowHost& windowHost,
                           platform::linux_impl::GLibMainQueue& queue, platform::ui::Point at,
                           const std::vector<int>& colour, const std::string& name) {
    windowHost.refresh();
    std::optional<platform::ui::Image> shot;
    const auto pixel = [&] {
        const auto* px = &shot->rgba[(static_cast<std::size_t>(at.y) * shot->pixelWidth +
                                      static_cast<std::size_t>(at.x)) *
                                     4];
        return std::vector<int>{px[0], px[1], px[2]};
    };
    ASSERT_TRUE(queue.runUntil(
        [&] {
            shot = windowHost.capture();
            return shot && pixel() == colour;
        },
        kPageBound))
        << name << ": the page never showed that in the window";
    writePng(name, platform::makePlatformImageCodec()->encodePng(*shot));
}

}  // namespace tarvo::e2e
