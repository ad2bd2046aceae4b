/*
 * Reads, writes, prints, hashes and compares values by their static type, with one function
 * template per operation that picks its branch at compile time. A declared record goes to a helper
 * in detail that folds over its field table and calls the operation again for each member, so
 * nesting is handled by recursion. For JSON the field's rules object stands between the two and
 * may replace the default treatment. The entry points at the end create the reader, writer or
 * output string and start the recursion. Hashing and equality have to change together, since
 * values that compare equal must hash alike.
 */
#pragma once

#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/json/JsonDecodingFailure.hpp"
#include "foundation/json/JsonReader.hpp"
#include "foundation/json/JsonWriter.hpp"
#include "foundation/json/NumberText.hpp"
#include "foundation/record/Field.hpp"
#include "foundation/record/Identity.hpp"
#include "foundation/record/MissingFieldFailure.hpp"
#include "foundation/record/Mode.hpp"
#include "foundation/record/NumberFormatFailure.hpp"
#include "foundation/record/TextMap.hpp"
#include "foundation/text/LineText.hpp"
#include "foundation/text/TextHash.hpp"

// The generic side of the record mechanism. A record declares its fields once:
//
//   struct State : record::Value<State> {   // Value.hpp
//       std::string id;
//       std::string data;
//       static constexpr auto fields() {
//           return record::fields("com.example.State", record::required("id", &State::id),
//                                 record::required("data", &State::data));
//       }
//   };
//
// and everything below is derived from that table: equality, hash, text form, the compact
// writer and the strict and lenient readers.

namespace tarvo::foundation::record {

// Having a static fields() is all that makes a type a record here; no base class is asked for.
template <class T>
concept Declared = requires { T::fields(); };
// A type can satisfy this and Declared at once, so text, hash and equality test for identity
// first. The JSON functions do not ask, and treat such a type by its field table.
template <class T>
concept ByIdentity = std::is_base_of_v<IdentityTag, T>;

namespace detail {

// These traits match the standard containers with their default parameters; a vector with another
// allocator falls through to the static_assert of the operation used.
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsShared : std::false_type {};
template <class T>
struct IsShared<std::shared_ptr<T>> : std::true_type {};

// Depends on T so that the static_assert in a final else fires only when that branch is
// instantiated for an unsupported type.
template <class T>
inline constexpr bool kAlwaysFalse = false;

inline std::int32_t wrap(std::uint32_t value) { return static_cast<std::int32_t>(value); }
// The arithmetic is done unsigned because signed overflow is undefined, while this hash is meant
// to wrap at 32 bits. combine(1, 5) is 36.
inline std::int32_t combine(std::int32_t h, std::int32_t next) {
    return wrap(31u * static_cast<std::uint32_t>(h) + static_cast<std::uint32_t>(next));
}

// The second argument must already be in lower case. Only ASCII letters are folded; other bytes
// have to match exactly.
inline bool equalsIgnoreCase(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lower[i]) return false;
    }
    return true;
}

template <class T>
void appendInteger(std::string& out, T value) {
    // A 64-bit integer needs at most 20 characters with its sign, so the conversion cannot fail.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

// --- records --------------------------------------------------------------------------------

// Keys are short: a plain loop beats a call to memcmp.
inline bool sameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) return false;
    }
    return true;
}

// The JSON keys of a record's fields by declaration index; stored-only fields have none.
template <class R>
struct JsonKeys {
    static constexpr auto declaration = R::fields();
    static constexpr std::size_t size = declaration.size;
    // A stored-only field keeps an empty slot instead of being left out, so that an index into
    // keys is also an index into the declaration's tuple.
    static constexpr auto keys = []<std::size_t... I>(std::index_sequence<I...>) {
        return std::array<std::optional<std::string_view>, size>{
            (std::get<I>(declaration.list).inJson()
                 ? std::optional<std::string_view>(std::get<I>(declaration.list).jsonKey)
                 : std::nullopt)...};
    }(std::make_index_sequence<size>{});
    // Checked at compile time because find returns a single index: with a shared key, one of the
    // two fields could be missed by a read.
    static_assert(
        [] {
            for (std::size_t i = 0; i < size; ++i) {
                for (std::size_t j = i + 1; j < size; ++j) {
                    if (keys[i] && keys[j] && *keys[i] == *keys[j]) return false;
                }
            }
            return true;
        }(),
        "two fields of a record share a JSON key");

    // The index of the field with this key, or `size`. Texts mostly list the keys in
    // declaration order, so the search starts at the field after the one read last.
    static std::size_t find(std::string_view key, std::size_t from) {
        for (std::size_t k = 0; k < size; ++k) {
            // The search wraps around once: with four fields and from at 2 it visits 2, 3, 0, 1. A
            // record without fields returns 0, which equals size and so means not found.
            const std::size_t i = from + k < size ? from + k : from + k - size;
            if (keys[i] && sameText(*keys[i], key)) return i;
        }
        return size;
    }
};

// Fills only the members whose keys appear and leaves the others as they are, so the caller must
// pass a freshly defaulted record for absent optional keys to mean their defaults.
template <class R>
void readRecord(json::JsonReader& reader, Mode mode, R& out) {
    using Keys = JsonKeys<R>;
    constexpr auto declaration = R::fields();
    static_assert(declaration.size <= 64, "a record has at most 64 fields");
    // One bit per declaration index, which is where the limit of 64 fields comes from.
    std::uint64_t seen = 0;
    reader.beginObject();
    bool first = true;
    std::string_view key;
    std::size_t next = 0;
    while (reader.nextKey(first, key)) {
        // The key is resolved to an index before its value is read, because a nested record moves
        // the reader on to other keys and the view may then no longer hold this one.
        const std::size_t index = Keys::find(key, next);
        if (index == Keys::size) {
            // failUnknownKey does not return, so the skip below belongs to lenient reads. Skipping
            // the value leaves the reader at the following comma or closing brace, and next stays
            // where it was.
            if (mode == Mode::Strict) reader.failUnknownKey(key);
            reader.skipValue();
            continue;
        }
        // Turns the runtime index into a compile-time one: the fold tries each I, reads the member
        // where it equals index, and the trailing true then stops the fold.
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            (void)((index == I &&
                    (std::get<I>(declaration.list)
                         .rules.read(reader, mode, out.*(std::get<I>(declaration.list).member)),
                     true)) ||
                   ...);
        }(std::make_index_sequence<declaration.size>{});
        // A repeated key sets the same bit and reads the member again, so the last value stands.
        seen |= std::uint64_t{1} << index;
        // After the last field the guess returns to 0, which keeps the starting point passed to
        // find within range.
        next = index + 1 < Keys::size ? index + 1 : 0;
    }
    // The first absent required key in declaration order is the one reported.
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (([&] {
             const auto& field = std::get<I>(declaration.list);
             // The bit records that the key was present, not that it held something: a required
             // optional member given as null passes. Fields that are not Required keep what they
             // held before the read.
             if (field.presence == Presence::Required && !(seen & (std::uint64_t{1} << I))) {
                 throw MissingFieldFailure(field.jsonKey);
             }
         }()),
         ...);
    }(std::make_index_sequence<declaration.size>{});
}

template <class R>
void writeRecord(json::JsonWriter& writer, const R& value) {
    writer.beginObject();
    std::apply(
        [&](const auto&... field) {
            (([&] {
                 // This return leaves the lambda for one field only; the fold goes on with the
                 // next.
                 if (!field.inJson()) return;
                 writer.key(field.jsonKey);
                 // The rules must write exactly one value here, since the key is already out. An
                 // empty optional is therefore written as null and its key is not dropped.
                 field.rules.write(writer, value.*(field.member));
             }()),
             ...);
        },
        R::fields().list);
    writer.endObject();
}

// Where a text form is written: `words` the record's own words (names, brackets, separators),
// `name` a declared field's name, `key` a map's key, `value` the value of the field or key last
// written, `literal` a value of that field that is "null", "true" or "false". The whole text
// takes each piece as it stands.
struct WholeText {
    // Borrowed, so the string must outlive this object. Any other output type given to writeText
    // has to offer the same five methods.
    std::string& out;
    void words(std::string_view text) { out.append(text); }
    void name(std::string_view text) { out.append(text); }
    void key(std::string_view text) { out.append(text); }
    void value(std::string_view text) { out.append(text); }
    void literal(std::string_view text) { out.append(text); }
};

template <class Out, class R>
void writeRecordText(Out& out, const R& value) {
    constexpr auto declaration = R::fields();
    out.words(declaration.simpleName());
    out.words("(");
    bool first = true;
    std::apply(
        [&](const auto&... field) {
            (([&] {
                 if (!first) out.words(", ");
                 first = false;
                 // The text form uses the declared name and not the JSON key, and shows
                 // stored-only fields too. A record State with id a and data b gives "State(id=a,
                 // data=b)".
                 out.name(field.name);
                 out.words("=");
                 writeText(out, value.*(field.member));
             }()),
             ...);
        },
        declaration.list);
    out.words(")");
}

template <class R>
std::int32_t hashRecord(const R& value) {
    // The first field's hash is taken as it is and later ones are folded in, so a record with one
    // field hashes like that field, and integers 2 and 3 give 31 * 2 + 3 = 65. A record without
    // fields gives 0.
    std::int32_t h = 0;
    bool first = true;
    std::apply(
        [&](const auto&... field) {
            ((h = first ? (first = false, hashOf(value.*(field.member)))
                        : combine(h, hashOf(value.*(field.member)))),
             ...);
        },
        R::fields().list);
    return h;
}

template <class R>
bool equalRecords(const R& a, const R& b) {
    if (&a == &b) return true;
    return std::apply(
        [&](const auto&... field) {
            // Stored-only fields are compared as well, and the fold stops at the first difference.
            return (equalValues(a.*(field.member), b.*(field.member)) && ...);
        },
        R::fields().list);
}

}  // namespace detail

// --- values ---------------------------------------------------------------------------------

template <class T>
void readValue(json::JsonReader& reader, Mode mode, T& out) {
    if constexpr (std::is_same_v<T, std::string>) {
        // The view from readText may point into the reader's scratch buffer, so the characters are
        // copied. Bare literals count as text, and 12 without quotes reads as "12".
        out.assign(reader.readText());
    } else if constexpr (std::is_same_v<T, bool>) {
        // Booleans are read as text, so true and "true" in quotes are equivalent. For "yes" a
        // lenient read gives false and a strict one throws.
        const std::string_view text = reader.readText();
        if (detail::equalsIgnoreCase(text, "true")) {
            out = true;
        } else if (mode == Mode::Lenient || detail::equalsIgnoreCase(text, "false")) {
            out = false;
        } else {
            // The second message is the shown form, needed because the text comes from the input
            // and is not the program's own wording.
            throw json::JsonDecodingFailure(
                "JsonDecodingFailure", std::string(text) + " does not represent a Boolean",
                foundation::text::shownText("{} does not represent a Boolean", text));
        }
    } else if constexpr (std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::int64_t>) {
        const std::string_view text = reader.readText();
        // Both arms are compiled for either type, hence the explicit conversion to optional<T>;
        // the arm that would narrow 64 bits to 32 is not taken at run time.
        const auto value = std::is_same_v<T, std::int32_t>
                               ? std::optional<T>(json::parseInt32(text))
                               : std::optional<T>(json::parseInt64(text));
        // Reached for text such as "1.5" as well as for digits beyond the type's range; no value
        // is clamped.
        if (!value) throw NumberFormatFailure();
        out = *value;
    } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
        const std::string_view text = reader.readText();
        std::optional<T> value;
        if constexpr (std::is_same_v<T, float>) {
            value = json::parseFloat(text);
        } else {
            value = json::parseDouble(text);
        }
        if (!value) throw NumberFormatFailure();
        out = *value;
    } else if constexpr (std::is_same_v<T, TextMap>) {
        // Emptied first so that a repeated key replaces the earlier map instead of merging with
        // it.
        out.clear();
        reader.beginObject();
        bool first = true;
        std::string_view key;
        std::string name;
        while (reader.nextKey(first, key)) {
            // One string holds each key in turn, which lets its capacity be reused from entry to
            // entry.
            name.assign(key);
            out.set(name, reader.readText());
        }
    } else if constexpr (detail::IsOptional<T>::value) {
        if (reader.readNull()) {
            out.reset();
        } else {
            // Read into a separate value and moved in afterwards, so a throw leaves the member as
            // it was.
            typename T::value_type value{};
            readValue(reader, mode, value);
            out = std::move(value);
        }
    } else if constexpr (detail::IsShared<T>::value) {
        if (reader.readNull()) {
            out.reset();
        } else {
            // A new object is made even when out already holds one, because the old one may have
            // other owners who must not see it change.
            auto value = std::make_shared<typename T::element_type>();
            readValue(reader, mode, *value);
            out = std::move(value);
        }
    } else if constexpr (detail::IsVector<T>::value) {
        out.clear();
        reader.beginArray();
        bool first = true;
        while (reader.nextElement(first)) {
            // The element is added before it is read, so a failure part way leaves the list
            // holding the elements so far and the unfinished one.
            out.emplace_back();
            if constexpr (Declared<typename T::value_type>) {
                detail::readRecord(reader, mode, out.back());  // fresh: no reset needed
            } else {
                readValue(reader, mode, out.back());
            }
        }
    } else if constexpr (Declared<T>) {
        out = T{};  // a repeated key starts again from the defaults
        detail::readRecord(reader, mode, out);
    } else {
        static_assert(detail::kAlwaysFalse<T>, "no JSON rules for this field type");
    }
}

template <class T>
void writeValue(json::JsonWriter& writer, const T& value) {
    if constexpr (std::is_same_v<T, std::string>) {
        writer.string(value);
    } else if constexpr (std::is_same_v<T, bool>) {
        writer.boolean(value);
    } else if constexpr (std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::int64_t>) {
        writer.integer(value);
    } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
        std::string text;
        // Goes through the text form so that JSON and printed records show a number alike, then
        // raw writes it without quotes.
        appendText(text, value);
        writer.raw(text);
    } else if constexpr (std::is_same_v<T, TextMap>) {
        writer.beginObject();
        // Entries come out in the map's own iteration order.
        for (const auto& [key, text] : value) {
            writer.key(key);
            writer.string(text);
        }
        writer.endObject();
    } else if constexpr (detail::IsOptional<T>::value || detail::IsShared<T>::value) {
        if (value) {
            writeValue(writer, *value);
        } else {
            writer.null();
        }
    } else if constexpr (detail::IsVector<T>::value) {
        writer.beginArray();
        // Commas between elements are left to the writer, which tracks them across nested calls.
        for (const auto& element : value) writeValue(writer, element);
        writer.endArray();
    } else if constexpr (Declared<T>) {
        detail::writeRecord(writer, value);
    } else {
        static_assert(detail::kAlwaysFalse<T>, "no JSON rules for this field type");
    }
}

template <class Out, class T>
void writeText(Out& out, const T& value) {
    if constexpr (std::is_same_v<T, std::string>) {
        out.value(value);
    } else if constexpr (std::is_same_v<T, bool>) {
        // Booleans and absent values use literal while a string goes to value, so an output can
        // tell an absent member from the string "null".
        out.literal(value ? "true" : "false");
    } else if constexpr (std::is_arithmetic_v<T>) {
        // This branch covers every arithmetic type except bool, which was taken above, so it
        // admits more integer types than the JSON and hash functions do.
        std::string number;
        if constexpr (std::is_same_v<T, float>) json::appendFloat(number, value);
        else if constexpr (std::is_same_v<T, double>) json::appendDouble(number, value);
        else detail::appendInteger(number, value);
        out.value(number);
    } else if constexpr (std::is_same_v<T, TextMap>) {
        out.words("{");
        bool first = true;
        for (const auto& [key, text] : value) {
            if (!first) out.words(", ");
            first = false;
            out.key(key);
            out.words("=");
            out.value(text);
        }
        out.words("}");
    } else if constexpr (detail::IsOptional<T>::value || detail::IsShared<T>::value) {
        if (value) {
            writeText(out, *value);
        } else {
            out.literal("null");
        }
    } else if constexpr (detail::IsVector<T>::value) {
        out.words("[");
        bool first = true;
        for (const auto& element : value) {
            if (!first) out.words(", ");
            first = false;
            writeText(out, element);
        }
        out.words("]");
    } else if constexpr (ByIdentity<T>) {
        // Tested before Declared: a class with both traits prints its identity text and its fields
        // stay out of the output.
        out.words(value.toString());
    } else if constexpr (Declared<T>) {
        detail::writeRecordText(out, value);
    } else {
        static_assert(detail::kAlwaysFalse<T>, "no text form for this field type");
    }
}

template <class T>
void appendText(std::string& out, const T& value) {
    // Appends to what out already holds, which lets callers build a longer text piece by piece.
    detail::WholeText whole{out};
    writeText(whole, value);
}

template <class T>
std::int32_t hashOf(const T& value) {
    if constexpr (std::is_same_v<T, std::string>) {
        return text::textHash(value);
    } else if constexpr (std::is_same_v<T, bool>) {
        return value ? 1 : 0;
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
        return value;
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        const auto bits = static_cast<std::uint64_t>(value);
        // Folds the upper half into the lower so that both count: 4294967296 hashes to 1, and -1
        // hashes to 0 because its halves cancel.
        return detail::wrap(static_cast<std::uint32_t>(bits ^ (bits >> 32)));
    } else if constexpr (std::is_same_v<T, float>) {
        // Hashing the bits matches equalValues, which compares the bits too: 0.0 and -0.0 are
        // different values here.
        return std::bit_cast<std::int32_t>(value);
    } else if constexpr (std::is_same_v<T, double>) {
        const auto bits = std::bit_cast<std::uint64_t>(value);
        return detail::wrap(static_cast<std::uint32_t>(bits ^ (bits >> 32)));
    } else if constexpr (std::is_same_v<T, TextMap>) {
        // Addition does not depend on order, so maps with the same entries hash alike whatever
        // order they are visited in.
        std::uint32_t sum = 0;
        for (const auto& [key, text] : value) {
            sum += static_cast<std::uint32_t>(text::textHash(key) ^ text::textHash(text));
        }
        return detail::wrap(sum);
    } else if constexpr (detail::IsOptional<T>::value || detail::IsShared<T>::value) {
        // An absent value shares its hash with an integer 0 or false; equality still tells them
        // apart.
        return value ? hashOf(*value) : 0;
    } else if constexpr (detail::IsVector<T>::value) {
        // Lists start from 1, unlike records: an empty list hashes to 1 and a list holding the
        // integer 5 to 31 + 5 = 36.
        std::int32_t h = 1;
        for (const auto& element : value) h = detail::combine(h, hashOf(element));
        return h;
    } else if constexpr (ByIdentity<T>) {
        return value.hashCode();
    } else if constexpr (Declared<T>) {
        return detail::hashRecord(value);
    } else {
        static_assert(detail::kAlwaysFalse<T>, "no hash for this field type");
    }
}

template <class T>
bool equalValues(const T& a, const T& b) {
    if constexpr (std::is_same_v<T, float>) {
        // Comparing bits makes a NaN equal to another with the same bits, which == would deny, so
        // a record holding one still equals its copy.
        return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
    } else if constexpr (std::is_same_v<T, double>) {
        return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
    } else if constexpr (detail::IsShared<T>::value) {
        if constexpr (ByIdentity<typename T::element_type>) {
            // Two pointers to identity classes are equal only when they point to the same object
            // or are both null.
            return a == b;
        } else {
            // The pointer test settles shared and both-null cases first; contents are compared
            // only when neither side is null.
            return a == b || (a && b && equalValues(*a, *b));
        }
    } else if constexpr (detail::IsOptional<T>::value) {
        // The presence check comes first, so both sides hold a value whenever they are
        // dereferenced.
        return a.has_value() == b.has_value() && (!a || equalValues(*a, *b));
    } else if constexpr (detail::IsVector<T>::value) {
        // Equal sizes are also what keeps the index into b within bounds.
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!equalValues(a[i], b[i])) return false;
        }
        return true;
    } else if constexpr (ByIdentity<T>) {
        return &a == &b;
    } else if constexpr (Declared<T>) {
        return detail::equalRecords(a, b);
    } else {
        // Strings, booleans, integers and TextMap rely on their own operator==. There is no
        // static_assert here, so any other type with that operator is accepted too.
        return a == b;
    }
}

// --- entry points ---------------------------------------------------------------------------

// Reads one value from a whole JSON text: a record from an object, a list from an array.
// Throws json::JsonDecodingFailure (syntax, kinds, undeclared keys), MissingFieldFailure or
// NumberFormatFailure.
template <class T>
T read(std::string_view json, Mode mode = Mode::Strict) {
    json::JsonReader reader(json);
    T value{};
    readValue(reader, mode, value);
    // Without this check, text after a complete value would go unnoticed, as in "{} x".
    reader.expectEnd();
    return value;
}

// Writes a value (record, list, map...) as compact JSON: every field, declaration order.
template <class T>
std::string write(const T& value) {
    std::string out;
    json::JsonWriter writer(out);
    writeValue(writer, value);
    return out;
}

template <class T>
std::string text(const T& value) {
    std::string out;
    appendText(out, value);
    return out;
}

template <class T>
std::int32_t hash(const T& value) {
    return hashOf(value);
}

template <class T>
bool equal(const T& a, const T& b) {
    return equalValues(a, b);
}

// A value in its text form on a log line ("User(sub=<36 bytes #3fa9>, username=...)"):
// the record's words as written, each field's value shown as the value of a JSON member of the
// field's name shows (text::json), but an absent value and a boolean shown as written ("null",
// "true", "false"), whatever the field: they carry nothing of a person.
template <class T>
struct TextForm {
    // Only a reference is kept, so the form must be used while the value lives; one made from a
    // temporary has to be consumed within the same expression.
    const T& value;
};
template <class T>
TextForm<T> textForm(const T& value) {
    return {value};
}
template <class T>
void appendShown(text::LineText& line, TextForm<T> form) {
    // Adapts the log line to the output interface of writeText, so this form follows the same walk
    // as the whole text and differs only in how each piece is shown.
    text::MemberText out(line);
    writeText(out, form.value);
}

}  // namespace tarvo::foundation::record
