// The web view as plain functions: escaping, the token, routing and its headers, the pages
// over a hostile shop, and the whole-state reading against the change counter.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "commands/commands.h"
#include "model/history.h"
#include "storage/change_counter.h"
#include "storage/journal.h"
#include "tests/support/command_fixture.h"
#include "tests/support/web_fixture.h"
#include "web/html.h"
#include "web/pages.h"
#include "web/server.h"
#include "web/shop.h"
#include "web/snapshot.h"
#include "web/token.h"

namespace qs {
namespace {

using test::Get;
using test::HeaderOf;

// Three encoders are checked in turn: Escape for text that is already UTF-8, FieldHtml for bytes
// as the data files hold them, and UrlComponent for a piece of a link.
TEST(WebEscape, MarkupQuotesAndControlBytesNeverPassThrough) {
  // Each pair is the input and the exact HTML expected. A control byte turns into U+FFFD (EF BF
  // BD) rather than vanishing, while the two bytes of an accented letter pass unchanged. When
  // adding a case, mind that a C++ hex escape swallows the hex digits after it: "\x07z" ends at
  // the z, but "\x07a" would be one longer escape.
  const std::pair<std::string, std::string> kCases[] = {
      {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
      {"\"'&", "&quot;&#39;&amp;"},
      {"a\x07z\x1b[", "a\xEF\xBF\xBDz\xEF\xBF\xBD["},
      {"Caf\xC3\xA9", "Caf\xC3\xA9"},
  };
  for (const auto& [text, html] : kCases) EXPECT_EQ(web::Escape(text), html) << text;
  // Stored bytes go through the PC character set first: a control byte is a glyph.
  EXPECT_EQ(web::FieldHtml("B\x07<\xdb  "), "B\xE2\x80\xA2&lt;\xE2\x96\x88");
  // A space becomes %20, not a plus sign, and the slash is encoded too, so a stock number
  // containing one stays a single segment of a path.
  EXPECT_EQ(web::UrlComponent("a b/<%>"), "a%20b%2F%3C%25%3E");
}

TEST(WebToken, ComparedWholeAndOnlyWhole) {
  const std::string token(32, 'k');
  EXPECT_TRUE(web::SameToken(token, token));
  // Near misses of the 32-character token: nothing, one character short, one too long, and the
  // right length with only the case of the last letter changed. The middle two catch a comparison
  // that stops at the shorter string.
  const std::string kWrong[] = {"", token.substr(0, 31), token + "k", std::string(31, 'k') + "K"};
  for (const std::string& given : kWrong) EXPECT_FALSE(web::SameToken(given, token)) << given;
  // Equal but empty strings must not match, or a request that brings no token would pass wherever
  // the expected token is empty.
  EXPECT_FALSE(web::SameToken("", ""));
  EXPECT_EQ(web::CookieValue("a=1; quillstock_token=xyz; b=2", "quillstock_token"), "xyz");
  // The cookie's name has to match from its first letter; a search for "quillstock_token="
  // anywhere in the header would wrongly find it here.
  EXPECT_EQ(web::CookieValue("xquillstock_token=xyz", "quillstock_token"), "");
  EXPECT_EQ(web::BearerToken("Bearer abc"), "abc");
  // A scheme other than Bearer gives an empty token, which by the rule above matches nothing.
  EXPECT_EQ(web::BearerToken("Basic abc"), "");
}

// The accepted file holds 32 characters and a newline, and the newline is not part of the token
// read. The refused ones hold 31 characters, a blank between two halves, and nothing at all.
TEST(WebToken, AFileWithAShortTokenIsRefused) {
  test::Rig rig;
  const std::pair<std::string, bool> kFiles[] = {
      {"0123456789abcdef0123456789abcdef\n", true},
      {"0123456789abcdef0123456789abcde\n", false},
      {"0123456789abcdef 0123456789abcdef\n", false},
      {"", false},
  };
  for (const auto& [bytes, taken] : kFiles) {
    rig.WriteBytes("token", bytes);
    std::string token;
    std::string why;
    // The reason is streamed into the failure message, so a file refused by mistake says why.
    EXPECT_EQ(web::ReadToken(rig.Path("token"), token, why), taken) << bytes << why;
    if (taken) {
      EXPECT_EQ(token, "0123456789abcdef0123456789abcdef");
    }
  }
}

// ParseListen splits "address:port" into host and port, and IsLoopback then judges the host it
// left behind.
TEST(WebListen, OnlyAnAddressAndAPort) {
  std::string host;
  unsigned port = 0;
  std::string why;
  // Port 0 is accepted, and the name localhost comes back as the numeric address 127.0.0.1.
  EXPECT_TRUE(web::ParseListen("localhost:0", host, port, why));
  EXPECT_EQ(host, "127.0.0.1");
  EXPECT_TRUE(web::ParseListen("192.168.1.5:8080", host, port, why));
  EXPECT_EQ(port, 8080U);
  EXPECT_FALSE(web::IsLoopback(host));
  EXPECT_TRUE(web::IsLoopback("127.0.0.2"));
  // Host names other than localhost are refused even with a good port, and 65536 is one more than
  // a 16-bit port can hold.
  for (const char* bad : {"8080", ":80", "host:", "example.com:80", "1.2.3.4:65536", "1.2.3.4:x"}) {
    EXPECT_FALSE(web::ParseListen(bad, host, port, why)) << bad;
  }
}

TEST(WebRouting, OnlyGetAndHeadAreAnswered) {
  test::Rig rig;
  test::WriteHostileShop(rig);
  web::Shops shops = test::ShopsOf(rig.dir);
  for (const char* method : {"POST", "PUT", "DELETE", "PATCH", "OPTIONS"}) {
    web::Response r = Get(shops, "/", {}, {}, method);
    EXPECT_EQ(r.status, 405) << method;
    // A 405 answer has to name the allowed methods in its Allow header, as HTTP requires.
    EXPECT_EQ(HeaderOf(r, "Allow"), "GET, HEAD");
  }
  EXPECT_EQ(Get(shops, "/", {}, {}, "HEAD").status, 200);
}

TEST(WebRouting, EveryAnswerCarriesTheSecurityHeaders) {
  test::Rig rig;
  test::WriteHostileShop(rig);
  web::Shops shops = test::ShopsOf(rig.dir);
  // The paths take different routes to an answer: a page, a 404, an asset, JSON and a download. A
  // header set in just one of those routes would be missed by the others.
  for (const char* path : {"/", "/nothing", "/assets/live.js", "/api/items", "/items.csv"}) {
    web::Response r = Get(shops, path);
    // Calling rfind with position 0 tests for a prefix: the policy must begin with this directive.
    EXPECT_EQ(HeaderOf(r, "Content-Security-Policy").rfind("default-src 'self';", 0), 0U) << path;
    EXPECT_NE(HeaderOf(r, "Content-Security-Policy").find("frame-ancestors 'none'"),
              std::string::npos);
    EXPECT_EQ(HeaderOf(r, "X-Content-Type-Options"), "nosniff");
  }
}

TEST(WebRouting, NoFileOfTheDiskIsServed) {
  test::Rig rig;
  test::WriteHostileShop(rig);
  web::Shops shops = test::ShopsOf(rig.dir);
  // The list mixes a data file's plain name, climbs out of the root and out of a real route, a
  // doubled slash, and a real asset with a slash added. An asset path has to match exactly to be
  // answered.
  for (const char* path :
       {"/INVENT.DAT", "/../INVENT.DAT", "/assets/../INVENT.DAT", "/assets/INVENT.DAT",
        "//etc/passwd", "/items/../../etc/passwd", "/assets/style.css/"}) {
    web::Response r = Get(shops, path);
    EXPECT_EQ(r.status, 404) << path;
    // A passwd file has a line starting with "root:", so its absence shows that the 404 page does
    // not carry the file's contents.
    EXPECT_EQ(r.body.find("root:"), std::string::npos);
  }
}

TEST(WebRouting, TheTokenIsAskedForUntilGiven) {
  test::Rig rig;
  test::WriteHostileShop(rig);
  const std::string token = "0123456789abcdef0123456789abcdef";
  web::Shops shops = test::ShopsOf(rig.dir, token);
  EXPECT_EQ(Get(shops, "/").status, 401);
  EXPECT_EQ(Get(shops, "/api/items").status, 401);
  // The right token with one character added is refused, which ties the header check to the
  // whole-token comparison.
  EXPECT_EQ(Get(shops, "/api/items", {}, {{"authorization", "Bearer " + token + "0"}}).status, 401);
  EXPECT_EQ(Get(shops, "/api/items", {}, {{"authorization", "Bearer " + token}}).status, 200);
  EXPECT_EQ(Get(shops, "/signin", {{"token", "wrong"}}).status, 403);
  web::Response signed_in = Get(shops, "/signin", {{"token", token}});
  // Signing in answers with a redirect that sets a cookie; a wrong token gets 403, whereas a page
  // asked for with no token gets 401.
  EXPECT_EQ(signed_in.status, 303);
  const std::string cookie = HeaderOf(signed_in, "Set-Cookie");
  EXPECT_NE(cookie.find("HttpOnly"), std::string::npos);
  EXPECT_NE(cookie.find("SameSite=Strict"), std::string::npos);
  // A browser sends back just the name and value, not the attributes, so the part before the first
  // semicolon is what the next request carries.
  const std::string pair = cookie.substr(0, cookie.find(';'));
  EXPECT_EQ(Get(shops, "/", {}, {{"cookie", pair}}).status, 200);
  // The style of the sign-in page needs no token; nothing else does without one.
  EXPECT_EQ(Get(shops, "/assets/style.css").status, 200);
}

TEST(WebRouting, AnUnchangedStateAnswersNotModified) {
  test::Rig rig;
  test::WriteHostileShop(rig);
  web::Shops shops = test::ShopsOf(rig.dir);
  web::Response first = Get(shops, "/api/items");
  const std::string etag = HeaderOf(first, "ETag");
  // Without a tag the requests below would prove nothing, so the test stops here.
  ASSERT_FALSE(etag.empty());
  EXPECT_EQ(Get(shops, "/api/items", {}, {{"if-none-match", etag}}).status, 304);
  // Emptying the orders file changes the state although the items file is untouched. The old tag
  // then no longer matches, and the items are sent in full.
  rig.WriteBytes("OPENPO.DAT", "");
  EXPECT_EQ(Get(shops, "/api/items", {}, {{"if-none-match", etag}}).status, 200);
}

TEST(WebPages, HostileTextsAreShownAsText) {
  test::Rig rig;
  test::WriteHostileShop(rig);
  web::Shops shops = test::ShopsOf(rig.dir);
  for (const std::string& path :
       std::vector<std::string>{"/", "/items/" + test::kScriptStockNumber, "/items/CAF\xC3\xA9-1",
                                "/orders", "/orders/4", "/suppliers", "/suppliers/3", "/reorder"}) {
    web::Response r = Get(shops, path);
    ASSERT_EQ(r.status, 200) << path;
    // This looks for the bare tag; the page's own script tag has a src attribute and does not
    // match it.
    EXPECT_EQ(r.body.find("<script>"), std::string::npos) << path;
    EXPECT_EQ(r.body.find("<img"), std::string::npos) << path;
    EXPECT_EQ(r.body.find("<b>"), std::string::npos) << path;
    EXPECT_EQ(r.body.find('\x1b'), std::string::npos) << path;
    EXPECT_EQ(r.body.find('\x07'), std::string::npos) << path;
    // The only script is the program's own file.
    EXPECT_EQ(r.body.find("<script"), r.body.find("<script src=\"/assets/live.js\""));
  }
  const std::string list = Get(shops, "/").body;
  // The checks above would also pass if the texts were dropped, so these make sure they are
  // present in escaped form.
  EXPECT_NE(list.find("&lt;script&gt;x&lt;/script&gt;"), std::string::npos);
  EXPECT_NE(list.find("&quot;&#39;&gt;&lt;img src=x onerror=1&gt;"), std::string::npos);
  EXPECT_NE(list.find("CAF\xC3\xA9-1"), std::string::npos);
}

TEST(WebPages, AnItemsHistoryIsItsGoodLinesNewestFirst) {
  test::Rig rig;
  test::WriteHostileShop(rig);
  // BELL's two lines around another item's, one line that means no change (a control
  // character in its detail), a field quoted for its comma, and room a cut-off change left.
  rig.WriteBytes("HISTORY.CSV",
                 HistoryHeader() +
                     "2026-12-01T09:00:00+00:00,12/01/26,new_item,BELL,,100,,,3,\n"
                     "2026-12-01T09:05:00+00:00,12/01/26,receipt,Plain,0,5,5,,3,\n"
                     "2026-12-02T10:00:00+00:00,12/02/26,removal,BELL,100,97.5,2.5,,,\x1b[2J\n"
                     "2026-12-03T11:00:00+00:00,12/03/26,receipt,BELL,100,110,10,4,3,\"a, b\"\n" +
                     std::string(40, '\0'));
  web::Shops shops = test::ShopsOf(rig.dir);
  // Two of the four lines survive: the one for Plain belongs to another item, and the removal is
  // left out whole because of the escape byte in its detail. The trailing zero bytes add no entry.
  const nlohmann::json answer = nlohmann::json::parse(Get(shops, "/api/items/BELL").body);
  // The fields stay strings, numbers included, and an empty field is an empty string rather than
  // null.
  const nlohmann::json expected = nlohmann::json::parse(R"([
    {"time": "2026-12-03T11:00:00+00:00", "date": "12/03/26", "change": "receipt",
     "stock_number": "BELL", "on_hand_before": "100", "on_hand_after": "110", "quantity": "10",
     "order_number": "4", "supplier": "3", "detail": "a, b"},
    {"time": "2026-12-01T09:00:00+00:00", "date": "12/01/26", "change": "new_item",
     "stock_number": "BELL", "on_hand_before": "", "on_hand_after": "100", "quantity": "",
     "order_number": "", "supplier": "3", "detail": ""}])");
  EXPECT_EQ(answer["history"], expected);
  const std::string page = Get(shops, "/items/BELL").body;
  const std::size_t newest = page.find("<td>a, b</td>");
  ASSERT_NE(newest, std::string::npos);
  // The receipt of December 3 has to come before the new_item line of December 1 on the page too,
  // as in the JSON.
  EXPECT_LT(newest, page.find("<td>new_item</td>"));
  EXPECT_EQ(page.find("removal"), std::string::npos);
}

TEST(WebPages, TheListIsSearchedFilteredAndSorted) {
  test::Rig rig;
  test::WriteHostileShop(rig);
  web::Shops shops = test::ShopsOf(rig.dir);
  // Runs a query and returns the chosen stock numbers joined by bars, so one comparison checks
  // both which items were picked and their order. The shared pointer keeps the state alive while
  // its rows are read; ChosenItems gives row indexes, and column 1 is the stock number.
  auto order = [&](std::map<std::string, std::string> query) {
    std::shared_ptr<const web::Shop> shop = shops.caches[0]->Current();
    web::Request req;
    req.query = std::move(query);
    std::string names;
    for (std::size_t r : web::ChosenItems(*shop, req)) {
      names += shop->items.rows[r][1].text + "|";
    }
    return names;
  };
  EXPECT_EQ(order({}), "<script>x</script>|CAF\xC3\xA9-1|BELL|");
  EXPECT_EQ(order({{"q", "bell"}}), "BELL|");
  // The two words are not adjacent in the item's text, so they are looked for separately, and
  // without regard to case.
  EXPECT_EQ(order({{"q", "IMG onerror"}}), "CAF\xC3\xA9-1|");
  EXPECT_EQ(order({{"show", "on_order"}}), "CAF\xC3\xA9-1|");
  // An item standing exactly at its level is not below it, although the reorder page does list it.
  EXPECT_EQ(order({{"show", "below"}}), "");
  EXPECT_EQ(order({{"sort", "on_hand"}, {"dir", "desc"}}),
            "BELL|CAF\xC3\xA9-1|<script>x</script>|");
  EXPECT_EQ(order({{"sort", "stock_number"}}), "<script>x</script>|BELL|CAF\xC3\xA9-1|");
  // An unknown column leaves the list in its default order instead of failing.
  EXPECT_EQ(order({{"sort", "no such column"}}), order({}));
}

TEST(WebPages, TheListIsPagedAtAThousandItems) {
  test::Rig rig;
  rig.Install();
  std::string items;
  std::string details;
  for (int i = 1; i <= 1001; ++i) {
    // Numbers run from N10001 to N11001, all of one length, so item 1000 is N11000 and the single
    // item of page two is N11001.
    items += test::ItemBytes("N" + std::to_string(10000 + i), 'A');
    // Each item costs 1 with 1 on hand, which makes the total at cost 1001.00.
    details += test::DetailBytes("ITEM", "1", "EA", "2", "1", "1", "0", "3");
  }
  rig.WriteBytes("INVENT.DAT", test::Blocks(items));
  rig.WriteBytes("INVENT2.DAT", test::Blocks(details));
  web::Shops shops = test::ShopsOf(rig.dir);
  const std::string first = Get(shops, "/").body;
  EXPECT_NE(first.find("Items 1 to 1000 of 1001"), std::string::npos);
  EXPECT_NE(first.find(">N11000<"), std::string::npos);
  EXPECT_EQ(first.find(">N11001<"), std::string::npos);
  EXPECT_NE(first.find("href=\"/?page=2\""), std::string::npos);
  const std::string second = Get(shops, "/", {{"page", "2"}}).body;
  EXPECT_NE(second.find("Items 1001 to 1001 of 1001"), std::string::npos);
  EXPECT_NE(second.find(">N11001<"), std::string::npos);
  // The value at cost is the whole list's on every page.
  EXPECT_NE(second.find("<span id=\"value-all\">1001.00</span>"), std::string::npos);
  // A page that is not a number falls back to the first one.
  EXPECT_NE(Get(shops, "/", {{"page", "x"}}).body.find("Items 1 to 1000"), std::string::npos);
}

TEST(WebPages, TheReorderPageFollowsTheReorderRule) {
  test::Rig rig;
  test::WriteHostileShop(rig);
  web::Shops shops = test::ShopsOf(rig.dir);
  // Slot 1 stands at its level of 5 with an average of 20: 15 to order. The item on order
  // and the one above its level are not listed.
  const std::string body = Get(shops, "/api/reorder").body;
  // JSON needs no HTML escaping, so the stock number appears here with its angle brackets as they
  // are.
  EXPECT_NE(body.find("\"stock_number\": \"<script>x</script>\""), std::string::npos) << body;
  EXPECT_NE(body.find("\"quantity_to_order\": 15"), std::string::npos) << body;
  EXPECT_EQ(body.find("BELL"), std::string::npos);
  EXPECT_EQ(body.find("CAF"), std::string::npos);
}

TEST(WebPages, DownloadsAreTheExportsOwnBytes) {
  test::Rig rig;
  test::WriteHostileShop(rig);
  web::Shops shops = test::ShopsOf(rig.dir);
  const std::pair<const char*, ExportWhat> kTables[] = {{"items", ExportWhat::kItems},
                                                        {"orders", ExportWhat::kOrders},
                                                        {"suppliers", ExportWhat::kSuppliers}};
  for (const auto& [name, table] : kTables) {
    // Before C++20 a lambda cannot capture a structured binding, hence the plain copy.
    const ExportWhat what = table;
    for (bool csv : {true, false}) {
      test::CommandRun run = test::Capture([&](std::FILE* out, std::FILE* err) {
        return RunExport(rig.dir, what, csv ? ExportFormat::kCsv : ExportFormat::kJson, false, out,
                         err);
      });
      web::Response r = Get(shops, std::string("/") + name + (csv ? ".csv" : ".json"));
      // The export command runs on the same folder and its output is compared byte for byte, so a
      // change to one side alone fails here.
      EXPECT_EQ(r.body, run.out) << name;
      EXPECT_NE(HeaderOf(r, "Content-Disposition").find("attachment"), std::string::npos);
    }
  }
}

TEST(WebState, AStateIsTakenOnlyBetweenCommits) {
  test::Rig rig;
  test::WriteHostileShop(rig);
  ReadOnlyStock view(rig.dir);
  std::string key;
  EXPECT_TRUE(web::ReadWholeState(rig.dir, view, key));
  // A commit under way: the counter is odd.
  ChangeStarts(rig.dir);
  // The start of a commit takes the counter from 0 to 1 and its end takes it to 2; an even count
  // means no commit is under way.
  EXPECT_EQ(*ReadChangeCounter(rig.dir) % 2, 1U);
  EXPECT_FALSE(web::ReadWholeState(rig.dir, view, key));
  ChangeEnds(rig.dir);
  EXPECT_EQ(*ReadChangeCounter(rig.dir), 2U);
  EXPECT_TRUE(web::ReadWholeState(rig.dir, view, key));
  // A journal that waits to be finished: the files are not whole, and the view leaves it be.
  rig.WriteBytes(kJournalName, "not yet finished");
  // The counter is even here, so the journal alone is reason enough to refuse.
  EXPECT_FALSE(web::ReadWholeState(rig.dir, view, key));
  EXPECT_EQ(rig.Bytes(kJournalName), "not yet finished");
}

TEST(WebState, ACounterLeftOddStaysOddAtTheNextCommitAndIsEvenedAfterIt) {
  test::Rig rig;
  ChangeStarts(rig.dir);  // killed here
  ChangeStarts(rig.dir);
  // The second start goes from 1 to 3, not to 2: an even number would tell readers the files are
  // whole while they are being written.
  EXPECT_EQ(*ReadChangeCounter(rig.dir), 3U);
  ChangeEnds(rig.dir);
  EXPECT_EQ(*ReadChangeCounter(rig.dir), 4U);
  // An end without a start leaves an even counter alone; adding one would make it odd with no
  // commit running.
  ChangeEnds(rig.dir);
  EXPECT_EQ(*ReadChangeCounter(rig.dir), 4U);
}

TEST(WebState, TheCacheKeepsItsLastWholeStateWhileACommitIsUnderWay) {
  test::Rig rig;
  test::WriteHostileShop(rig);
  // A recheck time of zero makes the cache look at the folder again on the next call, so the test
  // needs no waiting.
  web::StateCache cache("", rig.dir, std::chrono::milliseconds(0));
  const std::string before = cache.Current()->key;
  ASSERT_TRUE(cache.Current()->read);
  ChangeStarts(rig.dir);
  rig.WriteBytes("OPENPO.DAT", "");
  // The orders file is already empty on disk, but the odd counter keeps the cache on its earlier
  // state, with its one order.
  EXPECT_EQ(cache.Current()->key, before);
  EXPECT_EQ(cache.Current()->orders.rows.size(), 1U);
  ChangeEnds(rig.dir);
  EXPECT_NE(cache.Current()->key, before);
  EXPECT_EQ(cache.Current()->orders.rows.size(), 0U);
}

TEST(WebState, TheFirstRequestReadsTheFolderHoweverLongTheRecheck) {
  test::Rig rig;
  test::WriteHostileShop(rig);
  // With a recheck time of a year, a cache that waited for it before its first reading would come
  // back with nothing read.
  web::StateCache cache("", rig.dir, std::chrono::hours(24 * 365));
  EXPECT_TRUE(cache.Current()->read);
  EXPECT_EQ(cache.Current()->items.rows.size(), 3U);
}

TEST(WebPages, SeveralShopsSideBySide) {
  test::Rig north;
  test::WriteHostileShop(north);
  test::Rig south;
  test::WriteHostileShop(south);
  // The south shop has 40 of BELL on hand, not 100.
  south.WriteBytes(
      "INVENT2.DAT",
      test::Blocks(test::DetailBytes("Plain", "1.50", "EA", "3", "5", "20", "5", "3") +
                   test::DetailBytes("x", "2", "EA", "4", "9", "10", "2", "3") +
                   test::DetailBytes("Bell", "0.25", "BX", "1", "40", "10", "5", "3")));
  web::Shops shops;
  // The name given to each cache is what the column headings show and what the shop parameter of a
  // request selects.
  shops.caches.push_back(std::make_unique<web::StateCache>("north", north.dir));
  shops.caches.push_back(std::make_unique<web::StateCache>("south", south.dir));
  const std::string list = Get(shops, "/").body;
  EXPECT_NE(list.find("<th scope=\"col\">On hand: north</th>"), std::string::npos);
  EXPECT_NE(list.find("<th scope=\"col\">On hand: all shops</th>"), std::string::npos);
  // The cells are north, south and their sum: 100 and 40 give 140.00.
  EXPECT_NE(list.find("<td>100</td><td>40</td><td>140.00</td>"), std::string::npos) << list;
  EXPECT_NE(Get(shops, "/api/items", {{"shop", "south"}}).body.find("\"on_hand\": 40"),
            std::string::npos);
  // A shop name that no cache has is a 404, not a fall back to the first shop.
  EXPECT_EQ(Get(shops, "/api/items", {{"shop", "east"}}).status, 404);
  // Links on a page keep the chosen shop; without the parameter, following one would lose the
  // selection.
  EXPECT_NE(Get(shops, "/", {{"shop", "south"}}).body.find("href=\"/reorder?shop=south\""),
            std::string::npos);
}

}  // namespace
}  // namespace qs
