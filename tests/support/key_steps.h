// Named key steps, so a test's keys read as what the operator does:
//   rig.Script({Choose('7'), Line("ACME BOLTS"), Enter(), SaveScreen("supplier_new"), Yes()});
// Each step is the keys it stands for; SaveScreen queues no key but names the screen shown
// when the next key is read, to compare with a file under tests/screens/.
#pragma once

#include <string>
#include <string_view>

namespace qs::test {

struct Step {
  std::string keys;
  std::string screen_name;  // set by SaveScreen only
};

// Characters typed, without Enter.
inline Step Type(std::string_view text) {
  return {std::string(text), {}};
}
// A typed line: the text, then Enter.
inline Step Line(std::string_view text) {
  return {std::string(text) + "\r", {}};
}
inline Step Enter() {
  return {"\r", {}};
}
inline Step Backspace() {
  return {"\b", {}};
}
// One key of a menu or a key bar.
inline Step Choose(char key) {
  return {std::string(1, key), {}};
}
inline Step Yes() {
  return {"Y", {}};
}
inline Step No() {
  return {"N", {}};
}
// The screen shown when the next key is read, saved under this name.
inline Step SaveScreen(std::string_view name) {
  return {{}, std::string(name)};
}

}  // namespace qs::test
