/*
 * Declares the records that the reading and value tests share. Each one lists its members in
 * fields(), which gives their names and says whether a key is required, optional or absent from
 * JSON. The order of that list is the order of the written JSON and of the text form, so changing
 * it alters the strings those tests expect.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/record/Record.hpp"
#include "foundation/record/TextFormSerializer.hpp"
#include "foundation/record/Value.hpp"

// Records of every field type the mechanism supports, declared the way product records are.
namespace tarvo::foundation::record::sample {

struct Pair : Value<Pair> {
    std::string id;
    std::string data;
    // Needed because the constructor below suppresses the implicit default one.
    Pair() = default;
    Pair(std::string id, std::string data) : id(std::move(id)), data(std::move(data)) {}
    static constexpr auto fields() {
        // The qualifier is required: a plain fields would find this member function instead.
        return record::fields("com.example.Pair", required("id", &Pair::id),
                              required("data", &Pair::data));
    }
};

struct Badge : Identity<Badge> {
    std::string label;
    static constexpr auto fields() {
        return record::fields("com.example.Badge", optional("label", &Badge::label));
    }
};

inline constexpr TextFormSerializer kAsText{"asText"};

struct Everything : Value<Everything> {
    std::string text;
    std::optional<std::string> maybe;
    std::int64_t big = 0;
    std::int32_t small = 0;
    float ratio = 0.0f;
    double precise = 0.0;
    bool flag = false;
    std::vector<std::string> names;
    TextMap attributes;
    std::vector<TextMap> rows;
    std::optional<Pair> pair;
    std::vector<Pair> pairs;
    std::shared_ptr<Badge> badge;
    // Declared through stored, so it is in the text form and in equality but not in JSON.
    std::string hidden;
    bool quoted = false;

    static constexpr auto fields() {
        using E = Everything;
        // key renames the member for JSON only, and failure messages about a missing field use
        // that name too.
        return record::fields(
            "com.example.Everything", required("text", &E::text).key("the_text"),
            optional("maybe", &E::maybe), optional("big", &E::big), optional("small", &E::small),
            optional("ratio", &E::ratio), optional("precise", &E::precise),
            optional("flag", &E::flag), optional("names", &E::names),
            optional("attributes", &E::attributes), optional("rows", &E::rows),
            optional("pair", &E::pair), optional("pairs", &E::pairs).with(kAsText),
            optional("badge", &E::badge), stored("hidden", &E::hidden),
            optional("quoted", &E::quoted).with(kAsText));
    }
};

}  // namespace tarvo::foundation::record::sample
