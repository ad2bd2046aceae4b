/*
 * Checks how the catalogue, record, request and answer types turn into JSON and back, what their
 * text, equality and hash cover, and how an application list shares its text. The record cases
 * compare whole written texts and then read in strict or lenient mode, with readFailure turning a
 * refused read into its message, so key spelling, key order and error offsets are all fixed here.
 * The list cases count calls to a writer and compare addresses, because equal contents would not
 * prove that a text is shared.
 */
#include <gtest/gtest.h>

#include "Failures.hpp"
#include "appmanagement/model/adapter/AppImpl.hpp"
#include "appmanagement/model/adapter/RecordMAImpl.hpp"
#include "appmanagement/model/adapter/RequestApplication.hpp"
#include "appmanagement/model/adapter/RequestBus.hpp"
#include "appmanagement/model/adapter/ResponseInstallImpl.hpp"
#include "appmanagement/model/adapter/ResponseUserInfo.hpp"
#include "appmanagement/model/adapter/State.hpp"
#include "appmanagement/model/adapter/UserImpl.hpp"
#include "appmanagement/model/core/domain/ApplicationList.hpp"
#include "foundation/text/LineText.hpp"
#include "appmanagement/model/core/domain/ResponseBoolean.hpp"
#include "bus/core/domain/ResponseMessage.hpp"

namespace tarvo::appmanagement {
namespace {

using record::Mode;
using testing::readFailure;

// For rules that hold in both modes, such as a missing required key. Where the modes differ, as on
// unknown keys, the tests name the mode they read with.
constexpr Mode kModes[] = {Mode::Strict, Mode::Lenient};

// The comparison covers the whole text, so it pins the order of the keys and the fact that empty
// values are written too. Reading needs none of the keys: {} gives the same value as a default
// RequestBus.
TEST(RequestBus, WritesAllElevenKeysAndReadsAnySubset) {
    RequestBus request;
    request.idState = "tokenActual";
    // The state is JSON itself but travels as a string, so its quotes come out escaped. The strict
    // read below has to give back the same characters.
    request.state = "{\"a\":1}";
    const std::string json = record::write(request);
    EXPECT_EQ(json,
              R"({"userId":"","physicalId":"","organizationId":"","idApp":"","functionalAccess":"",)"
              R"("idResources":"","idExposedFunctionalities":"","idOpen":"","idRelatedApp":"",)"
              R"("idState":"tokenActual","state":"{\"a\":1}"})");
    EXPECT_EQ(record::read<RequestBus>(json, Mode::Strict), request);
    EXPECT_EQ(record::read<RequestBus>("{}", Mode::Lenient), RequestBus{});

    // Lenient mode skips the unknown key extra together with its array, and keys that are absent
    // stay empty.
    const auto open =
        record::read<RequestBus>(R"({"idApp":"a1","idOpen":"o1","extra":[1]})", Mode::Lenient);
    EXPECT_EQ(open.idApp, "a1");
    EXPECT_EQ(open.idOpen, "o1");
    EXPECT_EQ(open.userId, "");
    // A key may be left out but may not be null, even in lenient mode. Offsets count from 0 and
    // here point at the value: the brace is 0, the quoted key takes 1 to 7, the colon is 8 and
    // null starts at 9.
    EXPECT_EQ(readFailure<RequestBus>(R"({"idApp":null})", Mode::Lenient),
              "Invalid JSON at 9: Expected string or non-null literal");
    EXPECT_EQ(open.toString(),
              "RequestBus(userId=, physicalId=, organizationId=, idApp=a1, functionalAccess=, "
              "idResources=, idExposedFunctionalities=, idOpen=o1, idRelatedApp=, idState=, "
              "state=)");
}

TEST(State, BothKeysRequiredAndDataTravelsEscaped) {
    const State state("id1", R"({"k":"v"})");
    EXPECT_EQ(record::write(state), R"({"id":"id1","data":"{\"k\":\"v\"}"})");
    // Escaping on write and unescaping on read cancel out. toString puts the data in unescaped, so
    // its result is not JSON.
    EXPECT_EQ(record::read<State>(record::write(state), Mode::Strict).data, R"({"k":"v"})");
    EXPECT_EQ(state.toString(), R"(State(id=id1, data={"k":"v"}))");
    for (Mode mode : kModes) {
        EXPECT_EQ(readFailure<State>(R"({"id":"a"})", mode),
                  "Field 'data' is required, but it was missing");
        EXPECT_EQ(readFailure<State>(R"({"data":"a"})", mode),
                  "Field 'id' is required, but it was missing");
        // With both keys absent the failure names id, the first of the two in written order.
        EXPECT_EQ(readFailure<State>("{}", mode), "Field 'id' is required, but it was missing");
    }
    // The offset of an unknown key lies behind its value: the quoted x starts at 20 and the 1 is
    // at 24, but the message says 25, the closing brace. The empty data counts as present, so no
    // missing key is reported.
    EXPECT_EQ(readFailure<State>(R"({"id":"a","data":"","x":1})", Mode::Strict),
              "Invalid JSON at 25: Encountered an unknown key x");
}

TEST(ResponseBoolean, IsAPlainObject) {
    // Equal arguments do not make equal objects, since the comparison goes by identity: a equals
    // itself but not b.
    ResponseBoolean a(true, "");
    ResponseBoolean b(true, "");
    EXPECT_NE(a, b);
    EXPECT_EQ(a, a);
    // The second constructor argument does not fill data, so b.data is still unset when it is
    // checked, and setting it on a leaves b alone.
    a.data = "d";
    EXPECT_FALSE(b.data);
    EXPECT_TRUE(a.toString().starts_with(
        "com.orvalis.microapps.appmanagement.core.domain.ResponseBoolean@"));
}

// The field type takes part in equality and in toString but is neither written to JSON nor read
// from it. Just idApp is required; the rest fall back to empty strings and zeros.
TEST(RecordMAImpl, TypeIsStoredOnlyAndNumbersMayBeQuoted) {
    const auto onlyApp = record::read<RecordMAImpl>(R"({"idApp":"a"})", Mode::Lenient);
    EXPECT_EQ(onlyApp, RecordMAImpl("a"));
    EXPECT_EQ(onlyApp.toString(),
              "RecordMAImpl(idApp=a, userId=, id=, data=, type=, date=0, limit=0)");
    for (Mode mode : kModes) {
        EXPECT_EQ(readFailure<RecordMAImpl>(R"({"userId":"u"})", mode),
                  "Field 'idApp' is required, but it was missing");
    }
    // To the reader, type is an unknown key: lenient mode drops the value and leaves the field
    // empty, while strict mode refuses the text.
    EXPECT_EQ(record::read<RecordMAImpl>(R"({"idApp":"a","type":"1"})", Mode::Lenient).type, "");
    EXPECT_EQ(readFailure<RecordMAImpl>(R"({"idApp":"a","type":"1"})", Mode::Strict),
              "Invalid JSON at 23: Encountered an unknown key type");

    RecordMAImpl favourite("a");
    favourite.userId = "u";
    favourite.id = "i";
    favourite.data = "d";
    favourite.type = "1";
    // Too large for a 32-bit integer, so the date needs a 64-bit type through both writing and
    // reading.
    favourite.date = 1700000000000;
    const std::string json = record::write(std::vector<RecordMAImpl>{favourite});
    EXPECT_EQ(json, R"([{"idApp":"a","userId":"u","id":"i","data":"d","date":1700000000000,"limit":0}])");
    const auto back = record::read<std::vector<RecordMAImpl>>(json, Mode::Strict);
    // The record that comes back differs from the one written because type was lost on the way.
    // Code that needs the type after a round trip has to set it again.
    EXPECT_NE(back.at(0), favourite);
    EXPECT_EQ(back.at(0).type, "");

    // A whole number in quotes is accepted as a number. A fraction or a word fails even in lenient
    // mode, with a failure that has no message, which readFailure returns as "null".
    EXPECT_EQ(record::read<RecordMAImpl>(R"({"idApp":"a","date":"1000"})", Mode::Lenient).date,
              1000);
    EXPECT_EQ(readFailure<RecordMAImpl>(R"({"idApp":"a","date":1.5})", Mode::Lenient), "null");
    EXPECT_EQ(readFailure<RecordMAImpl>(R"({"idApp":"a","date":"soon"})", Mode::Lenient), "null");

    // Starting from a copy and changing one field at a time shows that this field alone makes the
    // records unequal.
    RecordMAImpl recent = favourite;
    recent.type = "2";
    EXPECT_NE(recent, favourite);
    recent = favourite;
    recent.limit = 3;
    EXPECT_NE(recent, favourite);
}

TEST(AppImpl, SixKeysInJsonAndFifteenStoredOnlyFields) {
    // The strict read passes with id and name alone, so the other four keys are optional. An
    // absent installed means true, while embedded starts as false.
    const auto read = record::read<AppImpl>(R"({"id":"a","name":"n"})", Mode::Strict);
    EXPECT_EQ(read, AppImpl("a", "n"));
    EXPECT_TRUE(read.installed);
    EXPECT_FALSE(read.embedded);
    EXPECT_EQ(read.toString(),
              "AppImpl(id=a, physicalId=, name=n, logo=, url=, status=, embedded=false, "
              "installed=true, topBar=, tabBar=, exposedFunctionalities=, profileInformation=, "
              "resourceAccess=, applicationRelated=, functionalAccess=, idOpen=, icon=, "
              "iconMime=, category=, hash=, data=)");

    for (Mode mode : kModes) {
        EXPECT_EQ(readFailure<AppImpl>(R"({"id":"a"})", mode),
                  "Field 'name' is required, but it was missing");
        EXPECT_EQ(readFailure<AppImpl>(R"({"logo":"l"})", mode),
                  "Field 'id' is required, but it was missing");
    }
    // Here status and hash are skipped like unknown keys although the type has fields of those
    // names. installed is a real key, so its false replaces the default true.
    const auto lenient = record::read<AppImpl>(
        R"({"id":"a","name":"n","status":"open","hash":"h","installed":false})", Mode::Lenient);
    EXPECT_EQ(lenient.status, "");
    EXPECT_EQ(lenient.hash, "");
    EXPECT_FALSE(lenient.installed);

    // Values in the stored-only fields leave the written text unchanged, but equality still sees
    // them. Two applications can therefore write the same JSON and be unequal.
    AppImpl app = lenient;
    app.status = "open";
    app.idOpen = "o";
    app.topBar = "{}";
    app.data = "ZGF0YQ==";
    EXPECT_EQ(record::write(app),
              R"({"id":"a","name":"n","logo":"","url":"","installed":false,"category":""})");
    EXPECT_NE(app, lenient);
    AppImpl other = app;
    other.idOpen = "p";
    EXPECT_NE(other, app);
}

TEST(AppImpl, HashIsTheDocumentedFoldOverAllFields) {
    // Stored as a change marker across runs: it must not depend on anything but the values.
    AppImpl app("a", "n");
    // The hash of id is the starting value; the other fields are then folded in one by one, in the
    // order toString prints them.
    std::int32_t h = record::hash(app.id);
    const auto fold = [&](std::int32_t next) {
        // Each step is h = 31 * h + next, so h = 2 and next = 5 give 67. The sum is done unsigned
        // because it may pass 32 bits: unsigned arithmetic wraps, while signed overflow would be
        // undefined behaviour.
        h = static_cast<std::int32_t>(31u * static_cast<std::uint32_t>(h) +
                                      static_cast<std::uint32_t>(next));
    };
    // Empty fields are folded too. Each step multiplies what came before by 31, so leaving a field
    // out would shift the weight of all earlier ones.
    const std::string empty;
    fold(record::hash(empty));  // physicalId
    fold(record::hash(app.name));
    fold(record::hash(empty));  // logo
    fold(record::hash(empty));  // url
    fold(record::hash(empty));  // status
    fold(0);                    // embedded
    fold(1);                    // installed
    // The thirteen fields from topBar to data, all empty here. With id and the seven folds above
    // they make 21, the number of fields toString prints; a further field in the hash needs a fold
    // at its own place.
    for (int i = 0; i < 13; ++i) fold(record::hash(empty));
    EXPECT_EQ(app.hashCode(), h);
}

// A list's text reaches its answers shared: a text kept by the store is never copied, and a list
// known by its records is written once.
TEST(ApplicationList, ItsTextIsWrittenOnceAndSharedWithItsAnswers) {
    const foundation::SharedText kept("[" + std::string(100, ' ') + "]");
    const auto fromKept = ApplicationList::ofText(kept, "org");
    // Compares addresses, not contents: an equal copy of the text would fail here.
    EXPECT_EQ(fromKept.json(), &*kept);
    int writes = 0;
    const auto write = [&writes](const std::vector<App>& apps) {
        ++writes;
        return foundation::SharedText(record::write(apps));
    };
    EXPECT_TRUE(fromKept.writtenJson(write).sameAs(kept));
    EXPECT_EQ(writes, 0);
    // The list already has a text, so the writer is not called, and the answer message ends up
    // holding the very same string.
    const bus::ResponseMessage answer("id", fromKept.writtenJson(write));
    EXPECT_EQ(&*answer.result(), &*kept);

    const ApplicationList records(std::vector<App>{AppImpl("a", "A")});
    // Copied before any text exists, so the copy can find the text written later through records
    // only if both share the place where it is kept. One write then serves the two of them.
    const ApplicationList handle = records;
    const foundation::SharedText first = records.writtenJson(write);
    EXPECT_EQ(*first, record::write(records.apps()));
    EXPECT_TRUE(handle.writtenJson(write).sameAs(first));
    EXPECT_EQ(writes, 1);
}

// What the lines print of a list: its count and its text as a line shows outside JSON. Lists
// made of one kept text share it, so a list answered request after request is counted and
// masked once; the records of a list in hand are written once for it.
TEST(ApplicationList, ItsPrintedCountAndTextAreWorkedOutOncePerKeptText) {
    // The records mix quotes, a comma, an equals sign, a tab, a control character and multi-byte
    // UTF-8, and 300 of them make a text longer than a line shows.
    std::vector<AppImpl> apps;
    for (int i = 0; i < 300; ++i) {
        AppImpl app("app-" + std::to_string(i), "Pagos \xc3\xa9 \"" + std::to_string(i) + "\", x=y");
        app.category = "\x01 tab\t \xe2\x82\xac";
        apps.push_back(app);
    }
    const foundation::SharedText text(record::write(apps));
    int writes = 0;
    const auto write = [&writes](const std::vector<App>& records) {
        ++writes;
        return foundation::SharedText(record::write(records));
    };
    // As a line shows the text, cut or not.
    auto expectShownAs = [](const platform::ShownValue& shown, const std::string& json) {
        // The expected value is built by LineText itself from the full JSON, so the test follows
        // its rules for masking and cutting instead of repeating them.
        foundation::text::LineText line;
        line.json(json);
        EXPECT_EQ(shown.size(), line.size());
        EXPECT_EQ(shown.kept(), line.kept());
    };

    // Holds the count and the shown forms for one kept text. Handing the same pointer to ofText is
    // what lets separate lists share them.
    const auto printed = std::make_shared<ApplicationList::Printed>();
    const auto first = ApplicationList::ofText(text, "org", printed);
    EXPECT_EQ(first.size(), apps.size());
    const platform::ShownValue& shown = first.shownJson(write);
    expectShownAs(shown, *text);
    ASSERT_GT(shown.size(), foundation::text::kMaxShownBytes);
    // The first record stands at the start of the text, well before any cut, so the missing name
    // means it was masked, while the id stays readable.
    EXPECT_EQ(shown.kept().find("Pagos"), std::string::npos);
    EXPECT_NE(shown.kept().find(R"("id":"app-0")"), std::string::npos);

    // Another list of the same kept text: neither counted nor masked again.
    const auto again = ApplicationList::ofText(text, "org", printed);
    // Checked before again.size() is called, so the count found here was not left by that call.
    EXPECT_EQ(printed->count, apps.size());
    EXPECT_EQ(again.size(), apps.size());
    // The same address means the second list returned the value already made for the first, not an
    // equal one.
    EXPECT_EQ(&again.shownJson(write), &shown);
    EXPECT_EQ(writes, 0);

    // The result line reads the records before any line counts them: the next list of that
    // text reads them neither for its count nor for their text form.
    const auto readFirst = std::make_shared<ApplicationList::Printed>();
    // A fresh holder, so nothing is counted or masked yet. shownText() comes before size() on
    // purpose, to cover the order in which the records are read first.
    const auto reader = ApplicationList::ofText(text, "org", readFirst);
    const platform::ShownValue& textForm = reader.shownText();
    EXPECT_EQ(reader.size(), apps.size());
    EXPECT_EQ(readFirst->count, apps.size());
    EXPECT_EQ(&ApplicationList::ofText(text, "org", readFirst).shownText(), &textForm);

    // A text that cannot be read counts as no records.
    EXPECT_EQ(ApplicationList::ofText("[{\"id\":]", "org").size(), 0u);
    // Records in hand: counted from themselves, written once for the line and the answer.
    const ApplicationList records(std::vector<App>(apps.begin(), apps.end()));
    EXPECT_EQ(records.size(), apps.size());
    // The first call runs the writer and writtenJson then reuses its text. The counter was still 0
    // after the lists of kept text, so it ends at 1.
    expectShownAs(records.shownJson(write), *text);
    EXPECT_EQ(*records.writtenJson(write), *text);
    EXPECT_EQ(writes, 1);
}

TEST(BackendExchange, RequestBodiesAndInstallAnswers) {
    RequestApplication body;
    body.organizationSivlan = "org";
    EXPECT_EQ(record::write(body),
              R"({"personSivlan":"","sivlanId":"","organizationSivlan":"org","appId":""})");

    // The quoted upper-case TRUE reads as true, the error of a single space is kept as it is, and
    // the unknown status and extra are skipped, nested values included.
    const auto answer = record::read<ResponseInstallImpl>(
        R"({"error":" ","isDefault":"TRUE","status":500,"extra":{"a":[]}})", Mode::Lenient);
    EXPECT_EQ(answer.error, " ");
    EXPECT_EQ(answer.description, "");
    EXPECT_TRUE(answer.isDefault);
    EXPECT_EQ(record::read<ResponseInstallImpl>("{}", Mode::Lenient), ResponseInstallImpl{});
    EXPECT_EQ(readFailure<ResponseInstallImpl>("[]", Mode::Lenient),
              "Invalid JSON at 0: Expected '{, kind: CLASS'");
}

// One answer is read in two ways: UserImpl picks out username and sub, while ResponseUserInfo
// keeps all entries in their order, with 42 and true turned into text.
TEST(BackendExchange, UserInfoAnswerReadsAsUserAndAsEntries) {
    const std::string answer = R"({"username":"ana","sub":"s-1","age":42,"verified":true,"x":"y"})";
    const auto user = record::read<UserImpl>(answer, Mode::Lenient);
    EXPECT_EQ(user, UserImpl("ana", "s-1"));
    const auto info = ResponseUserInfo::fromUserInfo(answer);
    EXPECT_EQ(record::text(info.data), "{username=ana, sub=s-1, age=42, verified=true, x=y}");
    // Two reads of the same text are unequal, so code that compares answers has to look at data
    // instead.
    EXPECT_NE(ResponseUserInfo::fromUserInfo(answer), ResponseUserInfo::fromUserInfo(answer));

    // The object under address is harmless to UserImpl, which skips unknown keys, but fromUserInfo
    // reads every value as a string and stops at its brace, offset 38.
    const std::string nested = R"({"username":"ana","sub":"s","address":{"city":"c"}})";
    EXPECT_EQ(record::read<UserImpl>(nested, Mode::Lenient).username, "ana");
    try {
        ResponseUserInfo::fromUserInfo(nested);
        // Reached when nothing is thrown; without it the test would pass silently in that case.
        ADD_FAILURE() << "an object value must fail";
    } catch (const foundation::Failure& failure) {
        EXPECT_EQ(failure.messageOrNull(),
                  "Invalid JSON at 38: Expected string or non-null literal");
    }
    // The answer is read as one object, never spliced into a larger text.
    EXPECT_THROW(ResponseUserInfo::fromUserInfo(R"({"a":"b"},"data":{"c":"d"})"),
                 foundation::Failure);
    EXPECT_THROW(ResponseUserInfo::fromUserInfo("[]"), foundation::Failure);

    EXPECT_EQ(readFailure<UserImpl>(R"({"x":1})", Mode::Lenient),
              "Field 'username' is required, but it was missing");
    EXPECT_EQ(readFailure<UserImpl>(R"({"username":"u"})", Mode::Lenient),
              "Field 'sub' is required, but it was missing");
}

}  // namespace
}  // namespace tarvo::appmanagement
