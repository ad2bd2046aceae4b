#pragma once

#include <span>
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
        // JSON the library wrote whose members of these names it made: shown as written.
        std::span<const std::string_view> madeMembers = {};
    };
    // Outside traffic, unless it is the very text (the same characters in memory) of the answer
    // a RelayedAnswer scope hands along: then as that answer's maker wrote it.
    static Traffic traffic(std::string_view text);
    // A result the library may have written (bus::MadeAnswer): as traffic() unless `made`, or
    // with `madeMembers` shown.
    static Traffic traffic(std::string_view text, bool made,
                           std::span<const std::string_view> madeMembers = {});

    // While an answer's result is handed along the bridge chain (gateway, interactor,
    // presenter, injector), each line of that chain that shows the very same text shows it as
    // the gateway's line did: what the library wrote stays readable after the first line. A
    // copy of the text, or any other text, is outside traffic. Scopes nest.
    class RelayedAnswer {
    public:
        RelayedAnswer(std::string_view result, bool made,
                      std::span<const std::string_view> madeMembers);
        ~RelayedAnswer();
        RelayedAnswer(const RelayedAnswer&) = delete;
        RelayedAnswer& operator=(const RelayedAnswer&) = delete;

    private:
        const RelayedAnswer* previous_;
        std::string_view result_;
        bool made_;
        std::span<const std::string_view> madeMembers_;
        friend class BridgeLogPrivacy;
    };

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
