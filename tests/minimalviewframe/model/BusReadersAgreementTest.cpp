// Every text the bridge publishes is read by the record its topic's server reads it with, in
// that server's mode, and carries the values over: the reader's own written form shows them,
// with the reader's extra keys at their defaults.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "RecordChecks.hpp"
#include "appmanagement/model/adapter/RecordMAImpl.hpp"
#include "appmanagement/model/adapter/State.hpp"
#include "corefunctionality/model/ExternalValidationRequestChild.hpp"
#include "login/model/ChangePasswordDataChild.hpp"
#include "login/model/ConfirmForgotPasswordDataChild.hpp"
#include "login/model/CreateUserDataChild.hpp"
#include "login/model/ForgotPasswordDataChid.hpp"
#include "login/model/GenerateOTPTDataChild.hpp"
#include "login/model/LoginCredentialsNewPasswordChild.hpp"
#include "login/model/MetadataDataChild.hpp"
#include "login/model/MetadataQueryDataChild.hpp"
#include "login/model/ProfileDataChild.hpp"
#include "login/model/SendVerificationCodeDataChild.hpp"
#include "login/model/ValidateOTPTDataChild.hpp"
#include "minimalviewframe/model/AddFavoritesRequest.hpp"
#include "minimalviewframe/model/AddMetadataRequest.hpp"
#include "minimalviewframe/model/AddRecentRequest.hpp"
#include "minimalviewframe/model/ChangePasswordRequest.hpp"
#include "minimalviewframe/model/ConfirmForgotPasswordRequest.hpp"
#include "minimalviewframe/model/CreateProfileRequest.hpp"
#include "minimalviewframe/model/CreateUserRequest.hpp"
#include "minimalviewframe/model/ExternalValidationRequest.hpp"
#include "minimalviewframe/model/ForgotPasswordRequest.hpp"
#include "minimalviewframe/model/GenerateOTPTRequest.hpp"
#include "minimalviewframe/model/GetFavoritesRequest.hpp"
#include "minimalviewframe/model/GetRecentRequest.hpp"
#include "minimalviewframe/model/LoginRequest.hpp"
#include "minimalviewframe/model/MetadataQueryRequest.hpp"
#include "minimalviewframe/model/RemoveFavoritesRequest.hpp"
#include "minimalviewframe/model/RemoveRecentRequest.hpp"
#include "minimalviewframe/model/SendVerificationCodeRequest.hpp"
#include "minimalviewframe/model/StateResponseLocal.hpp"
#include "minimalviewframe/model/ValidateOTPTRequest.hpp"

namespace tarvo::minimalviewframe {
namespace {

using foundation::record::Mode;
using foundation::record::testing::readOutcome;

// One row of a comparison between what a request record writes and what the reading record makes
// of it.
struct Agreement {
    // The bridge-side JSON, also used as the trace label when the row fails.
    std::string sent;
    std::string readBack;  // the reader's record, written back, or the failure's message
    // Compared with readBack character for character, so it follows the reader's key order, not
    // the sender's.
    std::string expected;
};

// SCOPED_TRACE adds the sent JSON to a failure's output. Without it a mismatch inside this shared
// helper would not tell which row it came from.
void expectAgreement(const Agreement& c) {
    SCOPED_TRACE(c.sent);
    EXPECT_EQ(c.readBack, c.expected);
}

// Strict mode makes this more than a value check: a key that a request writes and its reader does
// not know turns readBack into a failure message. Keys known only to the reader are harmless as
// long as they are optional.
TEST(BusReadersAgreement, LoginRecordsReadTheAccountRequestsStrictly) {
    using namespace login;
    // Generic lambda, so one short name serves the different request types below.
    const auto sent = [](const auto& request) { return record::write(request); };
    // The quote inside the password must survive two rounds of escaping: written by the request,
    // unescaped by the reader, then escaped again in the reader's output.
    const std::string login = sent(LoginRequest("ana", "p\"w", nullptr));
    const std::string loginWithDevice =
        sent(LoginRequest("ana", "pw", std::make_shared<Device>("d", "m", "t")));
    // The two CreateUserRequest values fill complementary fields, phone number and password here,
    // username and confirmation code in the next, so both shapes are checked against the same
    // reader.
    const std::string signUp = sent(CreateUserRequest::Builder()
                                        .phoneNumber("5512345678")
                                        .device(nullptr)
                                        .password("pw")
                                        .build());
    const std::string confirmation = sent(CreateUserRequest::Builder()
                                              .device(nullptr)
                                              .username("ana")
                                              .confirmationCode("99")
                                              .build());
    const std::string change = sent(ChangePasswordRequest("old", "new", nullptr));
    // Mixes a null question with a given answer, so a reader that swapped the two optional fields
    // would be noticed.
    const std::string forgot = sent(ForgotPasswordRequest("5512345678", std::nullopt, "a"));
    const std::string confirm = sent(ConfirmForgotPasswordRequest("ana", "pw", "99"));
    const std::string generate = sent(GenerateOTPTRequest("5512345678"));
    const std::string resend = sent(SendVerificationCodeRequest("ana"));
    const std::string validate = sent(ValidateOTPTRequest("5512345678", "1234", "ana"));
    // The value is the text of a JSON array, not an array. It has to come back as the string
    // "[\"a\"]", with its quotes escaped.
    const std::string addMetadata = sent(AddMetadataRequest("tags", R"(["a"])"));
    const std::string queryMetadata = sent(MetadataQueryRequest("tags"));

    // Where the expected column repeats the sent variable, as for change or validate, both records
    // have the same keys in the same order. The other rows spell out the reader's additions:
    // newPassword between password and device, terms at the end, username or sivlanId in front.
    // The reads run while the array is being built, before the first comparison.
    const Agreement cases[] = {
        {login, readOutcome<LoginCredentialsNewPasswordChild>(login, Mode::Strict),
         R"({"username":"ana","password":"p\"w","newPassword":null,"device":null})"},
        {loginWithDevice,
         readOutcome<LoginCredentialsNewPasswordChild>(loginWithDevice, Mode::Strict),
         R"({"username":"ana","password":"pw","newPassword":null,"device":{"deviceId":"d",)"
         R"("model":"m","type":"t","appId":null,"evidenceId":null,"externalId":null,)"
         R"("latitude":null,"longitude":null,"msisdn":null}})"},
        {signUp, readOutcome<CreateUserDataChild>(signUp, Mode::Strict),
         R"({"name":null,"fathersName":null,"mothersName":null,"emailAddress":null,)"
         R"("phoneNumber":"5512345678","device":null,"password":"pw","username":null,)"
         R"("confirmationCode":null,"terms":null})"},
        {confirmation, readOutcome<CreateUserDataChild>(confirmation, Mode::Strict),
         R"({"name":null,"fathersName":null,"mothersName":null,"emailAddress":null,)"
         R"("phoneNumber":null,"device":null,"password":null,"username":"ana",)"
         R"("confirmationCode":"99","terms":null})"},
        {change, readOutcome<ChangePasswordDataChild>(change, Mode::Strict), change},
        {forgot, readOutcome<ForgotPasswordDataChid>(forgot, Mode::Strict), forgot},
        {confirm, readOutcome<ConfirmForgotPasswordDataChild>(confirm, Mode::Strict), confirm},
        {generate, readOutcome<GenerateOTPTDataChild>(generate, Mode::Strict), generate},
        {resend, readOutcome<SendVerificationCodeDataChild>(resend, Mode::Strict), resend},
        {validate, readOutcome<ValidateOTPTDataChild>(validate, Mode::Strict), validate},
        {addMetadata, readOutcome<MetadataDataChild>(addMetadata, Mode::Strict),
         R"({"username":null,"key":"tags","value":"[\"a\"]"})"},
        {queryMetadata, readOutcome<MetadataQueryDataChild>(queryMetadata, Mode::Strict),
         R"({"sivlanId":null,"key":"tags"})"},
    };
    for (const auto& c : cases) expectAgreement(c);
}

// Checked in both modes: strict shows that no sent key is unknown to the reader, lenient that the
// values are the same there.
TEST(BusReadersAgreement, ProfileDataChildReadsTheProfileRequest) {
    // Only some members are set; the rest keep their defaults and must still be accepted by the
    // reader.
    CreateProfileRequest profile;
    profile.username = "ana";
    profile.rfc = "R";
    profile.curp = "C";
    profile.ine = "I";
    profile.gendervalue = "F";
    // Negative on purpose of coverage: a date before the epoch has to keep its sign through
    // writing and reading.
    profile.birthDate = -86400000;
    profile.terms = true;
    profile.answer = "azul";
    // The expected text is derived from this string, so a key added to the request is expected
    // from the reader as well without editing the test.
    const std::string sent = record::write(profile);
    // Same 33 keys, then the reader's two of its own: no creation date, instabug "false".
    const std::string expected =
        sent.substr(0, sent.size() - 1) + R"(,"creationDate":null,"instabug":"false"})";
    // The mode is the only thing that varies; sent and expected stay the same for both passes.
    for (Mode mode : {Mode::Lenient, Mode::Strict}) {
        expectAgreement({sent, readOutcome<login::ProfileDataChild>(sent, mode), expected});
    }
    // A request with nothing filled in must be readable too. As above, dropping the last character
    // removes the closing brace so that the reader's two keys can be appended; this relies on the
    // object having at least one key, or the added comma would come first.
    const std::string empty = record::write(CreateProfileRequest{});
    expectAgreement(
        {empty, readOutcome<login::ProfileDataChild>(empty, Mode::Lenient),
         empty.substr(0, empty.size() - 1) + R"(,"creationDate":null,"instabug":"false"})"});
}

// Six list requests with different key sets are read by one record, RecordMAImpl, which fills what
// a request does not send: empty text for id and data, 0 for date and limit. Its output starts
// with idApp although the requests write userId first.
TEST(BusReadersAgreement, CatalogueAndCoreFunctionReadersTakeTheirRequests) {
    using appmanagement::RecordMAImpl;
    // The arguments are user, app, data and id, in that order. Four different texts make a swapped
    // pair visible in the result.
    const std::string addFavorite = record::write(AddFavoritesRequest("u", "a", "d", "e1"));
    const std::string addRecent = record::write(AddRecentRequest("u", "a", "d", "e1"));
    // A sent limit of 0 looks the same in the reader as no limit at all, since its default is also
    // 0.
    const std::string getFavorites = record::write(GetFavoritesRequest("u", "a", 0));
    // The value 5 differs from the default, so this row proves that limit is carried over.
    const std::string getRecent = record::write(GetRecentRequest("u", "a", 5));
    const std::string removeFavorite = record::write(RemoveFavoritesRequest("u", "a", "e1"));
    const std::string removeRecent = record::write(RemoveRecentRequest("u", "a", "e1"));
    const std::string validation = record::write(ExternalValidationRequest("cfg", R"({"a":1})"));
    // Both fields are null here, and the reader must keep them as written nulls rather than drop
    // the keys.
    const std::string noValidation = record::write(ExternalValidationRequest());
    for (Mode mode : {Mode::Lenient, Mode::Strict}) {
        // Built anew inside the loop because readBack depends on the mode, while the sent texts
        // above are reused.
        const Agreement cases[] = {
            {addFavorite, readOutcome<RecordMAImpl>(addFavorite, mode),
             R"({"idApp":"a","userId":"u","id":"e1","data":"d","date":0,"limit":0})"},
            {addRecent, readOutcome<RecordMAImpl>(addRecent, mode),
             R"({"idApp":"a","userId":"u","id":"e1","data":"d","date":0,"limit":0})"},
            {getFavorites, readOutcome<RecordMAImpl>(getFavorites, mode),
             R"({"idApp":"a","userId":"u","id":"","data":"","date":0,"limit":0})"},
            {getRecent, readOutcome<RecordMAImpl>(getRecent, mode),
             R"({"idApp":"a","userId":"u","id":"","data":"","date":0,"limit":5})"},
            {removeFavorite, readOutcome<RecordMAImpl>(removeFavorite, mode),
             R"({"idApp":"a","userId":"u","id":"e1","data":"","date":0,"limit":0})"},
            {removeRecent, readOutcome<RecordMAImpl>(removeRecent, mode),
             R"({"idApp":"a","userId":"u","id":"e1","data":"","date":0,"limit":0})"},
            {validation,
             readOutcome<corefunctionality::ExternalValidationRequestChild>(validation, mode),
             validation},
            {noValidation,
             readOutcome<corefunctionality::ExternalValidationRequestChild>(noValidation, mode),
             noValidation},
        };
        for (const auto& c : cases) expectAgreement(c);
    }
}

// The opposite direction from the tests above: the catalogue's State writes and the bridge's
// StateResponseLocal reads. Strict mode would refuse a third key, so State may write nothing
// beyond id and data.
TEST(BusReadersAgreement, StateAnswerOfTheCatalogueReadsStrictly) {
    const std::string answer =
        record::write(appmanagement::State("u_TransferAccountInfo", "true 52 5512345678 false"));
    // The fields are checked directly rather than through a written form. The data is one text
    // containing spaces and must arrive whole.
    const auto state = record::read<StateResponseLocal>(answer, Mode::Strict);
    EXPECT_EQ(state.id, "u_TransferAccountInfo");
    EXPECT_EQ(state.data, "true 52 5512345678 false");
}

}  // namespace
}  // namespace tarvo::minimalviewframe
