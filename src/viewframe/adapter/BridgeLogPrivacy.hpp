#pragma once

#include <string>
#include <string_view>

#include "foundation/text/LineText.hpp"

namespace tarvo::viewframe {

// Bridge log lines show what pages send and receive as outside JSON: its keys and layout, its
// values hidden but short tokens under readable keys. For traffic that is made of secrets or
// identity data (the identity topics, the host's one-time-password topics, the encrypted-state
// topics, the payment topics, and the boot-information, recharge and one-time-code events)
// they show parameters, results and payloads only as their length and hash; the markers and
// ids stay readable.
//
// The lines of one call are printed along the bridge chain inside the call that delivers the
// answer or event, so the party that knows the topic opens a PrivateTraffic scope around that
// delivery and every traffic() value printed within it shows only its length and hash. Main
// thread only, like the bridges.
class BridgeLogPrivacy {
public:
    // Whether a topic's traffic is private; topics compare in lower case, as the bus does.
    static bool isPrivateTopic(std::string_view topic);
    // Whether an event on "MICROAPP_EVENTS" is private, by its event name.
    static bool isPrivateEvent(std::string_view eventName);

    // A parameter, result or payload as a line's value: outside JSON, or only its length and
    // hash inside a private scope. It keeps a view of `text`.
    struct Traffic {
        std::string_view text;
        bool isPrivate;
        bool made;  // the library wrote it: shown as written outside a private scope
    };
    static Traffic traffic(std::string_view text);
    // A result the library may have written (bus::MadeAnswer): as traffic() unless `made`.
    static Traffic traffic(std::string_view text, bool made);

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

// How a line shows bridge traffic (found by argument lookup from the line's values).
void appendShown(foundation::text::LineText& line, BridgeLogPrivacy::Traffic value);

}  // namespace tarvo::viewframe
