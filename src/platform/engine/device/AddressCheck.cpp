/*
 * Decides whether an address may be opened and, if not, says why: an empty result means accepted,
 * anything else is the reason as a phrase for a message. The checks narrow step by step, from
 * length and characters to the scheme and, for web addresses, the host and port, and later steps
 * rely on earlier ones having passed. A separate helper makes text fit for a log line.
 */
#include "platform/engine/device/AddressCheck.h"

#include <cctype>

namespace engine {

namespace {
constexpr size_t kMaxAddressLength = 8192;

bool IsAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsHex(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// An allow-list of ASCII characters: spaces, quotes, backslashes, control characters and bytes
// above 0x7f are refused and have to arrive as %-escapes.
bool IsUrlChar(char c) {
    if (IsAlpha(c) || IsDigit(c)) return true;
    switch (c) {
        case '-':
        case '.':
        case '_':
        case '~':  // unreserved
        case ':':
        case '/':
        case '?':
        case '#':
        case '[':
        case ']':
        case '@':  // general delimiters
        case '!':
        case '$':
        case '&':
        case '\'':
        case '(':
        case ')':
        case '*':
        case '+':
        case ',':
        case ';':
        case '=':  // sub-delimiters
        case '%':
            return true;
        default:
            return false;
    }
}

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast matters because std::tolower is undefined for negative values other than EOF, which
    // a signed char can hold.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// host[:port], the host a name or an IPv4 address.
std::string CheckAuthority(std::string_view authority) {
    if (authority.empty()) return "it names no host";
    if (authority.find('@') != std::string_view::npos) return "it carries a user name";
    std::string_view host = authority;
    // Splits at the first colon, so a bracketed IPv6 host is refused: "[::1]" leaves ":1]" as the
    // port, which is not all digits.
    if (const size_t colon = authority.find(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        const std::string_view port = authority.substr(colon + 1);
        if (port.empty() || port.size() > 5) return "its port is not a number";
        for (char c : port)
            if (!IsDigit(c)) return "its port is not a number";
    }
    if (host.empty()) return "it names no host";
    if (host.front() == '.' || host.front() == '-' || host.back() == '-') return "its host name is malformed";
    for (char c : host)
        if (!IsAlpha(c) && !IsDigit(c) && c != '-' && c != '.')
            return "its host name has characters a host cannot have";
    if (host.find("..") != std::string_view::npos) return "its host name is malformed";
    return {};
}
}  // namespace

std::string CheckOpenableAddress(std::string_view address) {
    if (address.empty()) return "the address is empty";
    if (address.size() > kMaxAddressLength) return "the address is too long";
    for (size_t i = 0; i < address.size(); ++i) {
        const char c = address[i];
        if (!IsUrlChar(c)) return "it contains a character that has no place in an address";
        // The length test comes first so the two lookups stay inside the text: in "ab%4" the % is
        // at 2, and 2 + 2 reaches the size of 4, so it is refused.
        if (c == '%' && (i + 2 >= address.size() || !IsHex(address[i + 1]) || !IsHex(address[i + 2])))
            return "it contains a malformed %-escape";
    }
    const size_t colon = address.find(':');
    if (colon == std::string_view::npos || colon == 0) return "it has no scheme such as https:";
    // Lowered so that "HTTPS" matches the comparisons below.
    const std::string scheme = Lower(address.substr(0, colon));
    // Also catches a colon that belongs to a later part: "a/b:c" yields "a/b", and the slash is
    // refused.
    for (char c : scheme)
        if (!IsAlpha(c) && !IsDigit(c) && c != '+' && c != '-' && c != '.')
            return "it has no scheme such as https:";
    const std::string_view rest = address.substr(colon + 1);
    if (!rest.starts_with("//")) return "the scheme is not followed by //";
    const std::string_view afterSlashes = rest.substr(2);
    if (scheme == "http" || scheme == "https") {
        // The authority ends at the first of these characters; with none, end is npos and substr
        // takes the whole rest. An @ in the path or query is thus not mistaken for a user name.
        const size_t end = afterSlashes.find_first_of("/?#");
        return CheckAuthority(afterSlashes.substr(0, end));
    }
    if (scheme == "market") {
        if (afterSlashes.empty()) return "the store address names nothing";
        return {};
    }
    return "only http, https and store (market) addresses are opened, not " + scheme + ":";
}

std::string PrintableForLog(std::string_view text) {
    constexpr size_t kMax = 300;
    std::string out;
    for (size_t i = 0; i < text.size() && i < kMax; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Control characters, line breaks included, become '?', so the text stays on one log line.
        // Bytes from 0x80 up pass unchanged; as unsigned values they are not below 0x20.
        out += c < 0x20 || c == 0x7f ? '?' : static_cast<char>(c);
    }
    if (text.size() > kMax) out += "...";
    return out;
}

}  // namespace engine
