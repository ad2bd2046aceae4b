// One person carrying every personal field the library's records know (the profile, the
// identity service's user info, cards, contacts, places, payments, favourites) driven through
// the library as a host starts it, against the loopback mock: the user's info as the identity
// service answers it, a classic page's "GET_APPS_CACHE", favourites and recents added and read,
// a located device, a profile kept in and read from the state, a profile created, and a paid and
// an unpaid payment. None of the values may reach a log line, at any threshold, and every path
// must have printed the line that would show them.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "LogChecks.hpp"
#include "PageCalls.hpp"
#include "StartedLibrary.hpp"
#include "appmanagement/model/adapter/RequestBus.hpp"
#include "foundation/json/JsonWriter.hpp"
#include "foundation/record/Record.hpp"
#include "platform/headless/HeadlessWebView.hpp"
#include "platform/headless/ManualLocationProvider.hpp"
#include "resourcedevice/GPSFunctionalityService.hpp"
#include "viewframe/configuration/JavascriptInjector.hpp"

namespace tarvo::privacy {
namespace {

using bus::RequestMessage;
using bus::ResponseMessage;
using platform::LogThreshold;

// The person: each value a text no line of the library's own holds.
struct Field {
    const char* profileKey;   // the profile's key, "" when the profile has none
    const char* userInfoKey;  // the identity service's user-info key, "" when it has none
    const char* value;
};

const std::vector<Field>& person() {
    static const std::vector<Field> all = {
        {"username", "username", "sivlan-7f3a9c2e"},
        {"name", "tarvo-profile.person.name", "Anacleta"},
        {"secondName", "tarvo-profile.person.secondName", "Perpetua"},
        {"fathersName", "tarvo-profile.person.fathersName", "Perezgil"},
        {"mothersName", "tarvo-profile.person.mothersName", "Ruvalcaba"},
        {"genderKey", "tarvo-profile.person.genderId", "GEN-MUJ"},
        {"gendervalue", "tarvo-profile.person.gender", "Femenina"},
        {"RFC", "tarvo-profile.identifiers.RFC", "PEGA900115AB1"},
        {"CURP", "tarvo-profile.identifiers.CURP", "PEGA900115MDFRRN05"},
        {"INE", "tarvo-profile.identifiers.INE", "PRGLAN90011509M100"},
        {"street", "tarvo-profile.address.streetAddress", "Calle Olmo"},
        {"externalNumber", "tarvo-profile.address.externalNumberAddress", "Ext 7429"},
        {"internalNumber", "tarvo-profile.address.internalNumberAddress", "Int 3B"},
        {"neighborhoodId", "tarvo-profile.address.neighborhoodIdAddress", "col-jacarandas"},
        {"neighborhood", "tarvo-profile.address.neighborhoodAddress", "Jacarandas"},
        {"cityId", "tarvo-profile.address.cityIdAddress", "mun-morelia"},
        {"city", "tarvo-profile.address.cityAddress", "Morelia"},
        {"postalCode", "tarvo-profile.address.postalCodeAddress", "CP58091"},
        {"stateId", "tarvo-profile.address.stateIdAddress", "edo-mich"},
        {"state", "tarvo-profile.address.stateAddress", "Michoacan"},
        {"country", "tarvo-profile.address.countryAddress", "Mexicalia"},
        {"birthPlace", "tarvo-profile.person.birthPlace", "Patzcuaro"},
        {"email", "tarvo-profile.telecom.Email", "anacleta.p@correo.example"},
        {"msisdn", "phone_number", "+525512349876"},
        {"alias", "tarvo-profile.identifiers.alias", "Cletita"},
        {"profileImage", "tarvo-profile.personalPhoto.profile",
         "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg=="},
        {"question", "tarvo-profile.question", "Nombre de mi perro"},
        {"answer", "tarvo-profile.answer", "Firulais"},
        {"sivlanId", "", "sivlan-7f3a9c2e"},
    };
    return all;
}

// Numbers of the person that are not texts of a record's own.
const std::string kBirthDate = "632361600000";
const std::string kCardNumber = "4915661122334455";
const std::string kContactName = "Bartolo Quesadilla";
const std::string kContactPhone = "5587654321";
const std::string kLatitude = "19.4326077";
const std::string kLongitude = "-99.1332080";
const std::string kReference = "REF-PAGO-55231";
const std::string kConcept = "Pago de Anacleta Zumarraga";

std::vector<std::string> personalValues() {
    std::vector<std::string> values;
    for (const Field& field : person()) values.push_back(field.value);
    for (const auto& value : {kBirthDate, kCardNumber, kContactName, kContactPhone, kLatitude,
                              kLongitude, kReference, kConcept, std::string("Zumarraga")}) {
        values.push_back(value);
    }
    return values;
}

// The person as one JSON object, under the profile's or the user info's keys.
std::string personJson(bool userInfo) {
    std::string out;
    foundation::json::JsonWriter writer(out);
    writer.beginObject();
    if (userInfo) {
        writer.key("sub");
        writer.string("s-1");
    }
    for (const Field& field : person()) {
        const char* key = userInfo ? field.userInfoKey : field.profileKey;
        if (*key == 0) continue;
        writer.key(key);
        writer.string(field.value);
    }
    writer.key(userInfo ? "tarvo-profile.person.birthDate" : "birthDate");
    writer.raw(kBirthDate);
    if (!userInfo) {
        writer.key("terms");
        writer.boolean(true);
    }
    writer.endObject();
    return out;
}

// A payment record as a micro-app keeps it: the card and what the payment is for.
std::string paymentJson() {
    return R"({"appId":"A1","cardNumber":")" + kCardNumber +
           R"(","idCom":"C7","idGrp":"G2","checkDigit":9,"amount":150.5,"reference":")" +
           kReference + R"(","concept":")" + kConcept + R"("})";
}

// A favourite's or a recent's data: contacts and a place, as a page keeps them.
std::string entryData() {
    return R"({"contact":{"name":")" + kContactName + R"(","phone":")" + kContactPhone +
           R"("},"latitude":")" + kLatitude + R"(","longitude":")" + kLongitude +
           R"(","card":")" + kCardNumber + R"("})";
}

std::string entryRequest(const std::string& id) {
    std::string out;
    foundation::json::JsonWriter writer(out);
    writer.beginObject();
    writer.key("userId");
    writer.string(person().front().value);
    writer.key("idApp");
    writer.string("app-servicios");
    writer.key("data");
    writer.string(entryData());
    writer.key("id");
    writer.string(id);
    writer.endObject();
    return out;
}

std::string stateRequest(const std::string& idState, const std::string& state) {
    appmanagement::RequestBus parameters;
    parameters.userId = person().front().value;
    parameters.idState = idState;
    parameters.state = state;
    return foundation::record::write(parameters);
}

class StartedLibraryPersonalData : public facade::testing::StartedLibrary,
                                   public ::testing::WithParamInterface<LogThreshold> {
  protected:
    void SetUp() override { platform::Log::setThreshold(GetParam()); }
    void TearDown() override { platform::Log::setThreshold(LogThreshold::info); }

    // Answers every identity user-info request with the whole person.
    void answerThePerson() {
        backend.script("GET", "/dev/tarvoID/oauth2/userinfo",
                       mockbackend::Answer::json(200, personJson(true)));
    }

    // Publishes as a classic page does, and runs the answers through.
    void fromAPage(viewframe::JavascriptInjector& page, const std::string& topic,
                   const std::string& parameters) {
        page.jsToNative(classicEnvelope("cb-" + topic, topic, parameters));
        settle();
    }

    void publish(const std::string& topic, const std::string& parameters) {
        try {
            bus::Bus::bus()
                .publishAsync(topic, RequestMessage("p-" + topic, std::nullopt, parameters))
                .subscribe([](const ResponseMessage&) {}, [](const foundation::Failure&) {});
        } catch (const foundation::Failure&) {
        }
        settle();
    }

    void locate() {
        auto device = std::make_shared<platform::headless::ManualLocationProvider>();
        device->setAuthorizationStatus(platform::location_authorization::authorizedWhenInUse);
        device->moveTo(platform::Coordinate{std::stod(kLatitude), std::stod(kLongitude)});
        resourcedevice::GPSFunctionalityService gps(device);
        std::optional<std::string> answered;
        gps.passCallBack([&](const std::optional<std::string>& text) { answered = text; });
        ASSERT_TRUE(gps.checkPermission());
        gps.getLocation();
        EXPECT_TRUE(answered && answered->find(kLatitude.substr(0, 7)) != std::string::npos);
    }

    void expectReached(const std::vector<std::string>& parts) const {
        if (GetParam() == LogThreshold::info) privacy::expectReached(lines(), parts);
    }
};

TEST_P(StartedLibraryPersonalData, NoValueOfThePersonReachesALine) {
    run([&] {
        signIn();
        answerThePerson();
        platform::headless::HeadlessWebView view{*queue};
        // The page of the app the payments are for: it hears of their outcome.
        viewframe::JavascriptInjector page(view, "A1");
        page.appLoadFinish("A1");

        (void)await(api.getMyApplications(facade::testing::kOrganization));
        fromAPage(page, "GET_APPS_CACHE", "{}");
        for (const char* topic : {"ADD_FAVORITES", "ADD_RECENT"}) {
            fromAPage(page, topic, entryRequest(std::string("e-") + topic));
        }
        for (const char* topic : {"GET_FAVORITES", "GET_RECENT"}) {
            fromAPage(page, topic, entryRequest("e-read"));
        }
        fromAPage(page, "SET_STATE", stateRequest("profile", personJson(false)));
        fromAPage(page, "GET_STATE", stateRequest("profile", ""));
        publish("createProfile", personJson(false));
        locate();

        fromAPage(page, "SET_STATE", stateRequest("trx-paid", paymentJson()));
        fromAPage(page, "SET_STATE", stateRequest("trx-unpaid", paymentJson()));
        api.responsePaymentMA("0", std::nullopt, "AUTH-778899", "trx-paid", "tarjeta");
        settle();
        api.responsePaymentMA("51", "Fondos de " + kContactName, "AUTH-1", "trx-unpaid",
                              "tarjeta");
        settle();
    });

    // The lines that show the person, one or more for each path.
    expectReached({R"({"sub":"<3 bytes #)",
                   "test validate --sivlanid==<",
                   "llegando a GET_APPS_CACHE dentro de subscribe",
                   R"({"username":"<)", "UserImpl(username=<",
                   "init addFavorites:: RecordMAImpl(", "init addRecent:: RecordMAImpl(",
                   "#### JsInteractor onResultSuccess cb-GET_FAVORITES #### [{",
                   "#### JsInteractor onResultSuccess cb-GET_RECENT #### [{",
                   "#### JsInteractor onResultSuccess cb-GET_STATE #### {\"id\":\"profile\"",
                   "data:{\"username\":", "response_createProfile:{",
                   "#### locations:{", "---authorizationId==",
                   // The id is the one the facade asked under: the library's.
                   "respuesta GET_STATE:ResponseMessage(id=GET_STATE11111, "
                   "result={\"id\":\"trx-unpaid\"",
                   "#### IOS #### nativeToJs 2 payload... <"});
    expectNoValueIn(lines(), personalValues());
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, StartedLibraryPersonalData,
                         ::testing::Values(LogThreshold::info, LogThreshold::error),
                         [](const auto& info) {
                             return info.param == LogThreshold::info ? "info" : "error";
                         });

}  // namespace
}  // namespace tarvo::privacy
