/*
 * Pins the text that the catalogue's JSON writer produces and checks what its readers accept or
 * refuse. Most writer checks compare whole strings, so irregular spacing, member order and
 * booleans written as quoted words are part of the contract: a reformatted writer fails here even
 * if the JSON means the same. Two tests also pass written text back through the matching reader,
 * which ties both directions together.
 */
#include "appmanagement/catalogue/periphery/service/JsonDeserializerService.hpp"

#include <gtest/gtest.h>

#include "foundation/Failure.hpp"
#include "platform/headless/CapturedLog.hpp"

namespace tarvo::appmanagement {
namespace {

class JsonDeserializerServiceTest : public ::testing::Test {
  protected:
    platform::headless::ScopedLogCapture log;
    JsonDeserializerService json;
};

TEST_F(JsonDeserializerServiceTest, ShortLaunchConfiguration) {
    Configuration c;
    c.idOpen = "X1";
    // The flag selects the short form, which carries just the session token and the instance id;
    // the full form has no idOpen member at all.
    EXPECT_EQ(json.configurationToJson(c, true), R"({"tokenSession":"","idOpen": "X1"})");
}

TEST_F(JsonDeserializerServiceTest, FullLaunchConfigurationOfAFailure) {
    // The failure configuration differs from an empty one only by its message. "topBar" is written
    // as {} here, while "tabBar" is spelled out with empty members.
    EXPECT_EQ(json.configurationToJson(json.getConfigurationFail("m"), false),
              R"({"tokenSession": "","message": "m","url": "","icon": "","iconMime": "",)"
              R"("idApp": "","topBar": {},)"
              R"("tabBar": {"color":"","selectedColor":"","backgroundColor":"","boderStyle":"",)"
              R"("position":"","tabs":[]} ,)"
              R"("profileInformation": {        "requiredApproval":"false",      )"
              R"("profileInformation": []   },"resourceAccess": [],"functionalAccess": [],)"
              R"("exposedFunctionalities": [],"applicationRelated": []})");
}

TEST_F(JsonDeserializerServiceTest, FullLaunchConfigurationWithNestedValues) {
    // The top bar is passed in because the next line writes through the pointer.
    Configuration c(std::make_shared<TopBar>());
    c.topBar->titleText = "T";
    c.url = "https://x.test/a?b=\"c\"";  // a quote no longer breaks the text
    c.functionalAccess = {"pay"};
    Resources r;
    r.resource = "card";
    r.requiredLoad = true;
    c.resourceAccess = {r};
    const std::string text = json.configurationToJson(c, false);
    EXPECT_NE(text.find(R"("url": "https://x.test/a?b=\"c\"",)"), std::string::npos);
    EXPECT_NE(text.find(R"("topBar": {"backgroundColor":"","textStyle":"","titleText":"T"},)"),
              std::string::npos);
    // The boolean is written as the quoted word "true" and the empty data member is kept. The
    // comparison of resourceAccess at the end shows that the reader turns that word back into a
    // boolean.
    EXPECT_NE(
        text.find(R"("resourceAccess": [{"resource":"card","data":"","requiredLoad":"true"}],)"),
        std::string::npos);
    EXPECT_NE(text.find(R"("functionalAccess": ["pay"],)"), std::string::npos);
    EXPECT_EQ(text.find("idOpen"), std::string::npos);
    // What the writer stores, it reads back.
    const Configuration back = json.jsonToConfiguration(text);
    EXPECT_EQ(back.url, c.url);
    EXPECT_EQ(back.resourceAccess, c.resourceAccess);
}

TEST_F(JsonDeserializerServiceTest, ProfileInformationTextReadsBack) {
    ProfileInformation p;
    p.requiredApproval = true;
    p.profileInformation = {"name", "email"};
    const std::string text = json.profileInformationToJson(p);
    EXPECT_EQ(
        text,
        R"({        "requiredApproval":"true",      "profileInformation": ["name","email"]   })");
    EXPECT_EQ(json.jsonToProfileInformation(text), p);
    // The default value has to survive as well: "false" and an empty array must read back as equal
    // to a fresh object.
    EXPECT_EQ(json.jsonToProfileInformation(json.profileInformationToJson(ProfileInformation())),
              ProfileInformation());
}

TEST_F(JsonDeserializerServiceTest, StorePageForms) {
    BasicConfiguration message;
    // A set message takes over the whole text, so the idApp given next to it is dropped.
    message.message = "X";
    message.idApp = "ignored";
    EXPECT_EQ(json.basicConfigurationToJson(message), R"({"message": "X"})");

    BasicConfiguration d;
    d.idApp = "a";
    d.developer.set("k", "v");
    // Chosen to reach the exponent form: ten million is written as 1.0E7, while the zero average
    // stays 0.0 and the integer counters have no decimal point.
    d.size = 1.0e7f;
    EXPECT_EQ(json.basicConfigurationToJson(d),
              R"({"idApp": "a","description": "","version": "","lastUpdate": 0,"downloads": 0,)"
              R"("launching": 0,"averageQualification": 0.0,"previewApplication": [] ,)"
              R"("applicationInformation": "","news": "","developer": {"k":"v"},"size": 1.0E7,)"
              R"("classification": {},"comments": [],)"
              R"("profileInformation": {        "requiredApproval":"false",      )"
              R"("profileInformation": []   },"resourceAccess": []})");
}

TEST_F(JsonDeserializerServiceTest, SmallAnswers) {
    EXPECT_EQ(json.booleanToJson(true), R"({"response":true})");
    EXPECT_EQ(json.booleanToJson(false), R"({"response":false})");
    ResponseBoolean r(true);
    // The data is JSON itself but is written as a string with its quotes escaped, so whoever reads
    // the answer has to parse it a second time.
    r.data = R"({"a":"b"})";
    EXPECT_EQ(json.responseBooleanToJson(r),
              R"({"status": true,"url": "","data": "{\"a\":\"b\"}"})");
    // The "m" passed here appears nowhere in the written text; only status, url and data are.
    ResponseBoolean none(false, "m", "", "u");
    EXPECT_EQ(json.responseBooleanToJson(none), R"({"status": false,"url": "u","data": ""})");
}

TEST_F(JsonDeserializerServiceTest, RecordsAndFactories) {
    // This record has neither idApp nor limit and is refused. The next one has both and is
    // accepted although other fields are missing: its unknown "other" member is ignored, and the
    // absent fields are written back as empty texts and a zero date.
    EXPECT_THROW(json.jsonToRecordMAr(R"({"id":"i"})"), foundation::Failure);
    const RecordMA record = json.jsonToRecordMAr(R"({"idApp":"A","other":[1],"limit":3})");
    EXPECT_EQ(record.idApp, "A");
    EXPECT_EQ(record.limit, 3);
    EXPECT_EQ(json.recordListToJson({record}),
              R"([{"idApp":"A","userId":"","id":"","data":"","date":0,"limit":3}])");
    EXPECT_EQ(json.getDate() % 1000, 0);
    EXPECT_THROW(json.jsonToStringList(""), foundation::Failure);
    EXPECT_THROW(json.jsonToUser(R"({"username":"u"})"), foundation::Failure);

    const BootInformation b = json.getBootInformation(true, "info", "o1");
    EXPECT_TRUE(b.validate);
    EXPECT_EQ(b.info, "info");
    EXPECT_EQ(b.idOpen, "o1");
    // The flag, the info text and the instance id set above stay out of the text, which holds only
    // the two nested objects.
    EXPECT_EQ(json.bootInformationToJson(b), R"({"infoResource":{},"profileInformation":{}})");
}

}  // namespace
}  // namespace tarvo::appmanagement
