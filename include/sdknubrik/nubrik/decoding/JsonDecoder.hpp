#pragma once

#include <memory>
#include <string_view>

#include "sdknubrik/nubrik/Export.hpp"
#include "sdknubrik/nubrik/decoding/Decoder.hpp"

namespace nubrik {

namespace detail {
struct JsonDocument;
}

// A decoder over one JSON text. It reads the whole text when it is made and keeps only the top
// object's own values, so its containers need neither the text nor the decoder afterwards.
//
// How values are told apart:
// - A text is only a JSON string (valid UTF-8, kept byte for byte after unescaping). A number,
//   true, false or a string of digits is never a text.
// - An integer is a JSON number whose exact decimal value is a whole number from -2^63 to
//   2^63-1, however it is written: 1.0, 10e-1 and 1E2 read as 1, 1 and 100; 1.5, 2^63 and
//   1.0000000000000001 are not integers. A string of digits ("12"), true and false are not
//   integers either.
// - Objects, lists, booleans and every other number are "other": present, but of no readable
//   type.
// - A key given twice keeps its later value.
//
// A text that is not one well-formed JSON value fails when the decoder is made, with InvalidJson
// and the byte offset where reading stopped: any byte after the value fails, a NUL byte too (a
// NUL never ends the text; the view's size does). Nothing but DecodingError is thrown, and
// nothing is read outside the given text.
class NUBRIK_EXPORT JsonDecoder final : public Decoder {
public:
    explicit JsonDecoder(std::string_view json);
    ~JsonDecoder() override;

    std::unique_ptr<KeyedContainer> keyedContainer() const override;

private:
    std::shared_ptr<const detail::JsonDocument> document_;
};

}  // namespace nubrik
