// A count and its noun, singular for one: "1 open order line", "2 problems".
#pragma once

#include <string>
#include <string_view>

namespace qs {

// `many` defaults to `one` and an s.
inline std::string Counted(long n, std::string_view one, std::string_view many = {}) {
  std::string text = std::to_string(n) + " ";
  if (n == 1) return text.append(one);
  if (many.empty()) return text.append(one).append("s");
  return text.append(many);
}

}  // namespace qs
