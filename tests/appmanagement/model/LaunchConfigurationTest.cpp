/*
 * Checks how a launch configuration and the records nested in it are read from JSON, written back
 * and compared. Reading expects real objects and lists for the nested values, while writing a
 * configuration puts them out as quoted text forms, so the two directions are tested apart and the
 * written text is not a valid input. The top bar is held by pointer and compares by identity,
 * which decides whether two configurations can be equal. Error messages are compared in full,
 * offsets included.
 */
#include <gtest/gtest.h>

#include "Failures.hpp"
#include "appmanagement/model/adapter/ConfigurationImpl.hpp"
#include "appmanagement/model/adapter/DataConfiguration.hpp"
#include "appmanagement/model/adapter/DataConfigurationBase64Impl.hpp"

namespace tarvo::appmanagement {
namespace {

using record::Mode;
using testing::readFailure;

// Used where both modes are run over the same input, either with one shared result or, in the
// table of Boolean values, with one expectation per mode.
constexpr Mode kLaunchModes[] = {Mode::Strict, Mode::Lenient};

// What the catalogue service writes by hand for a launch configuration.
constexpr const char* kServiceText = R"({
  "tokenSession": "tok", "message": "", "url": "https://app", "icon": "aWNvbg==",
  "iconMime": "data:image/png;base64", "idApp": "a1",
  "topBar": {"backgroundColor": "#fff", "textStyle": "#000", "titleText": "T"},
  "tabBar": {"color": "c", "boderStyle": "b", "tabs": [{"pagePath": "p", "text": "t", "icon": "i", "selectedIcon": "s"}]},
  "profileInformation": {"requiredApproval": "true", "profileInformation": ["name", "email"]},
  "resourceAccess": [{"resource": "getBalance", "data": "", "requiredLoad": "true"}],
  "functionalAccess": ["pay"],
  "exposedFunctionalities": [{"id": "f", "description": "d", "parameters": {"b": "1", "a": 2}}],
  "applicationRelated": ["a2", "a3"]
})";

// The text leaves out idOpen and hash, which stay empty, and gives its Boolean values as the
// quoted word true. The parameters keep the order of the text, b before a, and the number 2
// becomes the text 2.
TEST(ConfigurationImpl, ReadsTheServiceTextLeniently) {
    const auto c = record::read<ConfigurationImpl>(kServiceText, Mode::Lenient);
    EXPECT_EQ(c.tokenSession, "tok");
    EXPECT_EQ(c.idOpen, "");
    EXPECT_EQ(c.hash, "");
    // An ASSERT, because the next line goes through the pointer and a null top bar has to end the
    // test there.
    ASSERT_TRUE(c.topBar);
    EXPECT_EQ(c.topBar->titleText, "T");
    EXPECT_EQ(c.tabBar.boderStyle, "b");
    EXPECT_EQ(record::text(c.tabBar.tabs), "[{pagePath=p, text=t, icon=i, selectedIcon=s}]");
    EXPECT_TRUE(c.profileInformation.requiredApproval);
    EXPECT_EQ(c.profileInformation.profileInformation,
              (std::vector<std::string>{"name", "email"}));
    EXPECT_TRUE(c.resourceAccess.at(0).requiredLoad);
    EXPECT_EQ(c.functionalAccess, std::vector<std::string>{"pay"});
    EXPECT_EQ(record::text(c.exposedFunctionalities.at(0).parameters), "{b=1, a=2}");
    EXPECT_EQ(c.applicationRelated, (std::vector<std::string>{"a2", "a3"}));
    // Each read makes its own top bar, which compares by identity.
    EXPECT_NE(c, record::read<ConfigurationImpl>(kServiceText, Mode::Lenient));
}

TEST(ConfigurationImpl, TopBarIsRequiredButMayBeNull) {
    // A missing topBar and a null one are different things: null is a valid value that leaves the
    // pointer empty, while leaving the key out fails in both modes.
    for (Mode mode : kLaunchModes) {
        const auto empty = record::read<ConfigurationImpl>(R"({"topBar":null})", mode);
        EXPECT_EQ(empty, ConfigurationImpl{});
        EXPECT_EQ(empty, ConfigurationImpl(nullptr));
        // Two reads are equal here because neither has a top bar. With a bar in each they would
        // differ, as each read makes its own.
        EXPECT_EQ(empty, record::read<ConfigurationImpl>(R"({"topBar":null})", mode));
        EXPECT_EQ(readFailure<ConfigurationImpl>("{}", mode),
                  "Field 'topBar' is required, but it was missing");
        // An empty object does create a bar, with its three texts empty. Joining them checks all
        // three at once.
        const auto bar = record::read<ConfigurationImpl>(R"({"topBar":{}})", mode);
        ASSERT_TRUE(bar.topBar);
        EXPECT_EQ(bar.topBar->backgroundColor + bar.topBar->textStyle + bar.topBar->titleText, "");
        // tabBar has to be an object, so a string in its place fails at its opening quote, offset
        // 24. That is also why the quoted form written for tabBar cannot be read back.
        EXPECT_EQ(readFailure<ConfigurationImpl>(R"({"topBar":null,"tabBar":"x"})", mode),
                  "Invalid JSON at 24: Expected '{, kind: CLASS'");
    }
}

TEST(ConfigurationImpl, WritesNestedValuesAsTheirTextForms) {
    // The raw strings with the delimiter j hold a closing bracket followed by a quote, which would
    // end a plain raw string too early.
    EXPECT_EQ(record::write(ConfigurationImpl{}),
              R"({"tokenSession":"","idOpen":"","topBar":null,)"
              R"j("tabBar":"TabBarImpl(color=, selectedColor=, backgroundColor=, boderStyle=, position=, tabs=[])",)j"
              R"j("profileInformation":"ProfileInformationImpl(requiredApproval=false, profileInformation=[])",)j"
              R"("resourceAccess":"[]","functionalAccess":"[]","exposedFunctionalities":"[]",)"
              R"("applicationRelated":"[]","url":"","icon":"","iconMime":"","message":"","idApp":"","hash":""})");
    ConfigurationImpl c(std::make_shared<TopBarImpl>());
    c.functionalAccess = {"a", "b"};
    const std::string json = record::write(c);
    // The bar's text differs from one instance to the next, so the expected text has to come from
    // the same bar that was written.
    EXPECT_NE(json.find(R"("topBar":")" + c.topBar->toString() + "\""), std::string::npos);
    EXPECT_NE(json.find(R"("functionalAccess":"[a, b]")"), std::string::npos);
    EXPECT_TRUE(c.toString().starts_with("ConfigurationImpl(tokenSession=, idOpen=, topBar=" +
                                         c.topBar->toString() + ", tabBar=TabBarImpl("));
}

// The two bars follow different rules: TabBarImpl compares by value and has a matching hash, while
// TopBarImpl equals nothing but itself and even its text differs between two reads.
TEST(Bars, DefaultsKeysAndIdentity) {
    for (Mode mode : kLaunchModes) {
        EXPECT_EQ(record::read<TabBarImpl>("{}", mode), TabBarImpl{});
    }
    EXPECT_EQ(record::write(TabBarImpl{}),
              R"({"color":"","selectedColor":"","backgroundColor":"","boderStyle":"","position":"","tabs":[]})");
    EXPECT_EQ(record::write(TopBarImpl{}), R"({"backgroundColor":"","textStyle":"","titleText":""})");
    // The JSON key is boderStyle, spelled like the field. The spelling borderStyle is an unknown
    // key, dropped in lenient mode and refused in strict mode, so renaming the key would change
    // what is read.
    EXPECT_EQ(record::read<TabBarImpl>(R"({"borderStyle":"x"})", Mode::Lenient).boderStyle, "");
    EXPECT_EQ(readFailure<TabBarImpl>(R"({"borderStyle":"x"})", Mode::Strict),
              "Invalid JSON at 18: Encountered an unknown key borderStyle");
    // The entries of a tab are free keys with text values: the number under k further down is
    // accepted even in strict mode, but null is not.
    EXPECT_EQ(readFailure<TabBarImpl>(R"({"tabs":[{"a":null}]})", Mode::Lenient),
              "Invalid JSON at 14: Expected string or non-null literal");
    EXPECT_EQ(readFailure<TabBarImpl>(R"({"tabs":{}})", Mode::Lenient),
              "Invalid JSON at 8: Expected '[, kind: LIST'");

    const auto a = record::read<TabBarImpl>(R"({"tabs":[{"k":1}]})", Mode::Strict);
    const auto b = record::read<TabBarImpl>(R"({"tabs":[{"k":1}]})", Mode::Strict);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.hashCode(), b.hashCode());
    const auto t1 = record::read<TopBarImpl>("{}", Mode::Strict);
    const auto t2 = record::read<TopBarImpl>("{}", Mode::Strict);
    EXPECT_NE(t1, t2);
    EXPECT_NE(t1.toString(), t2.toString());
}

TEST(NestedRecords, BooleanFieldSerializersAndMaps) {
    // The strict column holds either the value read or the failure message. The modes part on a
    // value that is not a Boolean: lenient mode takes it as false, strict mode reports it. null
    // fails in both, at offset 16, right after the colon.
    const struct {
        const char* value;
        const char* lenient;  // requiredLoad read leniently
        const char* strict;   // requiredLoad read strictly, or the failure
    } cases[] = {
        {"true", "true", "true"},
        {"\"true\"", "true", "true"},
        {"\"TRUE\"", "true", "true"},
        {"\"yes\"", "false", "yes does not represent a Boolean"},
        {"1", "false", "1 does not represent a Boolean"},
        {"null", "Invalid JSON at 16: Expected string or non-null literal",
         "Invalid JSON at 16: Expected string or non-null literal"},
    };
    for (const auto& c : cases) {
        const std::string json = std::string(R"({"requiredLoad":)") + c.value + "}";
        for (Mode mode : kLaunchModes) {
            const std::string expected = mode == Mode::Strict ? c.strict : c.lenient;
            // The text is read once to see whether it fails and, if not, a second time for its
            // value. The expected column is then compared with whichever of the two came out.
            const std::string failure = readFailure<ResourcesImpl>(json, mode);
            if (failure == "no failure") {
                EXPECT_EQ(record::read<ResourcesImpl>(json, mode).requiredLoad ? "true" : "false",
                          expected)
                    << json;
            } else {
                EXPECT_EQ(failure, expected) << json;
            }
        }
    }

    ResourcesImpl resource;
    resource.resource = "r";
    // The Boolean is written as a quoted word, not as a JSON literal, and the lenient read below
    // turns it back into the same value.
    EXPECT_EQ(record::write(resource), R"({"resource":"r","data":"","requiredLoad":"false"})");
    EXPECT_EQ(record::read<ResourcesImpl>(record::write(resource), Mode::Lenient), resource);
    resource.requiredLoad = true;
    EXPECT_EQ(resource.toString(), "ResourcesImpl(resource=r, data=, requiredLoad=true)");
    ResourcesImpl other = resource;
    other.requiredLoad = false;
    EXPECT_NE(other, resource);
    EXPECT_NE(other.hashCode(), resource.hashCode());

    ProfileInformationImpl profile;
    profile.profileInformation = {"a", "b"};
    const std::string json = record::write(profile);
    EXPECT_EQ(json, R"({"requiredApproval":"false","profileInformation":"[a, b]"})");
    // The list was written as the text [a, b] in quotes, and reading wants a real list, so a
    // written profile cannot be read back. The offset 49 is where that quoted value starts.
    EXPECT_EQ(readFailure<ProfileInformationImpl>(json, Mode::Lenient),
              "Invalid JSON at 49: Expected '[, kind: LIST'");

    // A repeated key keeps its first place but takes the last value: a is 1, then b is 5, then a
    // becomes 3, which gives {a=3, b=5}.
    const auto f1 = record::read<ExposedFunctionalitiesImpl>(
        R"({"parameters":{"a":"1","b":5,"a":"3"}})", Mode::Strict);
    EXPECT_EQ(record::text(f1.parameters), "{a=3, b=5}");
    const auto f2 = record::read<ExposedFunctionalitiesImpl>(R"({"parameters":{"b":"5","a":"3"}})",
                                                             Mode::Strict);
    // The same entries in another order still give equal records, so the hash must not depend on
    // the order either.
    EXPECT_EQ(f1, f2);
    EXPECT_EQ(f1.hashCode(), f2.hashCode());
    EXPECT_EQ(readFailure<ExposedFunctionalitiesImpl>(R"({"parameters":{"a":{}}})", Mode::Lenient),
              "Invalid JSON at 19: Expected string or non-null literal");
}

TEST(Envelopes, DataConfigurationAndMicroFrontConfiguration) {
    const auto onlyId = record::read<DataConfiguration>(R"({"id":"x","status":1})", Mode::Lenient);
    // A missing data is fine and gives a default configuration, so the topBar rule does not apply.
    // Once data is present, even as {}, its own required key counts.
    EXPECT_EQ(onlyId, DataConfiguration("x"));
    EXPECT_EQ(readFailure<DataConfiguration>(R"({"data":{"topBar":null},"hash":"h"})",
                                             Mode::Lenient),
              "Field 'id' is required, but it was missing");
    EXPECT_EQ(readFailure<DataConfiguration>(R"({"id":"x","data":{}})", Mode::Lenient),
              "Field 'topBar' is required, but it was missing");
    // The envelope and the configuration inside it each have a hash, and neither value is carried
    // over to the other.
    const auto envelope = record::read<DataConfiguration>(
        R"({"id":"x","hash":"h","data":{"topBar":null,"hash":"g"}})", Mode::Lenient);
    EXPECT_EQ(envelope.hash, "h");
    EXPECT_EQ(envelope.data.hash, "g");

    // An empty id counts as present; the key just has to be there. In lenient mode a bare number
    // is taken as its text, so 7 becomes "7".
    EXPECT_EQ(record::read<DataConfigurationBase64Impl>(R"({"id":""})", Mode::Lenient),
              DataConfigurationBase64Impl(""));
    EXPECT_EQ(record::read<DataConfigurationBase64Impl>(R"({"id":7})", Mode::Lenient).id, "7");
    EXPECT_EQ(readFailure<DataConfigurationBase64Impl>(R"({"hash":"h"})", Mode::Lenient),
              "Field 'id' is required, but it was missing");
}

}  // namespace
}  // namespace tarvo::appmanagement
