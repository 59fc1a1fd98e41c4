// What the web view's tests share: a shop whose texts are hostile (markup, quotes, control
// bytes, PC characters), the view's shops over a folder, and a request made in a line.
#pragma once

#include <memory>
#include <string>

#include "tests/support/harness.h"
#include "web/request.h"
#include "web/router.h"

namespace qs::test {

// The texts a hostile or careless operator may type into a field, and what the page must
// show for them.
inline const std::string kScriptStockNumber = "<script>x</script>";  // 18 characters
inline const std::string kQuoteDescription = "\"'><img src=x onerror=1>";

// Slot 1 "<script>x</script>" (active, at its reorder level), slot 2 CAF\x82-1 with a
// description of quotes and markup (on order 4), slot 3 a description holding control bytes
// and PC characters; supplier 3 named with markup; one open line of order 4 for slot 2.
inline void WriteHostileShop(Rig& rig) {
  rig.Install();
  rig.WriteBytes("INVENT.DAT", Blocks(ItemBytes(kScriptStockNumber, 'A') +
                                      ItemBytes("CAF\x82-1", 'O', " 4") + ItemBytes("BELL", 'A')));
  rig.WriteBytes(
      "INVENT2.DAT",
      Blocks(DetailBytes("Plain", "1.50", "EA", "3", "5", "20", "5", "3") +
             DetailBytes(kQuoteDescription, "2", "EA", "4", "9", "10", "2", "3") +
             DetailBytes("Bell\x07\x1b[2J\x0d\xdb", "0.25", "BX", "1", "100", "10", "5", "3")));
  std::string suppliers(2 * 110, '\0');
  suppliers +=
      SupplierBytes({"<b>ACME</b> & \"Sons\"", "1 MILL RD", "TOLEDO", "43601", "555-0101", "A-17"});
  rig.WriteBytes("SUPPLIER.DAT", Blocks(suppliers));
  rig.WriteBytes("OPENPO.DAT", Blocks(LineBytes("2", "4", "6", 'A', "3")));
}

// The view of one folder (no name), with `token` to sign in with (empty: none needed).
inline web::Shops ShopsOf(const std::filesystem::path& dir, const std::string& token = "") {
  web::Shops shops;
  shops.caches.push_back(std::make_unique<web::StateCache>("", dir, std::chrono::milliseconds(0)));
  shops.token = token;
  return shops;
}

inline web::Response Get(const web::Shops& shops, const std::string& path,
                         std::map<std::string, std::string> query = {},
                         std::map<std::string, std::string> headers = {},
                         const std::string& method = "GET") {
  web::Request request;
  request.method = method;
  request.path = path;
  request.query = std::move(query);
  request.headers = std::move(headers);
  return web::Route(shops, request);
}

inline std::string HeaderOf(const web::Response& response, const std::string& name) {
  for (const auto& [n, value] : response.headers) {
    if (n == name) return value;
  }
  return "";
}

}  // namespace qs::test
