// The frame's launch configuration as a host sees it through the exported header alone: the
// companions' lenient and strict reading, writing and descriptors, and the records' copy,
// components, equality, hash and text form under the exported names.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/Failure.hpp"
#include "sdktarvo/viewframe/adapter/ConfigurationImpl.hpp"

namespace {

using tarvo::foundation::JsonReadMode;
using tarvo::foundation::SerialDescriptor;
using tarvo::foundation::SerialElement;
using tarvo::foundation::TextMap;
using namespace tarvo::viewframe;

// Every test reads and writes through this one accessor, so the records are reached only by way of
// the exported companion.
const auto& configurations() {
    return ConfigurationImplCompanion::companion().serializer();
}

// Turns a read's outcome into text: the failure's message if it throws a Failure, the fixed words
// "no failure" otherwise. Callers compare against those words, so a failed read passes whatever
// its message says. An exception of another type is not caught and fails the test.
std::string readHostFailure(const std::string& json, JsonReadMode mode) {
    try {
        configurations().read(json, mode);
    } catch (const tarvo::foundation::Failure& failure) {
        return failure.messageOrNull();
    }
    return "no failure";
}

TEST(HostConfiguration, ReadsLenientlyOrStrictlyThroughTheCompanion) {
    // The escaped dataPayment is a string holding JSON, while topBar and tabBar are real objects.
    // idApp is not among the keys the descriptor lists, and requiredLoad is text in capitals.
    const std::string text = R"({"url":"https://m/app","idApp":"a1","dataPayment":"{\"n\":1}",
        "topBar":{"backgroundColor":"RGBA(0.0, 0.0, 0.0, 1.0)/#000000","titleText":"Pagos"},
        "tabBar":{"position":"bottom","tabs":[{"pagePath":"p","text":"t"}]},
        "profileInformation":{"requiredApproval":true,"profileInformation":["email"]},
        "resourceAccess":[{"resource":"r","requiredLoad":"TRUE"}],"functionalAccess":["f"],
        "exposedFunctionalities":[{"id":"x","parameters":{"b":"5","a":"3"}}]})";
    const SDKTOVMABEConfigurationImpl c = configurations().read(text, JsonReadMode::Lenient);
    // The checks go through the exported names from here on, for the nested values too, so they
    // also hold those names to the types the reader fills.
    const SDKTOVMABEConfiguration& read = c;
    EXPECT_EQ(read.url, "https://m/app");
    // Only the outer escaping is undone: the value stays text and is not parsed into an object.
    EXPECT_EQ(read.dataPayment, R"({"n":1})");
    // The top bar is held through a pointer, unlike the tab bar and the profile, which are plain
    // members.
    const SDKTOVMABETopBar& topBar = *read.topBar;
    EXPECT_EQ(topBar.titleText, "Pagos");
    EXPECT_EQ(topBar.textStyle, "");
    const SDKTOVMABETabBar& tabBar = read.tabBar;
    EXPECT_EQ(tabBar.tabs, (std::vector<TextMap>{{{"pagePath", "p"}, {"text", "t"}}}));
    const SDKTOVMABEProfileInformation& profile = read.profileInformation;
    EXPECT_EQ(profile, ProfileInformationImpl(true, {"email"}));
    ASSERT_EQ(read.resourceAccess.size(), 1u);
    const SDKTOVMABEResources& resource = read.resourceAccess[0];
    // The text "TRUE" reads as true, and the missing data key leaves an empty string.
    EXPECT_EQ(resource, ResourcesImpl("r", "", true));
    ASSERT_EQ(read.exposedFunctionalities.size(), 1u);
    const SDKTOVMABEExposedFunctionalities& exposed = read.exposedFunctionalities[0];
    // Parameters keep the order of the input, b before a, rather than being sorted.
    EXPECT_EQ(exposed.toString(),
              "ExposedFunctionalitiesImpl(id=x, description=, parameters={b=5, a=3})");
    EXPECT_EQ(read.functionalAccess, std::vector<std::string>{"f"});

    // The catalogue's own keys fail only the strict read; null or a misshapen nested value
    // fails both.
    EXPECT_NE(readHostFailure(text, JsonReadMode::Strict), "no failure");
    // The cases are null for a nested record, text where an object belongs, null for a string, and
    // a root that is no object.
    for (const char* json : {R"({"topBar":null})", R"({"tabBar":"x"})", R"({"url":null})", "[]"}) {
        EXPECT_NE(readHostFailure(json, JsonReadMode::Lenient), "no failure") << json;
    }

    // The nested records have their own companions.
    EXPECT_EQ(TabBarImplCompanion::companion().serializer().read(R"({"borderStyle":"x"})",
                                                                 JsonReadMode::Lenient),
              TabBarImpl());
    const ResourcesImpl written("r", "d", true);
    const auto& resources = ResourcesImplCompanion::companion().serializer();
    // The flag is written as quoted text, "true", which the next read turns back into a boolean.
    EXPECT_EQ(resources.write(written), R"({"resource":"r","data":"d","requiredLoad":"true"})");
    EXPECT_EQ(resources.read(resources.write(written), JsonReadMode::Lenient), written);
}

TEST(HostConfiguration, ChangedAndWrittenBackWithItsTextForms) {
    // Strict reading still accepts missing keys: with url alone, the other fields take their
    // defaults, and topBar is a real object that can be changed through its pointer.
    SDKTOVMABEConfigurationImpl c = configurations().read(R"({"url":"u"})", JsonReadMode::Strict);
    c.topBar->titleText = "T";
    // The field is spelled boderStyle; the lenient read of borderStyle above matched nothing and
    // left a default TabBarImpl.
    c.tabBar.boderStyle = "solid";
    c.iconMime = "data:image/png;base64";
    const std::string written = configurations().write(c);
    // Nested records and lists are written as their text forms inside strings, not as JSON
    // objects. The reader refuses a string for tabBar, so this output cannot be read back. The top
    // bar's text differs per object, so it is taken from c itself.
    EXPECT_EQ(
        written,
        R"j({"tokenSession":"","idOpen":"","topBar":")j" + c.topBar->toString() +
            R"j(","tabBar":"TabBarImpl(color=, selectedColor=, backgroundColor=, boderStyle=solid, position=, tabs=[])",)j"
            R"j("profileInformation":"ProfileInformationImpl(requiredApproval=false, profileInformation=[])",)j"
            R"j("resourceAccess":"[]","functionalAccess":"[]","exposedFunctionalities":"[]",)j"
            R"j("applicationRelated":"[]","url":"u","icon":"","iconMime":"data:image/png;base64","message":"","dataPayment":""})j");
    // Searching backwards from position 0 can match only at the start, so this checks the prefix
    // and leaves out what follows the @, which varies.
    EXPECT_EQ(
        c.topBar->toString().rfind("com.orvalis.microapps.appmanagement.adapter.TopBarImpl@", 0),
        0u);
    // Through its own serializer the same top bar becomes a proper JSON object.
    EXPECT_EQ(TopBarImplCompanion::companion().serializer().write(*c.topBar),
              R"({"backgroundColor":"","textStyle":"","titleText":"T"})");

    const SerialDescriptor& descriptor = configurations().descriptor();
    EXPECT_EQ(descriptor.serialName, "com.orvalis.microapps.viewframe.adapter.ConfigurationImpl");
    std::vector<std::string> keys;
    for (const SerialElement& element : descriptor.elements) {
        keys.push_back(element.name);
        // Nested records count as "String" too, in line with the way write puts them out.
        EXPECT_TRUE(element.optional && element.kind == "String") << element.name;
    }
    EXPECT_EQ(keys,
              (std::vector<std::string>{"tokenSession", "idOpen", "topBar", "tabBar",
                                        "profileInformation", "resourceAccess", "functionalAccess",
                                        "exposedFunctionalities", "applicationRelated", "url",
                                        "icon", "iconMime", "message", "dataPayment"}));
    std::vector<std::string> children;
    for (const SerialDescriptor& child : configurations().childSerializers()) {
        children.push_back(child.serialName);
    }
    // Children line up with the keys above by position, not by name: the seventh and ninth,
    // functionalAccess and applicationRelated, both carry "profileInformation".
    EXPECT_EQ(children,
              (std::vector<std::string>{
                  "String", "String", "topBar", "tabBar", "profileInformation", "resourceAccess",
                  "profileInformation", "exposedFunctionalities", "profileInformation", "String",
                  "String", "String", "String", "String"}));
    const auto tabChildren = TabBarImplCompanion::companion().serializer().childSerializers();
    // Stops the test here on a shorter list, since the next check indexes the sixth entry.
    ASSERT_EQ(tabChildren.size(), 6u);
    EXPECT_EQ(tabChildren[5].serialName, "List");
}

TEST(HostConfiguration, CopiesCompareAndHashByTheirFields) {
    const auto a = configurations().read(R"({"url":"u","message":"m"})", JsonReadMode::Lenient);
    const auto b = configurations().read(R"({"url":"u","message":"m"})", JsonReadMode::Lenient);
    EXPECT_NE(a, b);  // each read has its own top bar
    // The components must go in by field order, or values would land in the wrong fields and the
    // copy would differ from a.
    const auto copy =
        a.copy(a.component1(), a.component2(), a.component3(), a.component4(), a.component5(),
               a.component6(), a.component7(), a.component8(), a.component9(), a.component10(),
               a.component11(), a.component12(), a.component13(), a.component14());
    EXPECT_EQ(copy, a);
    EXPECT_EQ(copy.hashCode(), a.hashCode());
    EXPECT_EQ(copy.topBar, a.topBar);  // shared, not duplicated
    // Assigning message touches this copy alone, but its topBar pointer is still shared, so a
    // change made through that would show in a and copy as well.
    auto changed = copy;
    changed.message = "other";
    EXPECT_NE(changed, a);
    EXPECT_EQ(a.toString().rfind("ConfigurationImpl(tokenSession=, idOpen=, topBar=" +
                                     a.topBar->toString() + ", tabBar=TabBarImpl(",
                                 0),
              0u);

    const TopBarImpl bar("RGBA(1.0, 1.0, 1.0, 1.0)/#ffffff");
    const TopBarImpl barCopy = bar;
    EXPECT_NE(barCopy, bar);  // a copy is a new object
    // The top bar's hash follows the object's identity, as its equality does, even when all fields
    // match.
    EXPECT_NE(barCopy.hashCode(), bar.hashCode());
    EXPECT_EQ(bar, bar);
    // Tab bars, by contrast, compare and hash by value: two separate objects built from the same
    // arguments are equal.
    EXPECT_EQ(TabBarImpl("c", "s"), TabBarImpl("c", "s"));
    EXPECT_EQ(TabBarImpl("c", "s").hashCode(), TabBarImpl("c", "s").hashCode());
    EXPECT_EQ(ResourcesImpl("r", "", true).toString(),
              "ResourcesImpl(resource=r, data=, requiredLoad=true)");
}

}  // namespace
