/*
 * Decides how much of a bridge text a log line may show. Two thread-local variables carry the
 * decision down a synchronous call: a privacy flag and a linked list of the answers being relayed.
 * Scope objects change them and put the former value back when they end. traffic() copies the
 * current state into the value it returns and appendShown works from that copy, so a value must be
 * created inside the scope meant to cover it.
 */
#include "viewframe/adapter/BridgeLogPrivacy.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "foundation/text/LineText.hpp"
#include "login/configuration/IdentityTopics.hpp"

namespace tarvo::viewframe {

namespace {

// Being per thread, a scope opened on one thread does not affect lines printed from another.
thread_local bool privateTraffic = false;
thread_local const BridgeLogPrivacy::RelayedAnswer* relayed = nullptr;

// The host's one-time-password topics, the encrypted state and the payment gateways.
constexpr std::array<std::string_view, 8> kPrivateTopics = {
    "GENERAR_OTP_T", "VALIDAR_OTP_T",   "GET_STATE_ENCRYPTED", "SET_STATE_ENCRYPTED",
    "generarQR",     "checkBalance",    "recharge",            "externalValidation"};
// Boot information carries the profile and resource data; a recharge answer the payment;
// "setOTP" a one-time code typed on the host.
constexpr std::array<std::string_view, 3> kPrivateEvents = {"sendBootInformation",
                                                            "responseRecharge", "setOTP"};

template <class Names>
bool contains(const Names& names, std::string_view name) {
    return std::any_of(names.begin(), names.end(),
                       [&](std::string_view known) { return foundation::text::equalsIgnoringCase(known, name); });
}

}  // namespace

bool BridgeLogPrivacy::isPrivateTopic(std::string_view topic) {
    // Built on the first call and reused by later ones.
    static const std::vector<std::string> identityTopics = login::identityTopics();
    return contains(kPrivateTopics, topic) || contains(identityTopics, topic);
}

bool BridgeLogPrivacy::isPrivateEvent(std::string_view eventName) {
    return contains(kPrivateEvents, eventName);
}

BridgeLogPrivacy::Traffic BridgeLogPrivacy::traffic(std::string_view text) {
    // Only the relayed text itself, not equal bytes found elsewhere.
    for (const RelayedAnswer* r = relayed; r != nullptr; r = r->previous_) {
        // Address and length must both match: a prefix of the relayed result starts at the same
        // address but is shorter, so it counts as outside traffic.
        if (r->result_.data() == text.data() && r->result_.size() == text.size()) {
            return traffic(text, r->made_, r->madeMembers_);
        }
    }
    return {text, privateTraffic, false};
}

BridgeLogPrivacy::Traffic BridgeLogPrivacy::traffic(std::string_view text, bool made,
                                                    std::span<const std::string_view> madeMembers) {
    return {text, privateTraffic, made, madeMembers};
}

void appendShown(foundation::text::LineText& line, BridgeLogPrivacy::Traffic value) {
    // Privacy is tested first, so even text the library wrote is hidden inside a private scope.
    if (value.isPrivate)
        line.outside(value.text);
    else if (value.made)
        line.words(value.text);
    else
        line.json(value.text, value.madeMembers);
}

BridgeLogPrivacy::RelayedAnswer::RelayedAnswer(std::string_view result, bool made,
                                               std::span<const std::string_view> madeMembers)
    : previous_(relayed), result_(result), made_(made), madeMembers_(madeMembers) {
    // The list links the scope objects themselves, so they must end in the reverse order of their
    // creation. The result is only viewed and has to outlive the scope.
    relayed = this;
}

BridgeLogPrivacy::RelayedAnswer::~RelayedAnswer() {
    relayed = previous_;
}

BridgeLogPrivacy::PrivateTraffic::PrivateTraffic(bool isPrivate) : previous_(privateTraffic) {
    // The "or" means a nested scope can add privacy but not lift it: PrivateTraffic(false) inside
    // a private scope leaves the flag true.
    privateTraffic = privateTraffic || isPrivate;
}

BridgeLogPrivacy::PrivateTraffic::~PrivateTraffic() { privateTraffic = previous_; }

}  // namespace tarvo::viewframe
