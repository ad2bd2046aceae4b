/*
 * Checks the record behind an application's store page, the envelope it arrives in, and the boot
 * information that goes with a launch. The page cases cover defaults, numbers given with or
 * without quotes, and the quoted text form in which nested values are written. The boot case
 * separates the two maps that appear in JSON from the fields that stay in memory.
 */
#include <gtest/gtest.h>

#include "Failures.hpp"
#include "appmanagement/model/adapter/BootInformationImpl.hpp"
#include "appmanagement/model/adapter/DataBasicConfiguration.hpp"

namespace tarvo::appmanagement {
namespace {

using record::Mode;
using testing::readFailure;

TEST(StorePage, EnvelopeReadingAndDefaults) {
    EXPECT_EQ(record::read<DataBasicConfiguration>(R"({"data":{}})", Mode::Lenient).data,
              BasicConfigurationImpl{});
    // Keys are matched by case. Data with a capital is skipped as unknown in lenient mode, so the
    // required data is then reported as missing, just as for {}.
    for (const char* missing : {"{}", R"({"Data":{}})"}) {
        EXPECT_EQ(readFailure<DataBasicConfiguration>(missing, Mode::Lenient),
                  "Field 'data' is required, but it was missing");
    }
    EXPECT_EQ(readFailure<DataBasicConfiguration>(R"({"data":null})", Mode::Lenient),
              "Invalid JSON at 8: Expected '{, kind: CLASS'");
    // Comments are written as a quoted text but must be read as a real list, so the quoted form
    // fails at offset 20, its opening quote.
    EXPECT_EQ(readFailure<DataBasicConfiguration>(R"({"data":{"comments":"[]"}})", Mode::Lenient),
              "Invalid JSON at 20: Expected '[, kind: LIST'");

    // Numbers arrive in several shapes here: 4.5 and the date in quotes, the size with an
    // exponent. The unknown keys status and other are skipped at both levels.
    const auto page = record::read<DataBasicConfiguration>(
        R"({"status":"ok","data":{"idApp":"a","other":1,"comments":[{"name":"n"}],)"
        R"("averageQualification":"4.5","size":1e7,"lastUpdate":"1700000000000",)"
        R"("developer":{"name":"d"},"profileInformation":{"profileInformation":["x"]},)"
        R"("resourceAccess":[{"resource":"r"}]}})",
        Mode::Lenient);
    const BasicConfigurationImpl& d = page.data;
    EXPECT_EQ(d.idApp, "a");
    ASSERT_EQ(d.comments.size(), 1u);
    EXPECT_EQ(d.comments[0].name, "n");
    EXPECT_EQ(d.comments[0].qualification, 0);
    // 4.5 and 1e7 have exact float values, so comparing with == is sound; a value such as 0.1
    // would depend on rounding.
    EXPECT_EQ(d.averageQualification, 4.5f);
    EXPECT_EQ(d.size, 1e7f);
    EXPECT_EQ(d.lastUpdate, 1700000000000);
    EXPECT_EQ(record::text(d.developer), "{name=d}");
    EXPECT_EQ(d.resourceAccess.at(0).resource, "r");
    EXPECT_EQ(readFailure<DataBasicConfiguration>(R"({"data":{"size":"big"}})", Mode::Lenient),
              "null");
}

TEST(StorePage, TextFormAndFieldSerializers) {
    EXPECT_EQ(BasicConfigurationImpl{}.toString(),
              "BasicConfigurationImpl(message=, idApp=, description=, version=, lastUpdate=0, "
              "downloads=0, launching=0, averageQualification=0.0, previewApplication=[], "
              "applicationInformation=, news=, developer={}, size=0.0, classification={}, "
              "comments=[], profileInformation=ProfileInformationImpl(requiredApproval=false, "
              "profileInformation=[]), resourceAccess=[])");
    BasicConfigurationImpl page;
    page.comments.emplace_back();
    page.comments[0].qualification = 5;
    page.size = 12.5f;
    const std::string json = record::write(page);
    // The list of comments becomes one quoted string built from their text forms, whereas size
    // stays a bare number.
    EXPECT_NE(json.find(R"j("comments":"[CommentsImpl(avatar=, userId=, name=, comment=, qualification=5)]")j"),
              std::string::npos);
    EXPECT_NE(json.find(R"("size":12.5,)"), std::string::npos);
    // The copy has its own comments, so changing one in it leaves page as it was and makes the two
    // unequal.
    BasicConfigurationImpl other = page;
    other.comments[0].qualification = 4;
    EXPECT_NE(other, page);
    DataBasicConfiguration a, b;
    a.data = b.data = page;
    EXPECT_EQ(a, b);
}

TEST(BootInformation, WritesTwoMapsAndKeepsDeliveryFieldsInMemory) {
    BootInformationImpl boot;
    EXPECT_EQ(record::write(boot), R"({"infoResource":{},"profileInformation":{}})");
    // These three are set to values other than their defaults, yet the written text stays the
    // same, so they do not survive a round trip.
    boot.info = "x";
    boot.idOpen = "o";
    boot.validate = true;
    EXPECT_EQ(record::write(boot), R"({"infoResource":{},"profileInformation":{}})");
    // Entries are written in the order they were set, with the quotes and the line break in a
    // value escaped.
    boot.profileInformation.set("name", "Ana \"A\"\n");
    boot.profileInformation.set("email", "a@b");
    EXPECT_EQ(record::write(boot),
              R"({"infoResource":{},"profileInformation":{"name":"Ana \"A\"\n","email":"a@b"}})");

    const auto read =
        record::read<BootInformationImpl>(R"({"profileInformation":{"a":"b"}})", Mode::Lenient);
    EXPECT_TRUE(read.infoResource.empty());
    EXPECT_EQ(read.info, "");
    EXPECT_FALSE(read.validate);
    EXPECT_EQ(readFailure<BootInformationImpl>(R"({"infoResource":{"r":[]}})", Mode::Lenient),
              "Invalid JSON at 21: Expected string or non-null literal");
    // Compared by identity: two untouched instances with the same contents are still unequal.
    BootInformationImpl same;
    EXPECT_NE(same, BootInformationImpl{});
    EXPECT_EQ(same, same);
}

}  // namespace
}  // namespace tarvo::appmanagement
