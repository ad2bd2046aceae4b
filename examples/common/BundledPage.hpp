// What the example hosts know of the micro-app page that the mock backend serves for
// "app-recargas" (examples/demo-host/app/index.html): the topic on which it tells the host how
// far it got, and the colour its status bar, along the bottom of the page, turns once every
// answer is on the page. A picture taken before that shows a page still loading, or none.
#pragma once

#include <sdktarvo/platform/ui/Image.hpp>

#include <cstddef>

namespace examples {

// The page publishes {"event":"loaded",...}, then {"event":"shown",...} on this topic.
inline constexpr const char* kPageReportTopic = "DEMO_PAGE_REPORT";

// Whether `image`, a window whose bottom the page fills, shows the page's status bar with
// every answer in.
inline bool showsEveryAnswer(const tarvo::platform::ui::Image& image) {
    constexpr unsigned char kShownColour[] = {0x1f, 0x9d, 0x55};
    if (image.pixelWidth < 8 || image.pixelHeight < 8) return false;
    const std::size_t at =
        (static_cast<std::size_t>(image.pixelHeight - 8) * image.pixelWidth + 8) * 4;
    return image.rgba[at] == kShownColour[0] && image.rgba[at + 1] == kShownColour[1] &&
           image.rgba[at + 2] == kShownColour[2];
}

}  // namespace examples
