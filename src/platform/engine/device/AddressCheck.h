#pragma once
// Which addresses the game may hand to the system's browser or store app.
#include <string>
#include <string_view>

namespace engine {

/// Empty when `address` may be opened, else why not. Accepted: http:// and https:// addresses with a
/// plain host name (letters, digits, '-', '.'; an optional :port; no user name), and store addresses
/// market://<something>. The rest of the address may use the characters of a URL (RFC 3986: letters,
/// digits, -._~:/?#[]@!$&'()*+,;= and %XX escapes) and nothing else: no spaces, control characters,
/// quotes, backslashes, <>^`{|} or bytes beyond ASCII. Such characters are harmless to the opener,
/// which never goes through a shell and passes the address as one argument, but they have no place in
/// a well-formed address and usually mean broken data. Everything else (file:, javascript:, data:,
/// ftp:, intent:, empty, over 8192 characters) is refused.
std::string CheckOpenableAddress(std::string_view address);

/// `text` for a log line: control characters shown as '?', cut to a readable length.
std::string PrintableForLog(std::string_view text);

}  // namespace engine
