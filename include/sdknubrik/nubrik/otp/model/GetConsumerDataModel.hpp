#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "sdknubrik/nubrik/Export.hpp"
#include "sdknubrik/nubrik/decoding/Decoder.hpp"
#include "sdknubrik/nubrik/otp/model/ModelCommon.hpp"

namespace nubrik {

// The consumer data that a sent OTP answers with: a plain value, copied field by field, with no
// equality, text form or writer. Nothing checks or converts the contents.
//
// The decoding constructor reads one object whose keys are the field names, matched exactly,
// in this order and by these rules ("other type": present and not null, but not of the field's
// type):
//
//    #  key              type      missing or null   other type
//    1  responseCode     integer   fails             fails
//    2  responseMessage  text      absent            fails
//    3  responseSubject  text      ""                fails
//    4  messageType      integer   -1                absent
//    5  anonymousBank    text      absent            fails
//    6  consumerKey      text      ""                fails
//    7  bankId           text      absent            fails
//    8  accountNumber    text      absent            absent
//    9  clabe            text      absent            absent
//   10  code             integer   -1                absent
//   11  flujoRegistro    integer   -1                absent
//   12  message          text      absent            fails
//   13  ivrPhoneNumber   text      ""                fails
//   14  longitudOtp      integer   -1                absent
//   15  otpTimer         text      ""                fails
//   16  otp              text      ""                fails
//   17  pinIndicator     integer   -1                absent
//   18  timeStamp        text      ""                fails
//   19  transId          text      ""                fails
//   20  urlRegistro      text      ""                fails
//   21  cardNumber       text      ""                fails
//
// The first read that fails throws the decoder's DecodingError unchanged: nothing after it is
// read and no record is made. Keys outside the 21 are ignored.
class NUBRIK_EXPORT GetConsumerDataModel final : public ModelCommon {
public:
    GetConsumerDataModel(
        std::int64_t responseCode,
        std::optional<std::string> responseMessage,
        std::optional<std::string> responseSubject,
        std::optional<std::int64_t> messageType,
        std::optional<std::string> anonymousBank,
        std::optional<std::string> bankId,
        std::optional<std::string> accountNumber,
        std::optional<std::string> clabe,
        std::optional<std::int64_t> code,
        std::optional<std::string> consumerKey,
        std::optional<std::int64_t> flujoRegistro,
        std::optional<std::string> ivrPhoneNumber,
        std::optional<std::int64_t> longitudOtp,
        std::optional<std::string> message,
        std::optional<std::string> otp,
        std::optional<std::string> otpTimer,
        std::optional<std::int64_t> pinIndicator,
        std::optional<std::string> timeStamp,
        std::optional<std::string> transId,
        std::optional<std::string> urlRegistro,
        std::optional<std::string> cardNumber);
    explicit GetConsumerDataModel(const Decoder& decoder);

    std::int64_t responseCode() const override { return responseCode_; }
    void setResponseCode(std::int64_t value) override { responseCode_ = value; }
    const std::optional<std::string>& responseMessage() const override { return responseMessage_; }
    void setResponseMessage(std::optional<std::string> value) override {
        responseMessage_ = std::move(value);
    }
    const std::optional<std::string>& responseSubject() const override { return responseSubject_; }
    void setResponseSubject(std::optional<std::string> value) override {
        responseSubject_ = std::move(value);
    }
    const std::optional<std::int64_t>& messageType() const override { return messageType_; }
    void setMessageType(std::optional<std::int64_t> value) override { messageType_ = value; }
    const std::optional<std::string>& anonymousBank() const { return anonymousBank_; }
    void setAnonymousBank(std::optional<std::string> value) { anonymousBank_ = std::move(value); }
    const std::optional<std::string>& bankId() const { return bankId_; }
    void setBankId(std::optional<std::string> value) { bankId_ = std::move(value); }
    const std::optional<std::string>& accountNumber() const { return accountNumber_; }
    void setAccountNumber(std::optional<std::string> value) { accountNumber_ = std::move(value); }
    const std::optional<std::string>& clabe() const { return clabe_; }
    void setClabe(std::optional<std::string> value) { clabe_ = std::move(value); }
    const std::optional<std::int64_t>& code() const { return code_; }
    void setCode(std::optional<std::int64_t> value) { code_ = value; }
    const std::optional<std::string>& consumerKey() const { return consumerKey_; }
    void setConsumerKey(std::optional<std::string> value) { consumerKey_ = std::move(value); }
    const std::optional<std::int64_t>& flujoRegistro() const { return flujoRegistro_; }
    void setFlujoRegistro(std::optional<std::int64_t> value) { flujoRegistro_ = value; }
    const std::optional<std::string>& ivrPhoneNumber() const { return ivrPhoneNumber_; }
    void setIvrPhoneNumber(std::optional<std::string> value) { ivrPhoneNumber_ = std::move(value); }
    const std::optional<std::int64_t>& longitudOtp() const { return longitudOtp_; }
    void setLongitudOtp(std::optional<std::int64_t> value) { longitudOtp_ = value; }
    const std::optional<std::string>& message() const { return message_; }
    void setMessage(std::optional<std::string> value) { message_ = std::move(value); }
    const std::optional<std::string>& otp() const { return otp_; }
    void setOtp(std::optional<std::string> value) { otp_ = std::move(value); }
    const std::optional<std::string>& otpTimer() const { return otpTimer_; }
    void setOtpTimer(std::optional<std::string> value) { otpTimer_ = std::move(value); }
    const std::optional<std::int64_t>& pinIndicator() const { return pinIndicator_; }
    void setPinIndicator(std::optional<std::int64_t> value) { pinIndicator_ = value; }
    const std::optional<std::string>& timeStamp() const { return timeStamp_; }
    void setTimeStamp(std::optional<std::string> value) { timeStamp_ = std::move(value); }
    const std::optional<std::string>& transId() const { return transId_; }
    void setTransId(std::optional<std::string> value) { transId_ = std::move(value); }
    const std::optional<std::string>& urlRegistro() const { return urlRegistro_; }
    void setUrlRegistro(std::optional<std::string> value) { urlRegistro_ = std::move(value); }
    const std::optional<std::string>& cardNumber() const { return cardNumber_; }
    void setCardNumber(std::optional<std::string> value) { cardNumber_ = std::move(value); }

private:
    // The JSON keys: each member's key is its own name, matched by text only.
    enum class getConsumerDataContainerKeys {
        responseCode,
        responseMessage,
        responseSubject,
        messageType,
        anonymousBank,
        bankId,
        accountNumber,
        clabe,
        code,
        consumerKey,
        flujoRegistro,
        ivrPhoneNumber,
        longitudOtp,
        message,
        otp,
        otpTimer,
        pinIndicator,
        timeStamp,
        transId,
        urlRegistro,
        cardNumber,
    };
    static std::string_view keyText(getConsumerDataContainerKeys key);

    std::int64_t responseCode_ = 0;
    std::optional<std::string> responseMessage_;
    std::optional<std::string> responseSubject_;
    std::optional<std::int64_t> messageType_;
    std::optional<std::string> anonymousBank_;
    std::optional<std::string> bankId_;
    std::optional<std::string> accountNumber_;
    std::optional<std::string> clabe_;
    std::optional<std::int64_t> code_;
    std::optional<std::string> consumerKey_;
    std::optional<std::int64_t> flujoRegistro_;
    std::optional<std::string> ivrPhoneNumber_;
    std::optional<std::int64_t> longitudOtp_;
    std::optional<std::string> message_;
    std::optional<std::string> otp_;
    std::optional<std::string> otpTimer_;
    std::optional<std::int64_t> pinIndicator_;
    std::optional<std::string> timeStamp_;
    std::optional<std::string> transId_;
    std::optional<std::string> urlRegistro_;
    std::optional<std::string> cardNumber_;
};

}  // namespace nubrik
