// Routing, the sign-in and the security headers.
#include "web/router.h"

#include <nlohmann/json.hpp>

#include "commands/numbers.h"
#include "web/assets.h"
#include "web/html.h"
#include "web/pages.h"
#include "web/token.h"

namespace qs::web {

namespace {

// Replaces the HTML default of Response, so the message is sent as plain text.
Response Text(int status, const std::string& text) {
  Response r;
  r.status = status;
  r.content_type = "text/plain; charset=utf-8";
  r.body = text + "\n";
  return r;
}

// The status stays at 200, so Answer adds an ETag to it. The body is sent as given; a caller that
// wants a final newline adds it.
Response Json(const std::string& body) {
  Response r;
  r.content_type = "application/json";
  r.body = body;
  return r;
}

// Rows of a table as a JSON array, in the export's own form.
nlohmann::ordered_json RowsJson(const ExportTable& table, const std::vector<ExportRow>& rows) {
  ExportTable part{table.columns, rows, {}};
  // Writing the rows out and parsing them back gives each field the same name and form as in the
  // full export, and ordered_json keeps the columns in their order.
  return nlohmann::ordered_json::parse(ExportJson(part));
}

// Copies each row whose cell has exactly this text. An empty result is how Api recognises an
// unknown item, order or supplier.
std::vector<ExportRow> RowsWhere(const ExportTable& table, const std::string& column,
                                 const std::string& value) {
  std::vector<ExportRow> rows;
  for (const ExportRow& row : table.rows) {
    if (CellText(row[Column(table, column)]) == value) rows.push_back(row);
  }
  return rows;
}

// With no token set, everyone is let in. The cookie is read only when the Authorization header
// yields no token, so a wrong bearer token fails even beside a good cookie.
bool SignedIn(const Shops& shops, const Request& req) {
  if (shops.token.empty()) return true;
  std::string given = BearerToken(req.Header("authorization"));
  if (given.empty()) given = CookieValue(req.Header("cookie"), kTokenCookie);
  return SameToken(given, shops.token);
}

// The form has to use GET, since Answer refuses other methods with 405, and its field must be
// called token, the name SignIn reads.
const char* kSignInForm =
    "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><meta name=\"viewport\" "
    "content=\"width=device-width, initial-scale=1\"><title>Sign in - QUILLSTOCK</title><link "
    "rel=\"stylesheet\" href=\"/assets/style.css\"></head><body><main><h1>Sign in</h1><form "
    "method=\"get\" action=\"/signin\"><label for=\"token\">Token</label> <input id=\"token\" "
    "name=\"token\" type=\"password\" autocomplete=\"current-password\"> <button "
    "type=\"submit\">Sign in</button></form></main></body></html>\n";

// The right token gives 303 to "/" with the cookie set. When no token is required, the redirect
// comes without a cookie. Otherwise the form is sent again.
Response SignIn(const Shops& shops, const Request& req) {
  Response r;
  if (shops.token.empty() || SameToken(req.Query("token"), shops.token)) {
    r.status = 303;
    r.headers.emplace_back("Location", "/");
    if (!shops.token.empty()) {
      // Path=/ makes the browser send the cookie for every page and API address, and HttpOnly
      // hides it from scripts. No lifetime is given, so it lasts for the browser session. SignedIn
      // reads it back under the same name.
      r.headers.emplace_back("Set-Cookie", std::string(kTokenCookie) + "=" + shops.token +
                                               "; Path=/; HttpOnly; SameSite=Strict");
    }
    r.body = "Signed in.\n";
    r.content_type = "text/plain; charset=utf-8";
    return r;
  }
  // Tells a first visit from a failed try: /signin gives 401, while /signin?token= gives 403,
  // because the name is present even though its value is empty.
  r.status = req.query.count("token") != 0 ? 403 : 401;
  r.body = kSignInForm;
  return r;
}

// The rest of the path after `prefix`, when the path starts with it and has a rest.
bool Rest(const std::string& path, const std::string& prefix, std::string& rest) {
  // The path must be longer than the prefix: "/items/AB12" leaves "AB12", but "/items/" alone is
  // refused and `rest` is left as it was.
  if (path.size() <= prefix.size() || path.compare(0, prefix.size(), prefix) != 0) return false;
  rest = path.substr(prefix.size());
  return true;
}

// `name` is what the browser saves the file as; Page passes the path without its leading slash,
// such as "items.csv".
Response Download(const ExportTable& table, const std::string& name, bool csv) {
  Response r;
  r.content_type = csv ? "text/csv; charset=utf-8" : "application/json";
  r.body = csv ? ExportCsv(table) : ExportJson(table);
  r.headers.emplace_back("Content-Disposition", "attachment; filename=\"" + name + "\"");
  return r;
}

// The printed item reports, as the printer would have them on paper.
Response ReportDownload(const PageContext& page, const std::string& report) {
  std::string pdf;
  // The order matters: calling an empty std::function throws, so make_report is tested before it
  // is used, and a state not read whole never reaches it. All three failures give the same 404.
  if (!page.shops.make_report || !page.shop.read ||
      !page.shops.make_report(page.shop.files, report, pdf)) {
    return Text(404, "No such report.");
  }
  Response r;
  r.content_type = "application/pdf";
  r.body = std::move(pdf);
  r.headers.emplace_back("Content-Disposition", "attachment; filename=\"" + report + ".pdf\"");
  return r;
}

// Exact addresses are tried first, then those with a name after a prefix; whatever matches neither
// falls through to the 404 at the end.
Response Api(const PageContext& page, const std::string& path) {
  const Shop& shop = page.shop;
  std::string rest;
  if (path == "/api/version") {
    // A small answer that a client can compare with the data-version of a page it holds, without
    // fetching the page again.
    return Json(nlohmann::json{{"version", shop.key}, {"whole", shop.read}}.dump() + "\n");
  }
  if (path == "/api/shops") {
    nlohmann::json names = nlohmann::json::array();
    // These are the names that Answer accepts in the shop query.
    for (const auto& cache : page.shops.caches) names.push_back(cache->name());
    return Json(names.dump() + "\n");
  }
  if (path == "/api/items") return Json(ExportJson(shop.items));
  if (path == "/api/orders") return Json(ExportJson(shop.orders));
  if (path == "/api/suppliers") return Json(ExportJson(shop.suppliers));
  if (path == "/api/reorder") {
    nlohmann::ordered_json lines = nlohmann::ordered_json::array();
    for (const ReorderLine& line : shop.reorder) {
      // RowsJson gives an array even for a single row, hence the [0].
      nlohmann::ordered_json item = RowsJson(shop.items, {shop.items.rows[line.item]})[0];
      // Parsing the text makes the quantity a JSON number: "12" is stored as 12, not as a string.
      item["quantity_to_order"] = nlohmann::ordered_json::parse(PlainNumber(line.quantity));
      lines.push_back(item);
    }
    return Json(lines.dump(2) + "\n");
  }
  if (Rest(path, "/api/items/", rest)) {
    std::vector<ExportRow> item = RowsWhere(shop.items, "stock_number", rest);
    if (item.empty()) return Text(404, "No such item.");
    nlohmann::ordered_json history = nlohmann::ordered_json::array();
    for (const HistoryLine* line : LinesOf(shop, rest)) {
      nlohmann::ordered_json object = nlohmann::ordered_json::object();
      const std::vector<std::string> fields = HistoryCells(*line);
      // Column i names cell i, so HistoryCells must give at least kHistoryColumnCount cells in the
      // order of kHistoryColumns. The values are strings, so the history holds no JSON numbers.
      for (std::size_t i = 0; i < kHistoryColumnCount; ++i) object[kHistoryColumns[i]] = fields[i];
      history.push_back(object);
    }
    // Open lines are found by slot, as OrderTable joins them, while the history above is found by
    // stock number. item[0] exists because an empty result has already returned.
    const std::string slot = CellText(item[0][Column(shop.items, "slot")]);
    // A list of pairs that each start with a string becomes a JSON object, here with its keys in
    // the order written.
    nlohmann::ordered_json answer = {
        {"item", RowsJson(shop.items, item)[0]},
        {"open_lines", RowsJson(shop.orders, RowsWhere(shop.orders, "slot", slot))},
        {"history", history}};
    return Json(answer.dump(2) + "\n");
  }
  if (Rest(path, "/api/orders/", rest)) {
    std::vector<ExportRow> lines = RowsWhere(shop.orders, "order_number", rest);
    if (lines.empty()) return Text(404, "No such open order.");
    return Json(RowsJson(shop.orders, lines).dump(2) + "\n");
  }
  if (Rest(path, "/api/suppliers/", rest)) {
    std::vector<ExportRow> rows = RowsWhere(shop.suppliers, "number", rest);
    if (rows.empty()) return Text(404, "No such supplier.");
    // A supplier is answered as one object, while an order is an array, since it can have several
    // lines.
    return Json(RowsJson(shop.suppliers, rows)[0].dump(2) + "\n");
  }
  return Text(404, "No such address.");
}

// Picks the page or file for a path. Page functions that return false end in the same 404 as an
// unknown path.
Response Page(const PageContext& page, const std::string& path) {
  Response r;
  std::string rest;
  if (path == "/") {
    r.body = ItemListPage(page);
  } else if (path == "/reorder") {
    r.body = ReorderPage(page);
  } else if (path == "/orders") {
    r.body = OrdersPage(page);
  } else if (path == "/suppliers") {
    r.body = SuppliersPage(page);
  } else if (path == "/items.csv" || path == "/items.json") {
    // Only two paths reach this line, so the last letter is enough: "/items.csv" ends in v,
    // "/items.json" in n.
    return Download(page.shop.items, path.substr(1), path.back() == 'v');
  } else if (path == "/orders.csv" || path == "/orders.json") {
    return Download(page.shop.orders, path.substr(1), path.back() == 'v');
  } else if (path == "/suppliers.csv" || path == "/suppliers.json") {
    return Download(page.shop.suppliers, path.substr(1), path.back() == 'v');
  } else if (Rest(path, "/reports/", rest) && rest.size() > 4 &&
             rest.compare(rest.size() - 4, 4, ".pdf") == 0) {
    // "ytd.pdf" has 7 characters, and 7 - 4 leaves "ytd". The size test above rules out a bare
    // ".pdf" and keeps the subtraction from going below zero.
    return ReportDownload(page, rest.substr(0, rest.size() - 4));
  } else if ((Rest(path, "/items/", rest) && ItemPage(page, rest, r.body)) ||
             (Rest(path, "/orders/", rest) && OrderPage(page, rest, r.body)) ||
             (Rest(path, "/suppliers/", rest) && SupplierPage(page, rest, r.body))) {
    // Each page function runs only if its prefix matched, and it has already written r.body when
    // it returns true.
    return r;
  } else {
    return Text(404, "No such page.");
  }
  return r;
}

// The checks run in a fixed order: method, assets, sign-in, shop, and only then the page or API.
// HEAD takes the same path as GET, and its response still holds the body here.
Response Answer(const Shops& shops, const Request& req) {
  if (req.method != "GET" && req.method != "HEAD") {
    Response r = Text(405, "Only GET and HEAD are answered here.");
    r.headers.emplace_back("Allow", "GET, HEAD");
    return r;
  }
  std::string_view asset;
  std::string_view type;
  // Assets come before the sign-in check because the sign-in form itself links to the stylesheet.
  if (Asset(req.path, asset, type)) {
    Response r;
    r.content_type = std::string(type);
    r.body = std::string(asset);
    return r;
  }
  if (req.path == "/signin") return SignIn(shops, req);
  if (!SignedIn(shops, req)) {
    // rfind with position 0 tests only the start of the path. API callers get a plain message,
    // other requests the form.
    if (req.path.rfind("/api/", 0) == 0) return Text(401, "Sign in with the token first.");
    Response r;
    r.status = 401;
    r.body = kSignInForm;
    return r;
  }
  // Needs at least one shop in the list. The first one serves requests that name none.
  StateCache* cache = shops.caches.front().get();
  const std::string wanted = req.Query("shop");
  if (!wanted.empty()) {
    // Cleared so that an unknown name ends in a 404 and does not quietly show the first shop.
    cache = nullptr;
    for (const auto& c : shops.caches) {
      if (c->name() == wanted) cache = c.get();
    }
    if (cache == nullptr) return Text(404, "No such shop.");
  }
  // This pointer keeps the Shop alive until the answer is built; PageContext holds only
  // references, so it must not outlive this function.
  std::shared_ptr<const Shop> shop = cache->Current();
  PageContext page{shops, *cache, *shop, req};
  Response r = req.path.rfind("/api/", 0) == 0 ? Api(page, req.path) : Page(page, req.path);
  // Errors get no ETag. For the others the If-None-Match header must equal the quoted key exactly;
  // then the body is dropped and 304 tells the browser to use its own copy.
  if (r.status == 200) {
    const std::string etag = "\"" + shop->key + "\"";
    r.headers.emplace_back("ETag", etag);
    if (req.Header("if-none-match") == etag) {
      r.status = 304;
      r.body.clear();
    }
  }
  return r;
}

}  // namespace

// Wraps Answer so that its early returns, such as errors, assets and the sign-in form, also get
// these headers.
Response Route(const Shops& shops, const Request& request) {
  Response r = Answer(shops, request);
  r.headers.emplace_back("Content-Security-Policy",
                         "default-src 'self'; frame-ancestors 'none'; base-uri 'none'; "
                         "form-action 'self'");
  r.headers.emplace_back("X-Content-Type-Options", "nosniff");
  r.headers.emplace_back("X-Frame-Options", "DENY");
  r.headers.emplace_back("Referrer-Policy", "no-referrer");
  // no-cache lets a browser keep a copy but makes it ask before using it, which is what brings the
  // ETag back to Answer.
  r.headers.emplace_back("Cache-Control", "no-cache");
  return r;
}

}  // namespace qs::web
