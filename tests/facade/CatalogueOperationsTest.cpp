// Catalogue lists, installation and basic configuration over the real catalogue and identity
// topics (temporary database, loopback backends): the user-name lookup, the requests as
// published, the lines and the values handed to the host.
#include <gtest/gtest.h>

#include <string>

#include "StartedLibrary.hpp"
#include "appmanagement/model/adapter/RequestBus.hpp"
#include "foundation/record/Record.hpp"

namespace tarvo::facade::testing {
namespace {

using mockbackend::Answer;

// Expected parameters are built as a RequestBus and written out as a record, so the tests compare
// whole texts instead of picking out single fields. An argument passed as "" stands for a field
// the operation does not fill in. A field that is not set here keeps the default of RequestBus.
std::string catalogueParameters(const std::string& userId, const std::string& organizationId,
                                const std::string& idApp) {
    appmanagement::RequestBus parameters;
    parameters.userId = userId;
    parameters.organizationId = organizationId;
    parameters.idApp = idApp;
    return foundation::record::write(parameters);
}

class CatalogueOperationsTest : public StartedLibrary {};

TEST_F(CatalogueOperationsTest, ListsAreAskedForTheSignedInUserOrForNobody) {
    struct Case {
        const char* operation;
        const char* topic;
        const char* prefix;
    };
    // Only the line of getMyApplications starts with "test validate "; what follows is the same
    // for both lists.
    const Case cases[] = {{"getMyApplications", "GET_APPLICATIONS", "test validate --sivlanid=="},
                          {"getAllApplications", "GET_ALL_APPLICATIONS", "--sivlanid=="}};
    run([&] {
        // The signed-in pass comes first, so the logout of the second pass has a session to end.
        // In that second pass the expected user is "", and both lists must still be answered.
        for (const bool signedIn : {true, false}) {
            if (signedIn) signIn();
            else (void)await(api.logout());
            const std::string user = signedIn ? kUserName : "";
            for (const auto& c : cases) {
                // Requests and log are emptied for each operation. Otherwise the count of exactly
                // one request below would include the previous operation, and hasLine could match
                // one of its lines.
                forgetPublished();
                log.log().clear();
                const auto list = std::string(c.operation) == "getMyApplications"
                                      ? await(api.getMyApplications(kOrganization))
                                      : await(api.getAllApplications(kOrganization));
                // The outer value says the stream answered, the inner one that the answer holds a
                // text. ASSERT returns from this lambda, so the dereferences below are not reached
                // without both.
                ASSERT_TRUE(list.value && *list.value) << c.operation << list.failureMessage();
                EXPECT_EQ((*list.value)->front(), '[') << c.operation;
                EXPECT_NE((*list.value)->find("\"id\":\"app-"), std::string::npos)
                    << c.operation << " " << **list.value;

                // The user lookup may have been published more than once, so only its first
                // request is looked at, while the list itself must have been asked for exactly
                // once.
                const auto lookup = publishedOn("getUserInfo");
                const auto asked = publishedOn(c.topic);
                ASSERT_FALSE(lookup.empty());
                ASSERT_EQ(asked.size(), 1u) << c.operation;
                EXPECT_EQ(lookup.front().parameters(), "");
                EXPECT_EQ(asked[0].parameters(), catalogueParameters(user, kOrganization, ""))
                    << c.operation;
                EXPECT_EQ(asked[0].headers(), "");
                // The list request has an id of its own and does not reuse that of the lookup that
                // came before it.
                EXPECT_NE(asked[0].id(), lookup.front().id());
                // The user name is expected in the form inLine gives it, for the empty name of the
                // signed-out pass as well.
                EXPECT_TRUE(hasLine(c.prefix + inLine(user))) << c.operation << " " << signedIn;
                EXPECT_TRUE(hasLine(std::string("ZuriRuvuvuziVuvazuza:::") + c.operation));
            }
        }
    });
}

TEST_F(CatalogueOperationsTest, AnUnreadableUserFailsTheListAndARefusedListIsTheFailure) {
    run([&] {
        signIn();
        // The scripted user has a username but no phone_number, so the lookup is answered with 200
        // and fails only when the record is read.
        backend.script("GET", "/dev/tarvoID/oauth2/userinfo",
                       Answer::json(200, R"({"sub":"s-1","username":"ana"})"));
        const auto unreadable = await(api.getMyApplications(kOrganization));
        EXPECT_EQ(unreadable.failureMessage(),
                  "Field 'phone_number' is required, but it was missing");
        EXPECT_TRUE(hasLine("Error:" + messageInLine(*unreadable.failure)));
        // The list request needs the user name from the lookup, so a failed lookup must end the
        // operation before anything is published on the catalogue topic.
        EXPECT_TRUE(publishedOn("GET_APPLICATIONS").empty());

        // With a complete user again, the second failure can only come from the list route
        // scripted next. Its 500 must reach the host as a failure of the stream, not as an empty
        // list.
        backend.script("GET", "/dev/tarvoID/oauth2/userinfo",
                       Answer::json(200, R"({"sub":"s-1","phone_number":"+5255","username":"ana"})"));
        backend.script("POST", "/dev/sivlanID/getAppsByPersonAndOrganization",
                       Answer::json(500, R"({"message":"boom"})"));
        log.log().clear();
        const auto refused = await(api.getMyApplications("org-without-cache"));
        ASSERT_TRUE(refused.failure.has_value());
        EXPECT_TRUE(hasLine("Error:" + messageInLine(*refused.failure)));
    });
}

TEST_F(CatalogueOperationsTest, InstallationAnswersYesOrNoAndBasicConfigurationItsText) {
    run([&] {
        signIn();
        const auto installed = await(api.installApplication("app-servicios"));
        // An optional without a value does not equal true, so this checks both that the stream
        // answered and that the answer was yes.
        EXPECT_EQ(installed.value, true) << installed.failureMessage();
        ASSERT_EQ(publishedOn("INSTALL_APPLICATION").size(), 1u);
        // The installation names the user and the application; the organization stays empty.
        EXPECT_EQ(publishedOn("INSTALL_APPLICATION")[0].parameters(),
                  catalogueParameters(kUserName, "", "app-servicios"));
        EXPECT_TRUE(hasLine("--sivlanid==" + inLine(std::string(kUserName))));

        // A 500 from the role route turns into the value false, not into a failure. An absent
        // value would not equal false either, so the stream must really have answered.
        backend.script("POST", "/dev/sivlanID/appSystemRole", Answer::json(500, "{}"));
        log.log().clear();
        const auto refused = await(api.installApplication("app-servicios"));
        EXPECT_EQ(refused.value, false) << refused.failureMessage();
        EXPECT_TRUE(hasLine("ZuriRuvuvuziVuvazuza:::installApplication"));

        // Starts the count afresh, so that the two calls below account for exactly two requests.
        forgetPublished();
        const auto basic = await(api.getBasicConfigurationMA("app-recargas"));
        ASSERT_TRUE(basic.value && *basic.value) << basic.failureMessage();
        EXPECT_NE((*basic.value)->find("Recargas de tiempo aire"), std::string::npos);
        const auto missing = await(api.getBasicConfigurationMA("no-such-app"));
        // For an unknown application the stream still answers: the outer value is present and the
        // inner text is absent. A failure would leave the outer one empty and stop here.
        ASSERT_TRUE(missing.value.has_value()) << missing.failureMessage();
        EXPECT_EQ(*missing.value, std::nullopt);
        const auto requests = publishedOn("GET_BASIC_CONFIGURATION");
        ASSERT_EQ(requests.size(), 2u);
        // Both requests carry the same fixed id, so it cannot tell them apart; the order of
        // publishing does, and requests[1] is the one for "no-such-app".
        for (const auto& r : requests) EXPECT_EQ(r.id(), "11111");
        // The user field is empty although a user is signed in, because the basic configuration is
        // asked for by application alone.
        EXPECT_EQ(requests[1].parameters(), catalogueParameters("", "", "no-such-app"));
    });
}

}  // namespace
}  // namespace tarvo::facade::testing
