#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/WebView.hpp"

namespace tarvo::platform {

// The origins whose documents may post to a web view's handlers: the page the web view was
// asked to load, and where that first load ended when its server redirected it. Shared by the
// web view implementations, which tell it about the main frame's loads.
class PageOrigins {
  public:
    // `url` was asked for (loadUrl): its origin is the only one until its load ends.
    // `canonicalUrl` is the same address as the engine writes it (punycode host, lower case),
    // when it has one.
    void opened(std::string_view url, std::string_view canonicalUrl = {});
    // The main frame started loading `url`: the load asked for, when it has the page's origin;
    // any later start means that load was superseded, and where the new one ends does not
    // count.
    void loadStarted(std::string_view url);
    // The main frame's load committed at `url`: for the load asked for, after its server
    // redirects, so `url`'s origin counts too.
    void loadCommitted(std::string_view url);
    // The main frame's load ended; one that failed or was cancelled before it committed adds
    // nothing.
    void loadEnded();

    // Whether a message to `handler` from `sender` goes to the handler while the main frame
    // shows `shownUrl`: only from the main frame, and only while both its document and the
    // address the view shows have one of the origins. A refused message is logged in one line
    // naming the sender's origin.
    bool admit(std::string_view handler, const MessageSender& sender,
               std::string_view shownUrl) const;

    // Whether a script may be run in the document the main frame shows at `shownUrl`: before
    // any page was opened, or while it has one of the origins. An answer meant for the page
    // must not reach a document it navigated to. A refusal is logged in one line naming the
    // shown origin.
    bool admitScript(std::string_view shownUrl) const;

    // A URL's origin as pages see it (`self.origin`): "scheme://host" with a port other than
    // the scheme's own, lower case; "file://" for file: URLs; "null" for the opaque ones
    // (data:, about:, javascript: and any scheme without a host).
    static std::string originOf(std::string_view url);

  private:
    bool admits(std::string_view origin) const;
    void add(std::string_view url);

    std::vector<std::string> origins_;
    bool opened_ = false;
    // Where the load asked for stands: earlier loads still report their end after the request.
    enum class FirstLoad { none, requested, started } firstLoad_ = FirstLoad::none;
};

}  // namespace tarvo::platform
