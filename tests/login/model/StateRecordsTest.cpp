/*
 * Pins two records compared by value: a stored state under an id, whose state may be null, and an
 * answer of id and data, both required. Writing, reading, the text form, equality and the hash are
 * each checked, with attention to a null state as opposed to an empty one.
 */
#include <gtest/gtest.h>

#include "RecordCases.hpp"
#include "login/model/StateLocal.hpp"
#include "login/model/StateResponseLocal.hpp"

namespace tarvo::login {
namespace {

using testing::expectReads;
using testing::In;

TEST(StateLocal, WrittenWithBothKeys) {
    // An empty state is a real value and is written as "", not as null.
    EXPECT_EQ(record::write(StateLocal("ana_UserInfo", "")),
              R"({"idState":"ana_UserInfo","state":""})");
    EXPECT_EQ(record::write(StateLocal("ana_UserInfo", std::nullopt)),
              R"({"idState":"ana_UserInfo","state":null})");
    // A state that holds JSON stays plain text: its quotes are escaped and it is not nested as an
    // object.
    EXPECT_EQ(record::write(StateLocal("k", R"({"a":"b"})")),
              R"({"idState":"k","state":"{\"a\":\"b\"}"})");
    expectReads<StateLocal>({
        {R"({"idState":"k"})", In::Strict, R"({"idState":"k","state":null})"},
        {R"({"state":"s"})", In::Strict, "Field 'idState' is required, but it was missing"},
    });
    // In the text form an absent state is the bare word null, and values carry no quotes.
    EXPECT_EQ(StateLocal("k", std::nullopt).toString(), "StateLocal(idState=k, state=null)");
    EXPECT_EQ(StateLocal("k", "v"), StateLocal("k", "v"));
    // Empty and absent must stay distinct in equality as well as in the written text.
    EXPECT_NE(StateLocal("k", ""), StateLocal("k", std::nullopt));
    // The hash is 31 times the id's hash plus 0 for the absent state. The product is taken
    // unsigned, so that overflow wraps instead of being undefined for signed numbers.
    EXPECT_EQ(StateLocal("k", std::nullopt).hashCode(),
              static_cast<std::int32_t>(31u * static_cast<std::uint32_t>(record::hash(std::string("k")))));
}

// Null is refused for data, unlike for the state of StateLocal.
TEST(StateResponseLocal, StrictAnswerOfTwoKeys) {
    expectReads<StateResponseLocal>({
        {R"({"id":"i","data":"d"})", In::Strict, R"({"id":"i","data":"d"})"},
        {R"({"data":"d","id":"i"})", In::Strict, R"({"id":"i","data":"d"})"},
        {R"({"id":"i","data":"d","state":"s"})", In::Strict,
         "Invalid JSON at 32: Encountered an unknown key state"},
        {R"({"data":"d"})", In::Strict, "Field 'id' is required, but it was missing"},
        {"{}", In::Strict, "Field 'id' is required, but it was missing"},
        {R"({"id":"i","data":null})", In::Strict,
         "Invalid JSON at 17: Expected string or non-null literal"},
    });
    const auto a = record::read<StateResponseLocal>(R"({"id":"i","data":"d"})");
    EXPECT_EQ(a.toString(), "StateResponseLocal(id=i, data=d)");
    // Key order in the input leaves no trace in the record.
    EXPECT_EQ(a, record::read<StateResponseLocal>(R"({"data":"d","id":"i"})"));
}

}  // namespace
}  // namespace tarvo::login
