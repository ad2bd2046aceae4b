#pragma once

#include <string>
#include <string_view>

namespace tarvo::viewframe {

// Bridge log lines show what pages send and receive, every topic's with its secrets and
// personal data masked (platform::LogMask::masked). For traffic that is made of secrets or
// identity data (the identity topics, the host's one-time-password topics, the encrypted-state
// topics, the payment topics, and the boot-information, recharge and one-time-code events)
// they show only the length of parameters, results and payloads; the markers and ids stay
// readable.
//
// The lines of one call are printed along the bridge chain inside the call that delivers the
// answer or event, so the party that knows the topic opens a PrivateTraffic scope around that
// delivery and every line printed within it is masked. Main thread only, like the bridges.
class BridgeLogPrivacy {
public:
    // Whether a topic's traffic is private; topics compare in lower case, as the bus does.
    static bool isPrivateTopic(std::string_view topic);
    // Whether an event on "MICROAPP_EVENTS" is private, by its event name.
    static bool isPrivateEvent(std::string_view eventName);

    // A parameter, result or payload as a bridge log line shows it: only its length inside a
    // private scope, masked outside.
    static std::string shown(std::string_view text);
    // An id, a name or a failure's message from a page or a peer as a log line shows it: masked,
    // inside a private scope or not.
    static std::string masked(std::string_view text);
    // A page's envelope text as a log line shows it, masked, and with all of its
    // "operationParameters" masked when `maskParameters` (a private call, or an envelope whose
    // topic cannot be read).
    static std::string shownEnvelope(std::string_view text, bool maskParameters);
    // The same for a caller that has not read the envelope: masked unless it reads as the
    // envelope of a topic that is not private.
    static std::string shownPageEnvelope(std::string_view text);

    // Marks the lines printed during its lifetime private when `isPrivate`; scopes nest.
    class PrivateTraffic {
    public:
        explicit PrivateTraffic(bool isPrivate);
        ~PrivateTraffic();
        PrivateTraffic(const PrivateTraffic&) = delete;
        PrivateTraffic& operator=(const PrivateTraffic&) = delete;

    private:
        bool previous_;
    };
};

}  // namespace tarvo::viewframe
