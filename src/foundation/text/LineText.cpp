#include "foundation/text/LineText.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>
#include <optional>
#include <utility>

#include "foundation/text/KeyedHash.hpp"

namespace tarvo::foundation::text {

namespace detail {
void valueCountDiffersFromPlaceholders() {}
}  // namespace detail

namespace {

// The length of the control character at `i`, 0 when there is none: C0 controls and DEL, the
// C1 controls (U+0080..U+009F) and U+2028, U+2029.
std::size_t controlAt(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) {
        return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u;
    };
    const unsigned c = byte(i);
    if (c < 0x20 || c == 0x7f) return 1;
    if (c == 0xC2 && byte(i + 1) >= 0x80 && byte(i + 1) <= 0x9F) return 2;
    if (c == 0xE2 && byte(i + 1) == 0x80 && (byte(i + 2) == 0xA8 || byte(i + 2) == 0xA9)) return 3;
    return 0;
}

unsigned codePointAt(std::string_view text, std::size_t i, std::size_t length) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    if (length == 1) return byte(i);
    if (length == 2) return byte(i + 1);
    return byte(i + 2) == 0xA8 ? 0x2028 : 0x2029;
}

constexpr std::array<bool, 256> kTokenByte = [] {
    std::array<bool, 256> table{};
    for (unsigned c = '0'; c <= '9'; ++c) table[c] = true;
    for (unsigned c = 'a'; c <= 'z'; ++c) table[c] = table[c - 'a' + 'A'] = true;
    table['_'] = table['-'] = table['.'] = table[':'] = true;
    return table;
}();

std::size_t decimalDigits(std::size_t n) {
    std::size_t digits = 1;
    while (n >= 10) n /= 10, ++digits;
    return digits;
}

// A port as libcurl reads one: decimal digits up to 65535, or none at all.
bool isPort(std::string_view port) {
    unsigned value = 0;
    for (const char c : port) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<unsigned>(c - '0');
        if (value > 0xffff) return false;
    }
    return true;
}

// The host and port of an authority as libcurl takes them without decoding: a name of plain
// bytes or a bracketed IPv6 address, then ":" and a port, or no port.
bool isHostAndPort(std::string_view text) {
    if (text.starts_with('[')) {
        const auto close = text.find(']');
        if (close == std::string_view::npos || close == 1) return false;
        if (text.substr(1, close - 1).find_first_not_of("0123456789abcdefABCDEF:.") !=
            std::string_view::npos)
            return false;
        const auto rest = text.substr(close + 1);
        return rest.empty() || (rest.front() == ':' && isPort(rest.substr(1)));
    }
    const auto colon = text.find(':');
    const auto host = text.substr(0, colon);
    if (host.empty()) return false;
    for (const char c : host)
        if (static_cast<unsigned char>(c) >= 0x80 ||
            std::string_view(" /:#?!@{}[]\\$'\"^`*<>=;,+&()%").find(c) != std::string_view::npos)
            return false;
    return colon == std::string_view::npos || isPort(text.substr(colon + 1));
}

}  // namespace

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    const auto lower = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

bool isShortToken(std::string_view text) {
    if (text.empty() || text.size() > 64) return false;
    // More than four digits may be a person's number (a phone, a date, an identity or card
    // number), whatever the key or the letters around them say, and however it is written:
    // separators, doubled ones and a month's letters ("55_3322_1100", "5533--2211",
    // "15-ENE-1990", "15ENE1990") all leave its digits in the text, so the digits are counted
    // in all, not in runs. The ids, versions and error codes a line shows hold a few.
    std::size_t digits = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (!kTokenByte[byte]) return false;
        if (c >= '0' && c <= '9' && ++digits > 4) return false;
    }
    return true;
}

std::optional<std::pair<std::string_view, std::string_view>> aroundUserInfo(std::string_view url) {
    // The HTTP client hands its URLs to libcurl, which parses them guessing a missing scheme
    // (a URL with none goes out as http, user-info and all), and lets only http and https
    // through. So only a URL that names http or https is read here: one without a scheme may
    // still reach a server with its user-info, and shows whole as an outside value. The
    // parser's rules, as far as they decide where the user-info is: no control byte or blank
    // anywhere; a scheme followed by ":" and one to three slashes; the authority up to the
    // first "/", "?" or "#"; the user-info before an "@" in it (a second "@" would stand in
    // the host, which it refuses); a host of plain name bytes or a bracketed IPv6 address; a
    // decimal port up to 65535, or none after the colon. A host it would decode or convert
    // (percent escapes, international names) is not read here, so such a URL shows as an
    // outside value.
    for (const char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return std::nullopt;
    const auto colon = url.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const auto scheme = url.substr(0, colon);
    if (!equalsIgnoringCase(scheme, "http") && !equalsIgnoringCase(scheme, "https"))
        return std::nullopt;
    const auto start = url.find_first_not_of('/', colon + 1);
    if (start == std::string_view::npos) return std::nullopt;
    const auto slashes = start - (colon + 1);
    if (slashes < 1 || slashes > 3) return std::nullopt;
    const auto authority = url.substr(start, url.find_first_of("/?#", start) - start);
    const auto at = authority.find('@');
    if (at != std::string_view::npos && authority.find('@', at + 1) != std::string_view::npos)
        return std::nullopt;
    const auto hostAndPort = at == std::string_view::npos ? authority : authority.substr(at + 1);
    if (!isHostAndPort(hostAndPort)) return std::nullopt;
    if (at == std::string_view::npos) return std::pair{url, std::string_view()};
    return std::pair{url.substr(0, start), url.substr(start + at + 1)};
}

void LineText::put(std::string_view text) {
    size_ += text.size();
    if (out_.size() < keep_) out_.append(text.substr(0, keep_ - out_.size()));
}

void LineText::put(char c) {
    ++size_;
    if (out_.size() < keep_) out_ += c;
}

void LineText::words(std::string_view text) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length =
            detail::kMayBeginControl[static_cast<unsigned char>(text[i])] ? controlAt(text, i) : 0;
        if (length == 0) {
            ++i;
            continue;
        }
        put(text.substr(start, i - start));
        switch (const unsigned code = codePointAt(text, i, length)) {
            case '\n': put("\\n"); break;
            case '\r': put("\\r"); break;
            case '\t': put("\\t"); break;
            default: {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", code);
                put(escape);
            }
        }
        i += length;
        start = i;
    }
    put(text.substr(start));
}

void LineText::outside(std::string_view value) {
    if (value.empty()) {
        put("<0 bytes>");
        return;
    }
    // "<N bytes #hhhh>": past the kept bytes only its length counts, and the hash is not made.
    const std::size_t digits = decimalDigits(value.size());
    constexpr std::string_view kRest = " bytes #hhhh>";
    if (out_.size() >= keep_) {
        size_ += 1 + digits + kRest.size();
        return;
    }
    char form[48];
    char* at = form + 1 + digits;
    form[0] = '<';
    for (std::size_t n = value.size(); at != form + 1; n /= 10) *--at = static_cast<char>('0' + n % 10);
    at = form + 1 + digits;
    for (const char c : kRest) *at++ = c;
    static constexpr char kHex[] = "0123456789abcdef";
    const auto hash = static_cast<unsigned>(keyedHash(value) & 0xffffu);
    for (int i = 0; i < 4; ++i) at[-2 - i] = kHex[(hash >> (4 * i)) & 0xf];
    put(std::string_view(form, 1 + digits + kRest.size()));
}

void LineText::token(std::string_view text) {
    if (isShortToken(text)) put(text);
    else outside(text);
}

void LineText::shownForm(std::string_view kept, std::size_t size) {
    put(kept);
    size_ += size - std::min(size, kept.size());
}

std::string LineText::finish() && {
    if (size_ <= keep_) return std::move(out_);
    // A cut ends on a whole UTF-8 character.
    std::size_t cut = out_.size();
    if (cut < size_) {
        std::size_t start = cut;
        while (start > 0 && (static_cast<unsigned char>(out_[start - 1]) & 0xC0) == 0x80) --start;
        if (start > 0) {
            const auto lead = static_cast<unsigned char>(out_[start - 1]);
            const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
            if (length > 1 && cut - (start - 1) < length) cut = start - 1;
        }
    }
    out_.resize(cut);
    out_ += "... (" + std::to_string(size_) + " bytes)";
    return std::move(out_);
}

void appendShown(LineText& line, const Failure& failure) {
    line.words(failure.typeName());
    if (failure.message()) {
        line.words(": ");
        appendShown(line, FailureMessage{failure});
    }
}

void appendShown(LineText& line, FailureMessage message) {
    const Failure& failure = message.failure;
    if (failure.shownMessage()) line.words(*failure.shownMessage());  // escaped when made
    else if (failure.message()) line.outside(*failure.message());
    else line.words("null");
}

void appendShown(LineText& line, MadeUrl value) {
    if (const auto around = aroundUserInfo(value.text)) {
        line.words(around->first);
        line.words(around->second);
    } else {
        line.outside(value.text);
    }
}

void appendPlain(std::string& text, MadeUrl value) {
    // Uncut: a plain text keeps the whole URL, as it keeps every other value.
    LineText line(std::numeric_limits<std::size_t>::max());
    appendShown(line, value);
    text += std::move(line).finish();
}

void appendShown(LineText& line, const ShownValue& value) { line.shownForm(value.kept(), value.size()); }

void appendShown(LineText& line, const void* address) {
    char text[32];
    const int n = std::snprintf(text, sizeof text, "%p", address);
    line.words(std::string_view(text, static_cast<std::size_t>(n)));
}

}  // namespace tarvo::foundation::text
