/*
 * Builds one consumer-data record, either from ready values or from a decoder's keyed container.
 * Decoding visits each of the 21 keys once, turns it into its text through a name table and passes
 * it to one of five small readers, which settle what a missing or unreadable value becomes. A
 * failure in a reader without a catch leaves the constructor as an exception, while the lenient
 * readers absorb theirs, so the reader chosen for a key decides whether bad data there costs the
 * whole record.
 */
#include "nubrik/otp/model/GetConsumerDataModel.hpp"

#include <array>
#include <cstddef>

#include "nubrik/decoding/DecodingError.hpp"

namespace nubrik {

namespace {

// The five reading rules. The lenient ones drop a failure of their own key only; a decoder
// reports every failure as DecodingError.

std::int64_t requiredInteger(const KeyedContainer& object, std::string_view key) {
    // Nothing is caught or replaced here, so a response code that cannot be read ends the whole
    // decoding.
    return object.integer(key);
}

// A missing text stays without a value, which keeps it distinct from an empty one; a failed read
// throws.
std::optional<std::string> strictText(const KeyedContainer& object, std::string_view key) {
    return object.textIfPresent(key);
}

// The result always holds a value: a missing text becomes "" and then looks like one sent empty. A
// failed read still throws.
std::optional<std::string> textOrEmpty(const KeyedContainer& object, std::string_view key) {
    return object.textIfPresent(key).value_or(std::string());
}

// Missing and unreadable end alike, as no value.
std::optional<std::string> lenientText(const KeyedContainer& object, std::string_view key) {
    try {
        return object.textIfPresent(key);
    } catch (const DecodingError&) {
        return std::nullopt;
    }
}

// Missing and unreadable stay apart: 7 reads as 7, a missing integer becomes -1, and one that
// raises DecodingError becomes no value. A -1 that was really sent cannot be told from a missing
// one.
std::optional<std::int64_t> lenientInteger(const KeyedContainer& object, std::string_view key) {
    try {
        return object.integerIfPresent(key).value_or(-1);
    } catch (const DecodingError&) {
        return std::nullopt;
    }
}

}  // namespace

// Stores the values as given, without the reading rules: an absent text stays absent here, where
// decoding might have made it "" or -1 for an integer.
GetConsumerDataModel::GetConsumerDataModel(
    std::int64_t responseCode, std::optional<std::string> responseMessage,
    std::optional<std::string> responseSubject, std::optional<std::int64_t> messageType,
    std::optional<std::string> anonymousBank, std::optional<std::string> bankId,
    std::optional<std::string> accountNumber, std::optional<std::string> clabe,
    std::optional<std::int64_t> code, std::optional<std::string> consumerKey,
    std::optional<std::int64_t> flujoRegistro, std::optional<std::string> ivrPhoneNumber,
    std::optional<std::int64_t> longitudOtp, std::optional<std::string> message,
    std::optional<std::string> otp, std::optional<std::string> otpTimer,
    std::optional<std::int64_t> pinIndicator, std::optional<std::string> timeStamp,
    std::optional<std::string> transId, std::optional<std::string> urlRegistro,
    std::optional<std::string> cardNumber)
    : responseCode_(responseCode),
      responseMessage_(std::move(responseMessage)),
      responseSubject_(std::move(responseSubject)),
      messageType_(messageType),
      anonymousBank_(std::move(anonymousBank)),
      bankId_(std::move(bankId)),
      accountNumber_(std::move(accountNumber)),
      clabe_(std::move(clabe)),
      code_(code),
      consumerKey_(std::move(consumerKey)),
      flujoRegistro_(flujoRegistro),
      ivrPhoneNumber_(std::move(ivrPhoneNumber)),
      longitudOtp_(longitudOtp),
      message_(std::move(message)),
      otp_(std::move(otp)),
      otpTimer_(std::move(otpTimer)),
      pinIndicator_(pinIndicator),
      timeStamp_(std::move(timeStamp)),
      transId_(std::move(transId)),
      urlRegistro_(std::move(urlRegistro)),
      cardNumber_(std::move(cardNumber)) {}

// Reads in the order that decides which failure a caller sees when several keys are bad; it is
// not the declaration order. A throw leaves no record behind.
GetConsumerDataModel::GetConsumerDataModel(const Decoder& decoder) {
    const auto container = decoder.keyedContainer();
    // A reference into what `container` holds, so that local has to live until the last read.
    const KeyedContainer& object = *container;
    using Key = getConsumerDataContainerKeys;
    responseCode_ = requiredInteger(object, keyText(Key::responseCode));
    responseMessage_ = strictText(object, keyText(Key::responseMessage));
    responseSubject_ = textOrEmpty(object, keyText(Key::responseSubject));
    messageType_ = lenientInteger(object, keyText(Key::messageType));
    anonymousBank_ = strictText(object, keyText(Key::anonymousBank));
    // consumerKey is read before bankId, though the other constructor lists it later: when both
    // fail, the caller hears of consumerKey.
    consumerKey_ = textOrEmpty(object, keyText(Key::consumerKey));
    bankId_ = strictText(object, keyText(Key::bankId));
    accountNumber_ = lenientText(object, keyText(Key::accountNumber));
    clabe_ = lenientText(object, keyText(Key::clabe));
    code_ = lenientInteger(object, keyText(Key::code));
    flujoRegistro_ = lenientInteger(object, keyText(Key::flujoRegistro));
    message_ = strictText(object, keyText(Key::message));
    ivrPhoneNumber_ = textOrEmpty(object, keyText(Key::ivrPhoneNumber));
    longitudOtp_ = lenientInteger(object, keyText(Key::longitudOtp));
    otpTimer_ = textOrEmpty(object, keyText(Key::otpTimer));
    otp_ = textOrEmpty(object, keyText(Key::otp));
    pinIndicator_ = lenientInteger(object, keyText(Key::pinIndicator));
    timeStamp_ = textOrEmpty(object, keyText(Key::timeStamp));
    transId_ = textOrEmpty(object, keyText(Key::transId));
    urlRegistro_ = textOrEmpty(object, keyText(Key::urlRegistro));
    cardNumber_ = textOrEmpty(object, keyText(Key::cardNumber));
}

std::string_view GetConsumerDataModel::keyText(getConsumerDataContainerKeys key) {
    // Indexed by the enumerator's value, so the names must stand in the enum's order: value 3
    // gives "messageType". A key added or moved in one place needs the same change in the other.
    static constexpr std::array<std::string_view, 21> kNames = {
        "responseCode", "responseMessage", "responseSubject", "messageType", "anonymousBank",
        "bankId",       "accountNumber",   "clabe",           "code",        "consumerKey",
        "flujoRegistro", "ivrPhoneNumber", "longitudOtp",     "message",     "otp",
        "otpTimer",     "pinIndicator",    "timeStamp",       "transId",     "urlRegistro",
        "cardNumber",
    };
    return kNames[static_cast<std::size_t>(key)];
}

}  // namespace nubrik
