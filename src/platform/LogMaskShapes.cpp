#include "platform/LogMaskShapes.hpp"

#include <algorithm>
#include <cctype>

#include "platform/LogMask.hpp"

namespace tarvo::platform::logmask {

namespace {

// Whether `run` is `pattern`, where 'a' stands for a letter, '9' for a digit, '*' for either
// and any other character for itself, in either case.
bool hasShape(std::string_view run, std::string_view pattern) {
    if (run.size() != pattern.size()) return false;
    for (std::size_t i = 0; i < run.size(); ++i) {
        const char c = run[i];
        const char p = pattern[i];
        const bool fits = p == 'a'   ? isLetter(c)
                          : p == '9' ? isDigit(c)
                          : p == '*' ? isAlnum(c)
                                     : std::tolower(static_cast<unsigned char>(c)) == p;
        if (!fits) return false;
    }
    return true;
}

// A CURP, an RFC (of a person or a company), a voter key, or a run of capitals and digits as
// long as one (the card's other numbers), with at least four letters and six digits.
bool isIdentityNumber(std::string_view run) {
    if (run.size() < 12 || run.size() > 20) return false;
    for (const char* shape : {"aaaa999999aaaaaa*9", "aaaa999999***", "aaa999999***",
                              "aaaaaa99999999a999"}) {
        if (hasShape(run, shape)) return true;
    }
    int letters = 0, digits = 0;
    for (const char c : run) {
        if (c >= 'A' && c <= 'Z') {
            ++letters;
        } else if (isDigit(c)) {
            ++digits;
        } else {
            return false;
        }
    }
    return letters >= 4 && digits >= 6;
}

// `run` with its runs of ten and more digits masked.
void appendMaskedDigitRuns(std::string& out, std::string_view run) {
    std::size_t i = 0;
    while (i < run.size()) {
        std::size_t end = i;
        while (end < run.size() && isDigit(run[end])) ++end;
        if (end - i >= 10) {
            out += LogMask::maskedValue(run.substr(i, end - i));
        } else {
            if (end == i) ++end;
            out.append(run.substr(i, end - i));
        }
        i = end;
    }
}

bool isSeparator(char c) { return c == ' ' || c == '-' || c == '.' || c == '/' || c == '(' || c == ')'; }

bool isHexLiteral(std::string_view run) {
    return run.size() > 2 && (run.starts_with("0x") || run.starts_with("0X")) &&
           std::all_of(run.begin() + 2, run.end(),
                       [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace

bool isBase64Character(char c) {
    return isAlnum(c) || c == '+' || c == '/' || c == '=' || c == '-' || c == '_';
}

// Names and ids, even long ones made of words, switch between capitals, small letters and
// digits a few times only.
bool isEncodedPayload(std::string_view text) {
    if (text.starts_with("data:") && text.find(";base64,") != std::string_view::npos) return true;
    if (text.size() < 32) return false;
    enum class Kind { None, Upper, Lower, Digit };
    Kind last = Kind::None;
    std::size_t switches = 0;
    bool upper = false, lower = false, digit = false;
    for (const char c : text) {
        if (!isBase64Character(c) && c != '.') return false;
        const Kind kind = (c >= 'A' && c <= 'Z')   ? Kind::Upper
                          : (c >= 'a' && c <= 'z') ? Kind::Lower
                          : isDigit(c)             ? Kind::Digit
                                                   : Kind::None;
        if (kind == Kind::None) continue;
        upper = upper || kind == Kind::Upper;
        lower = lower || kind == Kind::Lower;
        digit = digit || kind == Kind::Digit;
        if (last != Kind::None && kind != last) ++switches;
        last = kind;
    }
    // Encoded bytes are nearly all letters and digits; a rule of dashes is not a payload.
    const auto signs = std::count_if(text.begin(), text.end(), [](char c) { return !isAlnum(c); });
    return upper && lower && digit && switches >= std::max<std::size_t>(6, text.size() / 8) &&
           static_cast<std::size_t>(signs) * 8 <= text.size();
}

bool isEmailAddress(std::string_view word) {
    const auto at = word.find('@');
    return at != std::string_view::npos && at > 0 && word.find('.', at) != std::string_view::npos &&
           std::all_of(word.begin(), word.end(), [](char c) {
               return isAlnum(c) || c == '.' || c == '_' || c == '%' || c == '+' || c == '-' ||
                      c == '@';
           });
}

// Groups of digits joined by single separators (a space, a dash, a dot, a slash, brackets
// around an area code): "+52 (55) 1234-9876", "4915 6611 2233 4455", "15/01/1990",
// "-99.133208".
std::size_t numberEnd(std::string_view text, std::size_t start) {
    std::size_t i = start;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (i < text.size() && text[i] == '(') ++i;
    std::size_t digits = 0, groups = 0, end = i;
    std::size_t lengths[3] = {};
    char separators[2] = {};
    while (i < text.size() && isDigit(text[i])) {
        const std::size_t from = i;
        while (i < text.size() && isDigit(text[i])) ++i;
        if (groups < 3) lengths[groups] = i - from;
        ++groups;
        digits += i - from;
        end = i;
        // One separator, or a bracket and a space around an area code.
        std::size_t next = i;
        while (next < text.size() && next - i < 2 && isSeparator(text[next])) ++next;
        const bool joined = next - i == 1 || (next - i == 2 && (text[i] == ')' || text[next - 1] == '('));
        if (next == i || !joined || next >= text.size() || !isDigit(text[next])) break;
        if (groups <= 2) separators[groups - 1] = text[i];
        i = next;
    }
    if (groups == 0) return std::string_view::npos;
    const bool wordEnds = end == text.size() || !isLetter(text[end]);
    if (digits >= 10 && wordEnds) return end;
    const char s = separators[0];
    const bool date = groups == 3 && (s == '/' || s == '-') && separators[1] == s &&
                      ((lengths[0] <= 2 && lengths[1] <= 2 && lengths[2] == 4) ||
                       (lengths[0] == 4 && lengths[1] <= 2 && lengths[2] <= 2));
    if (date) return end;
    // Degrees with the five and more decimals a located device gives.
    const bool coordinate =
        groups == 2 && s == '.' && lengths[0] <= 3 && lengths[1] >= 5 && wordEnds;
    return coordinate ? end : std::string_view::npos;
}

void appendMaskedNumbers(std::string& out, std::string_view word) {
    std::size_t i = 0;
    while (i < word.size()) {
        std::size_t end = i;
        if (isAlnum(word[i])) {
            while (end < word.size() && isAlnum(word[end])) ++end;
            const std::string_view run = word.substr(i, end - i);
            if (isHexLiteral(run)) {
                // An object's address or a hash the library prints: no person's number is
                // written in hex with a 0x before it.
                out += run;
            } else if (isIdentityNumber(run)) {
                out += LogMask::maskedValue(run);
            } else {
                appendMaskedDigitRuns(out, run);
            }
        } else {
            out += word[i];
            end = i + 1;
        }
        i = end;
    }
}

}  // namespace tarvo::platform::logmask
