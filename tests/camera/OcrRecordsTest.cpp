// The OCR service's two records: reading (lenient and strict), writing, equality, hash and
// text form, as the host sees them through the exported header.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/Failure.hpp"
#include "foundation/ReadFailure.hpp"
#include "sdktarvo/Camera.hpp"

namespace tarvo::camera {
namespace {

using foundation::JsonReadMode;
using tarvo::testing::failureOf;

// Lists the card keys in the order the serializer writes them. Both the writing test and the
// descriptor test walk this list position by position, so swapping two entries fails them even if
// the set of keys stays the same.
const std::vector<std::string> kCardKeys = {
    "claveElector", "registro",  "vigencia",        "tipo",           "curp",
    "colonia",      "emision",   "subTipo",         "codigoValidacion", "segundoApellido",
    "ciudad",       "seccion",   "calle",           "nombres",        "localidad",
    "estado",       "primerApellido", "municipio",  "fechaNacimiento", "sexo",
    "cic"};

// Passes 21 empty texts, one for each card key. This is the baseline for the other tests: it
// equals what "{}" reads into and it hashes to 0.
IneModel emptyCard() {
    return IneModel("", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
                    "", "");
}

// Lenient is the default here, so a test has to ask for Strict. A failed read leaves by exception,
// which the failing table depends on.
IneModel readCard(const std::string& json, JsonReadMode mode = JsonReadMode::Lenient) {
    return IneModelCompanion::companion().serializer().read(json, mode);
}
ErrorModel readError(const std::string& json, JsonReadMode mode = JsonReadMode::Lenient) {
    return ErrorModelCompanion::companion().serializer().read(json, mode);
}

// Pins the difference between the two records: a card accepts any of its keys being absent and
// leaves them empty, while an error record needs all three of its own.
TEST(OcrRecordsTest, ReadTable) {
    // Reads that succeed: what the record holds afterwards.
    EXPECT_EQ(readCard("{}"), emptyCard());
    // With a duplicate key the later value wins: "A" is read first and then replaced by "B".
    EXPECT_EQ(readCard(R"({"curp":"A","curp":"B"})").curp(), "B");
    // Bare literals are accepted for text fields and kept as their source text. The read also has
    // to get past the unquoted true in "sexo" to reach 12.
    EXPECT_EQ(readCard(R"({"sexo":true,"cic":12})").cic(), "12");
    // An unknown key is skipped with its whole nested value, and the keys after it are still read.
    EXPECT_EQ(readCard(R"({"foo":{"x":[1]},"nombres":"ANA"})").nombres(), "ANA");
    EXPECT_EQ(readError(R"({"estatus":404,"mensaje":"m","codigoValidacion":"v"})").estatus(),
              "404");
    // "estatus" beside card keys: the error record skips them when read leniently.
    EXPECT_EQ(readError(R"({"curp":"C","estatus":"0","mensaje":"m","nombres":"N",)"
                        R"("codigoValidacion":"v"})"),
              ErrorModel("0", "m", "v"));

    // Reads that fail, with the part of the message that tells why.
    struct Failing {
        const char* name;
        // Each read is wrapped in a function so that it runs, and throws, inside failureOf and not
        // while the table is being built.
        std::function<void()> read;
        std::string messagePart;
    };
    // With all three keys missing the message has to name 'estatus', the first declared. The
    // "missing last" row gives its keys out of order, so what counts is presence and not position.
    // A null is not the same as an absent key: "curp" may be left out, yet null for it fails.
    const Failing failing[] = {
        {"empty object as error", [] { readError("{}"); }, "'estatus'"},
        {"first missing in order", [] { readError(R"({"estatus":"e","codigoValidacion":"c"})"); },
         "'mensaje'"},
        {"missing last", [] { readError(R"({"mensaje":"m","estatus":"e"})"); },
         "'codigoValidacion'"},
        {"null text", [] { readCard(R"({"curp":null})"); }, "Invalid JSON"},
        {"object as text", [] { readCard(R"({"curp":{}})"); }, "Invalid JSON"},
        {"array as text", [] { readError(R"({"estatus":[],"mensaje":"m","codigoValidacion":"c"})"); },
         "Invalid JSON"},
        {"not an object", [] { readCard("[]"); }, "Invalid JSON"},
        {"card key, strict", [] { readError(R"({"estatus":"e","mensaje":"m","codigoValidacion":"c","curp":"x"})",
                                            JsonReadMode::Strict); },
         "Invalid JSON"},
        {"unknown key, strict", [] { readCard(R"({"foo":"x"})", JsonReadMode::Strict); },
         "Invalid JSON"},
    };
    for (const auto& c : failing) {
        const std::string message = failureOf(c.read);
        EXPECT_NE(message.find(c.messagePart), std::string::npos) << c.name << ": " << message;
    }
}

// Covers the hash as exact numbers and not just as equal for equal records, so a change of
// multiplier, field order or text encoding shows up here.
TEST(OcrRecordsTest, EqualityIsCaseExactAndTheHashFoldsPolynomialTextHashes) {
    IneModel a = emptyCard();
    IneModel b = emptyCard();
    a.setNombres("Ana");
    b.setNombres("ana");
    EXPECT_FALSE(a == b);
    b.setNombres("Ana");
    EXPECT_TRUE(a == b);
    EXPECT_EQ(a.hashCode(), b.hashCode());

    // ((h("a") * 31) + h("b")) * 31 + h("c"), each text its UTF-16 polynomial.
    EXPECT_EQ(ErrorModel("a", "b", "c").hashCode(), (97 * 31 + 98) * 31 + 99);
    // The bytes C3 B1 are one UTF-16 unit, 0xF1, so the text hashes as two units: 65 * 31 + 241 =
    // 2256. Hashing the UTF-8 bytes would fold in three terms. The two empty texts before it add
    // nothing.
    EXPECT_EQ(ErrorModel("", "", "A\xC3\xB1").hashCode(), 65 * 31 + 0xF1);
    EXPECT_EQ(emptyCard().hashCode(), 0);
    // The last field is folded in without a later multiplication, so its text hash comes through
    // unchanged.
    IneModel last = emptyCard();
    last.setCic("x");
    EXPECT_EQ(last.hashCode(), 'x');
    IneModel first = emptyCard();
    first.setClaveElector("x");  // 'x' * 31^20, wrapped to 32 bits
    // Computed unsigned because the product overflows 32 bits: unsigned arithmetic wraps, where
    // signed overflow would be undefined. One factor of 31 is applied for each of the 20 fields
    // after the first.
    std::uint32_t expected = 'x';
    for (int i = 0; i < 20; ++i) expected *= 31u;
    EXPECT_EQ(first.hashCode(), static_cast<std::int32_t>(expected));
}

// Empty values are written out although a card can be read without them, so the output carries the
// full key list.
TEST(OcrRecordsTest, WritesEveryKeyInDeclaredOrderAndPrintsPlainValues) {
    const std::string written = IneModelCompanion::companion().serializer().write(emptyCard());
    std::string expected = "{";
    // The comma is added only once the text holds more than the opening brace, giving
    // {"claveElector":"","registro":"" and so on.
    for (const auto& key : kCardKeys) expected += (expected.size() > 1 ? ",\"" : "\"") + key + "\":\"\"";
    EXPECT_EQ(written, expected + "}");
    // Reading back strictly also proves that the writer emits no key the reader doesn't know.
    EXPECT_EQ(readCard(written, JsonReadMode::Strict), emptyCard());

    // The inner quotes tell the two forms apart: JSON escapes them, toString prints them raw. The
    // accented letter stays unescaped in both.
    const ErrorModel error("0", "No \"leído\"", "v");
    EXPECT_EQ(ErrorModelCompanion::companion().serializer().write(error),
              R"({"estatus":"0","mensaje":"No \"leído\"","codigoValidacion":"v"})");
    EXPECT_EQ(error.toString(), "ErrorModel(estatus=0, mensaje=No \"leído\", codigoValidacion=v)");
    // Searching backwards from position 0 can only match at the start, which makes this a prefix
    // check.
    EXPECT_EQ(emptyCard().toString().rfind("IneModel(claveElector=, registro=, ", 0), 0u);
    EXPECT_EQ(error.copy("1", "m", "c"), ErrorModel("1", "m", "c"));
    EXPECT_EQ(error.component2(), "No \"leído\"");
}

TEST(OcrRecordsTest, AccessorsComponentsAndDescriptorsFollowTheDeclaredOrder) {
    std::vector<std::string> values;
    // Every value is distinct, v1 to v21, so a field wired to the wrong constructor argument can't
    // pass unnoticed.
    for (int i = 1; i <= 21; ++i) values.push_back("v" + std::to_string(i));
    const IneModel card(values[0], values[1], values[2], values[3], values[4], values[5],
                        values[6], values[7], values[8], values[9], values[10], values[11],
                        values[12], values[13], values[14], values[15], values[16], values[17],
                        values[18], values[19], values[20]);
    EXPECT_EQ(card.curp(), "v5");
    EXPECT_EQ(card.component10(), card.segundoApellido());
    EXPECT_EQ(card.component21(), "v21");
    // Only the fifth argument differs, which is "curp". The original is checked afterwards to show
    // that copy leaves it alone.
    const IneModel copied = card.copy(values[0], values[1], values[2], values[3], "other",
                                      values[5], values[6], values[7], values[8], values[9],
                                      values[10], values[11], values[12], values[13], values[14],
                                      values[15], values[16], values[17], values[18], values[19],
                                      values[20]);
    EXPECT_EQ(copied.curp(), "other");
    EXPECT_EQ(card.curp(), "v5");

    const auto& card1 = IneModelCompanion::companion();
    // Compares addresses: repeated calls must return the same companion object.
    EXPECT_EQ(&card1, &IneModelCompanion::companion());
    const auto& descriptor = card1.serializer().descriptor();
    EXPECT_EQ(descriptor.serialName, "com.orvalis.microapps.camera.IneModel");
    ASSERT_EQ(descriptor.elements.size(), 21u);
    // The flag is true for the card's keys and false for the error record's, in line with
    // ReadTable, where "{}" reads as a card but fails as an error.
    for (std::size_t i = 0; i < kCardKeys.size(); ++i) {
        EXPECT_EQ(descriptor.elements[i],
                  (foundation::SerialElement{kCardKeys[i], "String", true}));
    }
    EXPECT_EQ(card1.serializer().childSerializers().size(), 21u);
    const auto& errorDescriptor = ErrorModelCompanion::companion().serializer().descriptor();
    EXPECT_EQ(errorDescriptor.serialName, "com.orvalis.microapps.camera.ErrorModel");
    EXPECT_EQ(errorDescriptor.elements,
              (std::vector<foundation::SerialElement>{{"estatus", "String", false},
                                                      {"mensaje", "String", false},
                                                      {"codigoValidacion", "String", false}}));
}

}  // namespace
}  // namespace tarvo::camera
