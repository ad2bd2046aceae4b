// Map directions: the exact address each operation opens through a recording opener, the
// names openLocation takes, values that would break the address, and the opener's outcome as
// the answer.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../LineForms.hpp"
#include "minimalviewframe/util/Location.hpp"
#include "platform/headless/CapturedLog.hpp"
#include "platform/headless/HeadlessUrlOpener.hpp"

namespace tarvo::minimalviewframe {
namespace {

using platform::headless::HeadlessUrlOpener;
using platform::headless::ScopedLogCapture;
using testing::hidden;

// A case builds a Location over a recording HeadlessUrlOpener it shares, calls an operation, then
// compares the returned bool with what the opener recorded. The first test runs a table of calls
// on the default hosts. The second gives an opener that takes no scheme and reads the log. The
// third passes its own hosts and compares addresses and log lines of the same five calls.
// Coordinates are strings, so their digits are expected unchanged: "19.4270" keeps its last zero.
const std::string kOLat = "19.4326", kOLong = "-99.1332", kDLat = "19.4270", kDLong = "-99.1677";

// One field carries both expectations, so a row cannot ask for an address and a false answer at
// once. The call takes the Location by reference because the loop builds a new one for each row.
struct Row {
    const char* what;
    std::function<bool(Location&)> call;
    // The address opened; empty: nothing opened and the answer is false.
    std::string opened;
};

TEST(LocationTest, OpensTheExactAddressOfEachTarget) {
    // In the Waze rows a negative zoom leaves the parameter out while 0 is a real value: -1 ends
    // the address after the point, 0 adds "&zoom=0". Names match by exact case, so "maps" opens
    // nothing where "MAPS" does.
    const std::vector<Row> rows = {
        {"google, no travel mode",
         [](Location& l) { return l.openLocation("GOOGLE_MAPS", kOLat, kOLong, kDLat, kDLong, {}); },
         "https://www.google.com/maps/dir/?api=1&origin=19.4326,-99.1332&destination=19.4270,-99.1677"},
        {"google, walking",
         [](Location& l) {
             return l.openLocation("GOOGLE_MAPS", kOLat, kOLong, kDLat, kDLong, "walking");
         },
         "https://www.google.com/maps/dir/?api=1&origin=19.4326,-99.1332&destination=19.4270,"
         "-99.1677&travelmode=walking"},
        {"google, empty travel mode",
         [](Location& l) {
             // An explicit empty string must give the same address as {}: the parameter is left
             // out, not written as "travelmode=" with nothing after it.
             return l.openLocationInGooleMaps(kOLat, kOLong, kDLat, kDLong, std::string());
         },
         "https://www.google.com/maps/dir/?api=1&origin=19.4326,-99.1332&destination=19.4270,"
         "-99.1677"},
        {"apple, d",
         [](Location& l) { return l.openLocation("MAPS", kOLat, kOLong, kDLat, kDLong, "d"); },
         "http://maps.apple.com/?saddr=19.4326,-99.1332&daddr=19.4270,-99.1677&dirflg=d"},
        {"apple, no travel mode",
         [](Location& l) { return l.openLocationInMaps(kOLat, kOLong, kDLat, kDLong, {}); },
         "http://maps.apple.com/?saddr=19.4326,-99.1332&daddr=19.4270,-99.1677"},
        {"waze, navigate and zoom",
         [](Location& l) { return l.openLocationInWaze(kOLat, kOLong, "yes", 17); },
         "https://waze.com/ul?ll=19.4326,-99.1332&navigate=yes&zoom=17"},
        {"waze, negative zoom",
         [](Location& l) { return l.openLocationInWaze(kOLat, kOLong, {}, -1); },
         "https://waze.com/ul?ll=19.4326,-99.1332"},
        {"waze, zoom 0",
         [](Location& l) { return l.openLocationInWaze(kOLat, kOLong, std::string(), 0); },
         "https://waze.com/ul?ll=19.4326,-99.1332&zoom=0"},
        {"two decimals and a plus sign stay as written",
         [](Location& l) { return l.openLocationInWaze("+19.43", "-99.13", {}, -1); },
         "https://waze.com/ul?ll=+19.43,-99.13"},
        {"lower-case name", [](Location& l) { return l.openLocation("maps", kOLat, kOLong, kDLat, kDLong, {}); }, ""},
        {"WAZE", [](Location& l) { return l.openLocation("WAZE", kOLat, kOLong, kDLat, kDLong, {}); }, ""},
        {"empty name", [](Location& l) { return l.openLocation("", kOLat, kOLong, kDLat, kDLong, {}); }, ""},
        // A value cannot add a parameter or cut the address.
        {"ampersand in a coordinate",
         [](Location& l) {
             // The & and = become %26 and %3D, so the text stays inside origin. The comma joining
             // latitude and longitude stays bare, while a comma inside a value, as in the navigate
             // row below, becomes %2C.
             return l.openLocation("GOOGLE_MAPS", "19&travelmode=x", kOLong, kDLat, kDLong, {});
         },
         "https://www.google.com/maps/dir/?api=1&origin=19%26travelmode%3Dx,-99.1332&destination="
         "19.4270,-99.1677"},
        {"space and hash in a travel mode",
         [](Location& l) { return l.openLocation("MAPS", kOLat, kOLong, kDLat, kDLong, "d #x"); },
         "http://maps.apple.com/?saddr=19.4326,-99.1332&daddr=19.4270,-99.1677&dirflg=d%20%23x"},
        {"comma and space in navigate",
         [](Location& l) { return l.openLocationInWaze(kOLat, kOLong, "yes, now", 3); },
         "https://waze.com/ul?ll=19.4326,-99.1332&navigate=yes%2C%20now&zoom=3"},
    };
    // A new opener for each row keeps its list to that row's calls, so comparing the whole list
    // also proves the address was opened exactly once.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto opener = std::make_shared<HeadlessUrlOpener>();
        Location location(opener, {});
        EXPECT_EQ(row.call(location), !row.opened.empty());
        // The false answer alone would not show that nothing was sent, so the opener's list is
        // checked as well.
        if (row.opened.empty()) {
            EXPECT_TRUE(opener->opened().empty());
        } else {
            EXPECT_EQ(opener->opened(), std::vector<std::string>{row.opened});
        }
    }
}

TEST(LocationTest, AnswersFalseWhenTheSystemOpensNothing) {
    // No app takes http or https on this system.
    auto opener = std::make_shared<HeadlessUrlOpener>(std::set<std::string>{});
    Location location(opener, {});
    // The capture has to exist before the calls whose lines it is to hold.
    ScopedLogCapture log;
    EXPECT_FALSE(location.openLocation("GOOGLE_MAPS", kOLat, kOLong, kDLat, kDLong, {}));
    EXPECT_FALSE(location.openLocationInWaze(kOLat, kOLong, {}, 1));
    // This asks only that the line is present: one of the two refused calls is enough to satisfy
    // it.
    EXPECT_TRUE(log->contains("map directions not opened"));
}

TEST(LocationTest, HostsComeFromTheSettingsAndEachOperationLogsItsName) {
    auto opener = std::make_shared<HeadlessUrlOpener>();
    // The hosts are given in the order Google, Apple, Waze. They differ from each other, so a
    // swapped pair would show in the addresses below.
    Location location(opener, {"https://g.test", "https://a.test", "https://w.test"});
    ScopedLogCapture log;
    EXPECT_TRUE(location.openLocation("GOOGLE_MAPS", "1", "2", "3", "4", {}));
    EXPECT_TRUE(location.openLocation("MAPS", "1", "2", "3", "4", {}));
    EXPECT_TRUE(location.openLocationInWaze("1", "2", {}, -1));
    EXPECT_TRUE(location.openLocationInWaze("1", "2", "yes", 8));
    // The value is encoded before it is masked: "a b" opens as "a%20b", and the log hides that
    // encoded text, not the two letters and the space.
    EXPECT_TRUE(location.openLocationInWaze("1", "2", "a b", 0));
    EXPECT_EQ(opener->opened(),
              (std::vector<std::string>{"https://g.test/maps/dir/?api=1&origin=1,2&destination=3,4",
                                        "https://a.test/?saddr=1,2&daddr=3,4",
                                        "https://w.test/ul?ll=1,2",
                                        "https://w.test/ul?ll=1,2&navigate=yes&zoom=8",
                                        "https://w.test/ul?ll=1,2&navigate=a%20b&zoom=0"}));
    // The line shows how the link is made, not the point; the page's navigate value only when it
    // is a short token.
    const std::string link = hidden("https://w.test") + "/ul?ll=" + hidden("1,2");
    // Lines are compared whole and in order, ten for five calls. The Google call gives two, the
    // MAPS call gives "openLocation" twice, and each of the three Waze calls gives its name and
    // then its link.
    EXPECT_EQ(log->lines(),
              (std::vector<std::string>{"openLocation", "openLocationInGooleMaps", "openLocation",
                                        "openLocation", "openLocationInWaze", link,
                                        "openLocationInWaze", link + "&navigate=yes&zoom=8",
                                        "openLocationInWaze",
                                        link + "&navigate=" + hidden("a%20b") + "&zoom=0"}));
}

}  // namespace
}  // namespace tarvo::minimalviewframe
