// The sign-in token.
#include "web/token.h"

#include "os/file_io.h"

namespace qs::web {

bool ReadToken(const std::filesystem::path& file, std::string& token, std::string& why) {
  if (NameStatus(file, true).kind != FileStatus::Kind::kPlain) {
    why = "token file '" + file.string() + "' is not a readable file";
    return false;
  }
  std::string bytes;
  // An empty file is refused here with the same reason as one that fails to read.
  if (!ReadFileQuietly(file, bytes) || bytes.empty()) {
    why = "token file '" + file.string() + "' cannot be read";
    return false;
  }
  // The first line alone.
  std::string line = bytes.substr(0, bytes.find('\n'));
  // Cut before the check below, which would otherwise refuse the '\r' of a file with CRLF line
  // ends. Leading blanks are not cut and so are refused.
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
    line.pop_back();
  }
  // The cast matters: as a signed char, a byte from 0x80 up would be negative and count as a
  // control byte. A ';' has to be refused because CookieValue ends a value there.
  for (char c : line) {
    auto b = static_cast<unsigned char>(c);
    if (b <= 0x20 || b == 0x7f || c == ';' || c == ',' || c == '"' || c == '\\') {
      why = "the token holds a blank, a control byte or one of ; , \" \\";
      return false;
    }
  }
  if (line.size() < kShortestToken) {
    why = "the token is shorter than " + std::to_string(kShortestToken) +
          " characters (make one with: openssl rand -hex 16)";
    return false;
  }
  // `token` is set only once every check has passed; on failure the caller's value is untouched.
  token = line;
  return true;
}

bool SameToken(std::string_view given, std::string_view token) {
  // Every byte of the longer text is looked at, whatever differs first.
  const std::size_t n = given.size() > token.size() ? given.size() : token.size();
  // Unequal lengths count as a difference from the start, because the loop reads missing bytes as
  // 0 and a text with an added zero byte would otherwise match.
  unsigned diff = given.size() == token.size() ? 0U : 1U;
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned a = i < given.size() ? static_cast<unsigned char>(given[i]) : 0U;
    const unsigned b = i < token.size() ? static_cast<unsigned char>(token[i]) : 0U;
    diff |= a ^ b;
  }
  // With no token set nothing matches, not even an empty text.
  return diff == 0 && !token.empty();
}

std::string CookieValue(std::string_view header, std::string_view name) {
  std::size_t at = 0;
  while (at < header.size()) {
    std::size_t end = header.find(';', at);
    if (end == std::string_view::npos) end = header.size();
    std::string_view pair = header.substr(at, end - at);
    while (!pair.empty() && pair.front() == ' ') pair.remove_prefix(1);
    // The '=' must follow the name directly, so a search for "a" passes over "ab=1". The size test
    // comes first to keep that index in range.
    if (pair.size() > name.size() && pair.substr(0, name.size()) == name &&
        pair[name.size()] == '=') {
      return std::string(pair.substr(name.size() + 1));
    }
    at = end + 1;
  }
  return "";
}

// What follows the one blank is returned as it stands; a second blank would stay in it and fail
// the comparison.
std::string BearerToken(std::string_view header) {
  constexpr std::string_view kScheme = "Bearer ";
  if (header.size() <= kScheme.size() || header.substr(0, kScheme.size()) != kScheme) return "";
  return std::string(header.substr(kScheme.size()));
}

}  // namespace qs::web
