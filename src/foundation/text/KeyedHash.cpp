#include "foundation/text/KeyedHash.hpp"

#include <pthread.h>
#include <sodium.h>

#include <array>
#include <cstring>
#include <stdexcept>

namespace tarvo::foundation::text {

namespace {

using Key = std::array<unsigned char, crypto_shorthash_KEYBYTES>;

Key key;

void drawKey() { randombytes_buf(key.data(), key.size()); }

// Drawn on first use, and again in a forked child, which is another process with lines of its
// own.
const Key& processKey() {
    static const bool drawn = [] {
        if (sodium_init() < 0) throw std::runtime_error("libsodium could not start");
        drawKey();
        pthread_atfork(nullptr, nullptr, drawKey);
        return true;
    }();
    (void)drawn;
    return key;
}

}  // namespace

std::uint64_t keyedHash(std::string_view text) {
    unsigned char out[crypto_shorthash_BYTES];
    crypto_shorthash(out, reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                     processKey().data());
    std::uint64_t hash = 0;
    std::memcpy(&hash, out, sizeof hash);
    return hash;
}

}  // namespace tarvo::foundation::text
