// The sign-in token of a server that listens beyond this machine: read from a file, at least
// 128 bits, and compared in constant time so the time of a refusal tells nothing about it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace qs::web {

// The shortest token taken: 32 characters, as many as 16 random bytes give in hexadecimal.
inline constexpr std::size_t kShortestToken = 32;

// Reads the token (the file's first line, trailing blanks and line end cut); false with the
// reason in `why` when the file cannot be read or the token is shorter than kShortestToken,
// holds blanks or control bytes.
bool ReadToken(const std::filesystem::path& file, std::string& token, std::string& why);

// True when `given` is the token; the time taken depends on the lengths only.
bool SameToken(std::string_view given, std::string_view token);

// The value of cookie `name` in a Cookie header; empty when it is not there.
std::string CookieValue(std::string_view header, std::string_view name);

// The token of an "Authorization: Bearer TOKEN" header; empty for any other.
std::string BearerToken(std::string_view header);

}  // namespace qs::web
