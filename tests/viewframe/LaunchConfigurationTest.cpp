/*
 * Pins down how a launch configuration is read from JSON, compared, hashed, printed and written.
 * The tests parse through two helpers: one hands back the record, the other turns a thrown Failure
 * into its message, so that a refusal can be compared as plain text. Expected hashes and text
 * forms are built by hand in field order, so reordering or adding a field of ConfigurationImpl
 * shows up here.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "viewframe/adapter/ConfigurationRecord.hpp"

namespace tarvo::viewframe {
namespace {

using record::Mode;

ConfigurationImpl read(std::string_view json) {
    return record::read<ConfigurationImpl>(json, Mode::Lenient);
}

// Only a Failure is turned into text; another kind of exception escapes and fails the test that
// called. A read that succeeds is reported by the fixed words "no failure", which callers compare
// against.
std::string readLaunchFailure(std::string_view json, Mode mode = Mode::Lenient) {
    try {
        record::read<ConfigurationImpl>(json, mode);
    } catch (const foundation::Failure& failure) {
        return failure.messageOrNull();
    }
    return "no failure";
}

TEST(FrameConfiguration, AnEmptyObjectGivesFreshDefaultsAndNoNulls) {
    const auto c = read("{}");
    for (const std::string* text : {&c.tokenSession, &c.idOpen, &c.url, &c.icon, &c.iconMime,
                                    &c.message, &c.dataPayment}) {
        EXPECT_EQ(*text, "");
    }
    // An assertion that stops the test, because the next line dereferences the top bar.
    ASSERT_TRUE(c.topBar);
    // The joined text is empty only when all three parts are, so one comparison covers them.
    EXPECT_EQ(c.topBar->backgroundColor + c.topBar->textStyle + c.topBar->titleText, "");
    EXPECT_EQ(c.tabBar.toString(),
              "TabBarImpl(color=, selectedColor=, backgroundColor=, boderStyle=, position=, tabs=[])");
    EXPECT_EQ(c.profileInformation, ProfileInformationImpl{});
    EXPECT_TRUE(c.resourceAccess.empty() && c.functionalAccess.empty() &&
                c.exposedFunctionalities.empty() && c.applicationRelated.empty());
    // Every record read gets its own top bar.
    EXPECT_NE(read("{}").topBar, c.topBar);
}

TEST(FrameConfiguration, ReadsTheKeysItDeclaresAndSkipsTheCatalogueOnes) {
    const auto c = read(R"({
        "url": "first", "idApp": "a1", "hash": "h", "dataPayment": "{\"amount\":10}",
        "topBar": {"backgroundColor": "RGBA(0.0, 0.0, 0.0, 1.0)/#000000", "titleText": "T"},
        "tabBar": {"borderStyle": "solid", "tabs": [{"pagePath": "p", "text": "t"}]},
        "resourceAccess": [{"resource": "r"}], "url": "second", "icon": 12, "message": true
    })");
    EXPECT_EQ(c.url, "second");  // a repeated key keeps its last value
    EXPECT_EQ(c.icon, "12");     // bare literals read as their text
    EXPECT_EQ(c.message, "true");
    // The payload is a string that happens to hold JSON: its escapes are undone once and the
    // content stays text, not a nested record.
    EXPECT_EQ(c.dataPayment, R"({"amount":10})");
    EXPECT_EQ(c.topBar->backgroundColor, "RGBA(0.0, 0.0, 0.0, 1.0)/#000000");
    EXPECT_EQ(c.topBar->titleText, "T");
    // The input spells the key "borderStyle", so "solid" is skipped like any other undeclared key
    // and the field keeps its empty default.
    EXPECT_EQ(c.tabBar.boderStyle, "");  // only "boderStyle" is the field
    EXPECT_EQ(record::text(c.tabBar.tabs), "[{pagePath=p, text=t}]");
    // Only "resource" was given; the other two fields show their defaults, an empty text and
    // false.
    EXPECT_EQ(record::text(c.resourceAccess), "[ResourcesImpl(resource=r, data=, requiredLoad=false)]");
    // The undeclared "idApp" that the lenient read above skipped is enough to make a strict read
    // fail.
    EXPECT_NE(readLaunchFailure(R"({"idApp":"a1"})", Mode::Strict), "no failure");
}

TEST(FrameConfiguration, NullOrMisshapenValuesFailTheRead) {
    // A key that is absent gives a default, but one present with null does not: {} reads well
    // while {"url":null} fails. The other cases put a text, list or object where another shape is
    // expected, and the last two are not an object at the top level.
    for (const char* json : {R"({"topBar":null})", R"({"topBar":"x"})", R"({"url":null})",
                             R"({"tabBar":null})", R"({"profileInformation":[]})",
                             R"({"resourceAccess":{}})", R"({"functionalAccess":[1,{}]})",
                             "[]", "not json"}) {
        EXPECT_NE(readLaunchFailure(json), "no failure") << json;
    }
}

TEST(FrameConfiguration, ValueSemanticsFollowTheFourteenFieldsInOrder) {
    const auto a = read(R"({"url":"u","topBar":{}})");
    // The top bar compares by identity: two reads differ, a copy that keeps it is equal.
    EXPECT_NE(a, read(R"({"url":"u","topBar":{}})"));
    // The arguments follow the field order that the hash and the text form below use. Passing
    // a.topBar itself keeps the identity that equality depends on.
    const ConfigurationImpl copy(a.tokenSession, a.idOpen, a.topBar, a.tabBar,
                                 a.profileInformation, a.resourceAccess, a.functionalAccess,
                                 a.exposedFunctionalities, a.applicationRelated, a.url, a.icon,
                                 a.iconMime, a.message, a.dataPayment);
    EXPECT_EQ(copy, a);
    EXPECT_EQ(copy.hashCode(), a.hashCode());

    // The hash starts from the first field's own hash, not from a constant such as 1 or 17.
    std::uint32_t h = static_cast<std::uint32_t>(record::hash(a.tokenSession));
    // Folding is done unsigned so that it wraps at 32 bits, where signed overflow would be
    // undefined. With h = 5 and next = 7 it gives 31 * 5 + 7 = 162. The order of the calls below
    // matters, since each step multiplies what came before.
    auto fold = [&h](std::int32_t next) { h = 31u * h + static_cast<std::uint32_t>(next); };
    fold(record::hash(a.idOpen));
    fold(a.topBar->hashCode());
    fold(record::hash(a.tabBar));
    fold(record::hash(a.profileInformation));
    fold(record::hash(a.resourceAccess));
    fold(record::hash(a.functionalAccess));
    fold(record::hash(a.exposedFunctionalities));
    fold(record::hash(a.applicationRelated));
    for (const std::string* text : {&a.url, &a.icon, &a.iconMime, &a.message, &a.dataPayment}) {
        fold(record::hash(*text));
    }
    EXPECT_EQ(static_cast<std::uint32_t>(a.hashCode()), h);

    EXPECT_EQ(a.toString(),
              "ConfigurationImpl(tokenSession=, idOpen=, topBar=" + a.topBar->toString() +
                  ", tabBar=TabBarImpl(color=, selectedColor=, backgroundColor=, boderStyle=, "
                  "position=, tabs=[]), profileInformation=ProfileInformationImpl("
                  "requiredApproval=false, profileInformation=[]), resourceAccess=[], "
                  "functionalAccess=[], exposedFunctionalities=[], applicationRelated=[], url=u, "
                  "icon=, iconMime=, message=, dataPayment=)");
}

TEST(FrameConfiguration, WritingGivesTextFormsThatDoNotReadBack) {
    const auto c = read(R"({"url":"u"})");
    const std::string written = record::write(c);
    EXPECT_EQ(written,
              R"j({"tokenSession":"","idOpen":"","topBar":")j" + c.topBar->toString() +
                  R"j(","tabBar":"TabBarImpl(color=, selectedColor=, backgroundColor=, boderStyle=, position=, tabs=[])",)j"
                  R"j("profileInformation":"ProfileInformationImpl(requiredApproval=false, profileInformation=[])",)j"
                  R"j("resourceAccess":"[]","functionalAccess":"[]","exposedFunctionalities":"[]",)j"
                  R"j("applicationRelated":"[]","url":"u","icon":"","iconMime":"","message":"","dataPayment":""})j");
    // The written top bar is a text, and a text in that place is one of the shapes the reader
    // refuses.
    EXPECT_NE(readLaunchFailure(written), "no failure");
}

}  // namespace
}  // namespace tarvo::viewframe
