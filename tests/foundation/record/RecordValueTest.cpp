/*
 * Checks what records do once they hold values: writing JSON, the text form, how that form shows
 * on a log line, hashing and equality. Most tests start from filled() or a default Everything and
 * compare whole strings, so a change to the sample's field list or order shows up here. Value
 * records compare field by field, while Badge objects equal only themselves, and the last test
 * checks how the two mix.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "SampleRecords.hpp"
#include "foundation/text/TextHash.hpp"
#include "platform/headless/CapturedLog.hpp"

namespace tarvo::foundation::record {
namespace {

using sample::Badge;
using sample::Everything;
using sample::Pair;

// Gives each field except badge a value other than its default. badge has to stay null: a fresh
// badge per call would make two filled() results unequal.
Everything filled() {
    Everything e;
    e.text = "t";
    e.maybe = "m";
    e.big = -5;
    e.small = 7;
    e.ratio = 4.5f;
    e.precise = 1e7;
    e.flag = true;
    e.names = {"a", "b"};
    e.attributes = {{"k", "v\"1"}, {"j", ""}};
    e.rows = {{{"p", "q"}}};
    e.pair = Pair("x", "y");
    e.pairs = {Pair("1", "2")};
    e.hidden = "h";
    e.quoted = true;
    return e;
}

TEST(RecordValue, WritesEveryFieldInOrderWithDefaultsNullsAndFieldSerializers) {
    // Defaults and nulls are written out, and only hidden is absent. pairs and quoted have the
    // text serializer, so they become the strings "[]" and "false", where names gives a real
    // array.
    EXPECT_EQ(write(Everything{}),
              R"({"the_text":"","maybe":null,"big":0,"small":0,"ratio":0.0,"precise":0.0,)"
              R"("flag":false,"names":[],"attributes":{},"rows":[],"pair":null,"pairs":"[]",)"
              R"("badge":null,"quoted":"false"})");
    EXPECT_EQ(write(filled()),
              R"({"the_text":"t","maybe":"m","big":-5,"small":7,"ratio":4.5,"precise":1.0E7,)"
              R"("flag":true,"names":["a","b"],"attributes":{"k":"v\"1","j":""},)"
              R"("rows":[{"p":"q"}],"pair":{"id":"x","data":"y"},)"
              R"("pairs":"[Pair(id=1, data=2)]","badge":null,"quoted":"true"})");
}

TEST(RecordValue, WrittenTextReadsBackExceptStoredOnlyFields) {
    Everything e = filled();
    e.pairs.clear();
    // `pairs` is written as its text form, which its reader does not take: swap in the array.
    std::string json = write(e);
    // The replaced text is 12 characters long and appears only because pairs was cleared above. If
    // it were not found, replace would throw std::out_of_range.
    json.replace(json.find(R"("pairs":"[]")"), 12, R"("pairs":[])");
    for (Mode mode : {Mode::Strict, Mode::Lenient}) {
        Everything back = read<Everything>(json, mode);
        EXPECT_NE(back, e);  // `hidden` is not in JSON
        back.hidden = e.hidden;
        EXPECT_EQ(back, e);
    }
}

TEST(RecordValue, TextForm) {
    EXPECT_EQ(Pair("a", "").toString(), "Pair(id=a, data=)");
    Everything e = filled();
    e.badge = std::make_shared<Badge>();
    // The text form uses member names, not JSON keys: text instead of the_text. It includes hidden
    // and leaves the quote in v"1 unescaped. The badge's part comes from the object itself,
    // because its number differs from one object to the next.
    EXPECT_EQ(e.toString(),
              "Everything(text=t, maybe=m, big=-5, small=7, ratio=4.5, precise=1.0E7, "
              "flag=true, names=[a, b], attributes={k=v\"1, j=}, rows=[{p=q}], "
              "pair=Pair(id=x, data=y), pairs=[Pair(id=1, data=2)], badge=" +
                  e.badge->toString() + ", hidden=h, quoted=true)");
    EXPECT_EQ(Everything{}.toString(),
              "Everything(text=, maybe=null, big=0, small=0, ratio=0.0, precise=0.0, "
              "flag=false, names=[], attributes={}, rows=[], pair=null, pairs=[], badge=null, "
              "hidden=, quoted=false)");
}

// On a log line a value keeps its text form's words, and each field's value shows as the value
// of a JSON member of the field's name would: short tokens under readable names, else hidden.
// An absent value and a boolean show as written under any name: they carry nothing of a person.
TEST(RecordValue, TextFormOnALineShowsValuesByTheJsonRule) {
    using platform::headless::hidden;
    const auto line = [](const auto& value) { return text::shownText("{}", textForm(value)); };
    // Both the name and the value decide: id shows app-1 but hides 5512345678, and data hides even
    // the short Ana.
    EXPECT_EQ(line(Pair("app-1", "Ana")), "Pair(id=app-1, data=" + hidden("Ana") + ")");
    EXPECT_EQ(line(Pair("5512345678", "")),
              "Pair(id=" + hidden("5512345678") + ", data=<0 bytes>)");
    EXPECT_EQ(line(std::vector<Pair>{Pair("a", "b"), Pair("c\n", "d")}),
              "[Pair(id=a, data=" + hidden("b") + "), Pair(id=" + hidden("c\n") +
                  ", data=" + hidden("d") + ")]");

    const std::string everything = line(filled());
    for (const std::string& part :
         {"Everything(text=" + hidden("t") + ", maybe=" + hidden("m") + ", big=" + hidden("-5"),
          ", flag=true, names=[" + hidden("a") + ", " + hidden("b") + "]",
          ", attributes={k=" + hidden("v\"1") + ", j=<0 bytes>}",
          ", pair=Pair(id=x, data=" + hidden("y") + ")"}) {
        EXPECT_NE(everything.find(part), std::string::npos) << part << "\n" << everything;
    }
    // Numbers are hidden even when they are zero, while empty lists and maps show as they are.
    EXPECT_EQ(line(Everything{}),
              "Everything(text=<0 bytes>, maybe=null, big=" + hidden("0") + ", small=" +
                  hidden("0") + ", ratio=" + hidden("0.0") + ", precise=" + hidden("0.0") +
                  ", flag=false, names=[], attributes={}, rows=[], pair=null, pairs=[], "
                  "badge=null, hidden=<0 bytes>, quoted=false)");
}

TEST(RecordValue, HashFoldsFieldsWithTheirOwnRules) {
    EXPECT_EQ(hash(std::string()), 797982799);
    const auto h = [](const std::string& s) { return text::textHash(s); };
    // The fold is 31 * h("a") + h("b"), done in unsigned arithmetic because signed overflow would
    // be undefined.
    EXPECT_EQ(Pair("a", "b").hashCode(),
              static_cast<std::int32_t>(31u * static_cast<std::uint32_t>(h("a")) +
                                        static_cast<std::uint32_t>(h("b"))));
    // The two 32-bit halves are combined by exclusive or: 1 ^ 2 gives 3, and the equal halves of
    // -1 cancel to 0.
    EXPECT_EQ(hash(std::int64_t{0x100000002}), 3);
    EXPECT_EQ(hash(std::int64_t{-1}), 0);
    EXPECT_EQ(hash(true), 1);
    EXPECT_EQ(hash(false), 0);
    EXPECT_EQ(hash(1.0f), 0x3f800000);
    EXPECT_EQ(hash(std::optional<std::string>()), 0);
    EXPECT_EQ(hash(std::vector<std::string>()), 1);
    // A list starts at 1 and multiplies by 31 before adding an element, so one element gives 31 *
    // 1 + h("x").
    EXPECT_EQ(hash(std::vector<std::string>{"x"}), 31 + h("x"));
    // Each entry adds key hash xor value hash. A sum does not depend on order, as it must not,
    // since maps that differ only in order compare equal.
    EXPECT_EQ(hash(TextMap{{"k", "v"}, {"a", "b"}}), (h("k") ^ h("v")) + (h("a") ^ h("b")));
    EXPECT_EQ(hash(TextMap{{"k", "v"}, {"a", "b"}}), hash(TextMap{{"a", "b"}, {"k", "v"}}));
}

TEST(RecordValue, EqualityIsFieldWise) {
    EXPECT_EQ(filled(), filled());
    EXPECT_EQ(filled().hashCode(), filled().hashCode());
    const auto differs = [](auto change) {
        Everything e = filled();
        change(e);
        return !(e == filled());
    };
    // hidden counts for equality although it has no JSON key.
    EXPECT_TRUE(differs([](Everything& e) { e.hidden = "other"; }));
    EXPECT_TRUE(differs([](Everything& e) { e.maybe.reset(); }));
    EXPECT_TRUE(differs([](Everything& e) { e.names.push_back("c"); }));
    EXPECT_TRUE(differs([](Everything& e) { e.ratio = -4.5f; }));
    EXPECT_FALSE(differs([](Everything& e) { e.attributes = {{"j", ""}, {"k", "v\"1"}}; }));

    // Floating-point fields compare by bit pattern.
    Everything zero, negativeZero, nan1, nan2;
    // With the plain == of floats, 0.0 would equal -0.0 and a NaN would not equal itself;
    // comparing bits turns both results round.
    negativeZero.ratio = -0.0f;
    nan1.ratio = nan2.ratio = std::nanf("");
    EXPECT_NE(zero, negativeZero);
    EXPECT_EQ(nan1, nan2);
}

TEST(RecordValue, IdentityClassesEqualOnlyThemselves) {
    Badge a, b;
    EXPECT_EQ(a, a);
    EXPECT_NE(a, b);
    EXPECT_NE(a.hashCode(), b.hashCode());
    EXPECT_TRUE(a.toString().starts_with("com.example.Badge@"));
    EXPECT_NE(a.toString(), b.toString());
    // A copy is a new object with its own number, so copying does not carry identity over.
    Badge copy = a;
    EXPECT_NE(copy.identityNumber(), a.identityNumber());
    char* end = nullptr;
    const std::string hex = a.toString().substr(a.toString().find('@') + 1);
    EXPECT_EQ(std::strtoul(hex.c_str(), &end, 16), a.identityNumber());
    // Ending at the terminator proves that everything after the @ was read as hexadecimal.
    EXPECT_EQ(*end, '\0');

    // Inside a value record, the same object makes records equal; an equal-looking one does not.
    Everything x, y;
    x.badge = y.badge = std::make_shared<Badge>();
    EXPECT_EQ(x, y);
    y.badge = std::make_shared<Badge>();
    EXPECT_NE(x, y);
}

}  // namespace
}  // namespace tarvo::foundation::record
