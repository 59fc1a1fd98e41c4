// The web view run as the real program beside the data: hostile requests against a folder of
// hostile texts leave every byte of the folder as it was, and pages fetched thousands of times
// while another process commits changes always show one whole state.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <thread>

#include "model/data_files.h"
#include "model/item_store.h"
#include "model/number_field.h"
#include "model/open_orders.h"
#include "ordering/ordering.h"
#include "storage/change.h"
#include "suppliers/suppliers.h"
#include "tests/support/command_fixture.h"
#include "tests/support/pdf_pages.h"
#include "tests/support/tmux_session.h"
#include "tests/support/web_client.h"
#include "tests/support/web_fixture.h"
#include "web/server.h"
#include "web/shop.h"
#include "web/snapshot.h"

namespace qs {
namespace {

using test::HttpGet;
using test::SendRaw;

const std::string kToken = "5f0c9d2e7a1b3c4d5e6f708192a3b4c5";

TEST(WebServe, HostileRequestsLeaveTheFolderAsItWas) {
  test::Rig rig;
  test::WriteHostileShop(rig);
  rig.WriteBytes("token", kToken + "\n");
  const auto before = test::FolderState(rig.dir);
  test::ServeProcess open = test::StartServe({"-d", rig.dir.string()});
  ASSERT_GT(open.pid, 0) << open.line;
  test::ServeProcess locked =
      test::StartServe({"-d", rig.dir.string(), "--token-file", rig.Path("token").string()});
  ASSERT_GT(locked.pid, 0) << locked.line;

  struct Case {
    std::string raw;
    int status;
  };
  const std::string big(40000, 'a');
  const Case kCases[] = {
      {"POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\n\r\nhello", 405},
      {"PUT /items/BELL HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n", 405},
      {"DELETE /items/BELL HTTP/1.1\r\nHost: x\r\n\r\n", 405},
      {"FOO / HTTP/1.1\r\nHost: x\r\n\r\n", 405},
      {"GET /" + big + " HTTP/1.1\r\nHost: x\r\n\r\n", 414},
      {"GET / HTTP/1.1\r\nHost: x\r\nX-Big: " + big + "\r\n\r\n", 431},
      {"GET /../INVENT.DAT HTTP/1.1\r\nHost: x\r\n\r\n", 404},
      {"GET /%2e%2e/INVENT.DAT HTTP/1.1\r\nHost: x\r\n\r\n", 404},
      {"GET /items/%00%3Cscript%3E HTTP/1.1\r\nHost: x\r\n\r\n", 404},
      {"GET /assets/..%2fINVENT.DAT HTTP/1.1\r\nHost: x\r\n\r\n", 404},
  };
  for (const Case& c : kCases) {
    test::HttpAnswer a = SendRaw(open.port, c.raw);
    EXPECT_EQ(a.status, c.status) << c.raw.substr(0, 60);
    EXPECT_EQ(a.body.find("<script>"), std::string::npos);
  }
  // HEAD gives the headers of GET and no body.
  test::HttpAnswer head =
      SendRaw(open.port, "HEAD / HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
  EXPECT_EQ(head.status, 200);
  EXPECT_EQ(head.body, "");
  EXPECT_NE(head.head.find("ETag: "), std::string::npos);
  // The hostile texts come back escaped.
  test::HttpAnswer list = HttpGet(open.port, "/");
  ASSERT_EQ(list.status, 200);
  EXPECT_NE(list.body.find("&lt;script&gt;x&lt;/script&gt;"), std::string::npos);
  EXPECT_NE(list.head.find("Content-Security-Policy: default-src 'self'"), std::string::npos);
  // Without the token, or with a wrong one, nothing of the shop is shown.
  const std::string kRefused[] = {"", "Authorization: Bearer " + kToken.substr(1) + "\r\n",
                                  "Cookie: quillstock_token=" + kToken + "x\r\n"};
  for (const std::string& header : kRefused) {
    test::HttpAnswer a = HttpGet(locked.port, "/api/items", header);
    EXPECT_EQ(a.status, 401) << header;
    EXPECT_EQ(a.body.find("BELL"), std::string::npos);
  }
  test::HttpAnswer in =
      HttpGet(locked.port, "/api/items", "Authorization: Bearer " + kToken + "\r\n");
  EXPECT_EQ(in.status, 200);
  EXPECT_NE(in.body.find("BELL"), std::string::npos);
  EXPECT_EQ(test::StopServe(open), 0);
  EXPECT_EQ(test::StopServe(locked), 0);
  EXPECT_EQ(test::FolderState(rig.dir), before);
}

TEST(WebServe, SlowClientsFromOneAddressLeaveRoomForTheOthers) {
  test::Rig rig;
  test::WriteHostileShop(rig);
  test::ServeProcess serve = test::StartServe({"-d", rig.dir.string()});
  ASSERT_GT(serve.pid, 0) << serve.line;
  // Connections that send half a request and wait, more than one address may hold.
  std::vector<int> slow;
  slow.reserve(300);
  for (int i = 0; i < 300; ++i) {
    slow.push_back(test::OpenSlow(serve.port, "127.0.0.1", "GET / HTTP/1.1\r\nHost: x\r\n"));
  }
  // The slow address gets no answer on a new connection; another address is answered at once.
  EXPECT_NE(SendRaw(serve.port, "GET / HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", 2000,
                    "127.0.0.1")
                .status,
            200);
  test::HttpAnswer other = SendRaw(
      serve.port, "GET / HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", 5000, "127.0.0.2");
  EXPECT_EQ(other.status, 200);
  for (int fd : slow) {
    if (fd >= 0) ::close(fd);
  }
  EXPECT_EQ(test::StopServe(serve), 0);
}

TEST(WebServe, TheItemReportsComeAsThePrinterWouldHaveThemInPdf) {
  test::Rig rig;
  test::WriteHostileShop(rig);
  const auto before = test::FolderState(rig.dir);
  test::ServeProcess serve = test::StartServe({"-d", rig.dir.string()});
  ASSERT_GT(serve.pid, 0) << serve.line;
  for (const char* report : {"master", "master-without-cost", "ytd"}) {
    test::HttpAnswer a = HttpGet(serve.port, std::string("/reports/") + report + ".pdf");
    ASSERT_EQ(a.status, 200) << report << a.head;
    EXPECT_EQ(a.body.rfind("%PDF-", 0), 0U) << report;
    const std::filesystem::path pdf = rig.dir.string() + "." + report + ".pdf";
    std::ofstream(pdf, std::ios::binary) << a.body;
    const std::string text = test::Shell("pdftotext -layout " + pdf.string() + " -");
    EXPECT_NE(text.find("BELL"), std::string::npos) << report << text;
    std::filesystem::remove(pdf);
  }
  EXPECT_EQ(HttpGet(serve.port, "/reports/other.pdf").status, 404);
  EXPECT_EQ(test::StopServe(serve), 0) << serve.line;
  EXPECT_EQ(test::FolderState(rig.dir), before);
}

// The screens' hardcopies of the reorder list and the supplier master listing, two pages each,
// and the web view's PDFs of the same folder: page for page the same lines.
TEST(WebServe, TheReorderListAndSupplierListingAreThePagesTheScreensPrint) {
  test::Rig rig;
  rig.Install();
  std::string items, details, suppliers;
  // 50 items below their reorder level (a page holds 43) and one above it.
  for (int i = 1; i <= 51; ++i) {
    items += test::ItemBytes("STK" + std::to_string(i), 'A');
    details += test::DetailBytes("PART " + std::to_string(i), "1.00", "EA", "2.00",
                                 i == 51 ? "90" : "1", "5", "2", std::to_string(i % 7 + 1));
  }
  // 20 suppliers in use (a page holds 17), one deleted between them.
  for (int n = 1; n <= 21; ++n) {
    test::SupplierText t{
        "SUPPLIER " + std::to_string(n), "1 MILL RD", "TOLEDO", "43601", "555-0101",
        "A-" + std::to_string(n)};
    if (n == 9) t.stat = 'D';
    suppliers += test::SupplierBytes(t);
  }
  rig.WriteBytes("INVENT.DAT", test::Blocks(items));
  rig.WriteBytes("INVENT2.DAT", test::Blocks(details));
  rig.WriteBytes("SUPPLIER.DAT", test::Blocks(suppliers));
  rig.Start();
  // The web view prints with today's date.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char today[16];
  std::snprintf(today, sizeof today, "%02d/%02d/%02d", (local.tm_mon + 1) % 100,
                local.tm_mday % 100, local.tm_year % 100);
  rig.sys.TodayDate = today;

  struct Case {
    const char* report;
    std::string keys;
    std::function<void(System&)> flow;
  };
  const Case cases[] = {
      {"reorder", "Y\r" + std::string(8, '\r'), [](System& s) { ReorderList(s); }},
      {"suppliers", "Y\r", [](System& s) { SupplierMasterListing(s); }},
  };
  test::ServeProcess serve = test::StartServe({"-d", rig.dir.string()});
  ASSERT_GT(serve.pid, 0) << serve.line;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.report);
    rig.io.printed.clear();
    rig.Keys(c.keys);
    rig.Run(c.flow);
    const std::vector<test::Page> paper = test::PaperPages(rig.io.printed);
    ASSERT_EQ(paper.size(), 2U);
    test::HttpAnswer a = HttpGet(serve.port, std::string("/reports/") + c.report + ".pdf");
    ASSERT_EQ(a.status, 200) << a.head;
    const std::filesystem::path pdf = rig.dir.string() + "." + c.report + ".pdf";
    std::ofstream(pdf, std::ios::binary) << a.body;
    const std::vector<test::Page> grid = test::PdfGrid(pdf);
    std::filesystem::remove(pdf);
    EXPECT_EQ(grid, paper);
  }
  const std::string reorder = HttpGet(serve.port, "/reorder").body;
  EXPECT_NE(reorder.find("href=\"/reports/reorder.pdf\""), std::string::npos) << reorder;
  const std::string listing = HttpGet(serve.port, "/suppliers").body;
  EXPECT_NE(listing.find("href=\"/reports/suppliers.pdf\""), std::string::npos) << listing;
  EXPECT_EQ(test::StopServe(serve), 0) << serve.line;
}

TEST(WebServe, ARequestTrickledInOverTheTimeLimitIsRefused) {
  test::Rig rig;
  test::WriteHostileShop(rig);
  test::ServeProcess serve = test::StartServe({"-d", rig.dir.string()});
  ASSERT_GT(serve.pid, 0) << serve.line;
  // A header line every two seconds keeps the connection from going idle; the time the
  // request takes to arrive is what is limited.
  int fd = test::OpenSlow(serve.port, "127.0.0.1", "GET / HTTP/1.1\r\nHost: x\r\n");
  ASSERT_GE(fd, 0);
  const auto start = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - start <
         std::chrono::seconds(web::kRequestSeconds + 1)) {
    std::this_thread::sleep_for(std::chrono::seconds(2));
    ::send(fd, "X-Slow: 1\r\n", 11, MSG_NOSIGNAL);
  }
  ::send(fd, "\r\n", 2, MSG_NOSIGNAL);
  std::string answer;
  char buf[4096];
  ssize_t n = 0;
  while ((n = ::recv(fd, buf, sizeof buf, 0)) > 0) answer.append(buf, static_cast<std::size_t>(n));
  ::close(fd);
  EXPECT_EQ(answer.rfind("HTTP/1.1 408", 0), 0U) << answer.substr(0, 200);
  EXPECT_EQ(test::StopServe(serve), 0) << serve.line;
}

TEST(WebServe, TheTerminalProgramMapsNoneOfTheServersLibraries) {
  // The server and its TLS libraries come with the web module, which only serve loads.
  const std::string needed = test::Shell(std::string("ldd ") + QS_BINARY);
  ASSERT_NE(needed.find("libc.so"), std::string::npos) << needed;
  EXPECT_EQ(needed.find("libmicrohttpd"), std::string::npos) << needed;
  EXPECT_EQ(needed.find("libgnutls"), std::string::npos) << needed;
}

TEST(WebServe, AnAddressBeyondThisMachineNeedsAToken) {
  test::Rig rig;
  test::WriteHostileShop(rig);
  test::ServeProcess serve = test::StartServe({"-d", rig.dir.string(), "--listen", "0.0.0.0:0"});
  EXPECT_EQ(serve.pid, -1);
  EXPECT_NE(serve.line.find("needs --token-file"), std::string::npos) << serve.line;
}

// Slot 2 goes on order 4 (its item marked, the line open) and is received (the line closed,
// six more on hand, the item back to active), one commit at a time, `rounds` times; each
// burst of ten commits once the view shows the burst before, so that the view reads both
// between commits and while they follow each other closely.
void CommitRounds(const std::filesystem::path& dir, int rounds, unsigned port) {
  Stock stock(dir);
  OpenRecordFiles(stock);
  std::string shown = port == 0 ? "" : HttpGet(port, "/api/version").body;
  for (int i = 0; i < rounds; ++i) {
    Change change(stock.journal);
    SlotRecords slot = ReadSlot(stock, 2);
    OpenOrderLine line = ReadOrderLine(stock, 1);
    const bool on_order = StatusOf(slot.item) == ItemStatus::kOnOrder;
    SetStatus(slot.item, on_order ? ItemStatus::kActive : ItemStatus::kOnOrder);
    SetNumber(slot.detail.SOH, Number(slot.detail.SOH) + (on_order ? 6.0F : 0.0F));
    SetOpen(line, !on_order);
    WriteSlot(stock, 2, slot);
    stock.openpo.Write(1, &line);
    change.Commit();
    if (port == 0 || i % 10 != 9) continue;
    for (std::string now = shown; now == shown;) now = HttpGet(port, "/api/version").body;
    shown = HttpGet(port, "/api/version").body;
  }
  CloseRecordFiles(stock);
}

TEST(WebServe, EveryAnswerIsOneWholeStateWhileChangesAreCommitted) {
  test::Rig rig;
  test::WriteHostileShop(rig);
  test::ServeProcess serve = test::StartServe({"-d", rig.dir.string()});
  ASSERT_GT(serve.pid, 0) << serve.line;
  pid_t writer = ::fork();
  if (writer == 0) {
    CommitRounds(rig.dir, 500, serve.port);
    ::_exit(0);
  }
  int answers = 0;
  int states_seen = 0;
  std::string last_version;
  int status = 0;
  while (::waitpid(writer, &status, WNOHANG) == 0) {
    test::HttpAnswer a = HttpGet(serve.port, "/api/items/CAF%C3%A9-1");
    ASSERT_EQ(a.status, 200) << a.head;
    nlohmann::json item = nlohmann::json::parse(a.body);
    // The cross-file rule: an item on order has its open line, an active one has none.
    const bool on_order = item["item"]["status"] == "on_order";
    ASSERT_EQ(on_order, !item["open_lines"].empty()) << a.body;
    ++answers;
    const std::string version = HttpGet(serve.port, "/api/version").body;
    if (version != last_version) {
      ++states_seen;
      last_version = version;
    }
  }
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_GT(states_seen, 1) << "the view never saw a change in " << answers << " answers";
  EXPECT_EQ(test::StopServe(serve), 0);
}

// The cross-file rule in a state as the view builds it: slot 2 is on order exactly while an
// open line names it.
bool OnOrderAgreesWithTheLines(const web::Shop& shop) {
  bool on_order = false;
  for (const ExportRow& row : shop.items.rows) {
    if (web::CellText(row[web::Column(shop.items, "slot")]) == "2") {
      on_order = row[web::Column(shop.items, "status")].text == "on_order";
    }
  }
  bool line = false;
  for (const ExportRow& row : shop.orders.rows) {
    line = line || web::CellText(row[web::Column(shop.orders, "slot")]) == "2";
  }
  return on_order == line;
}

TEST(WebServe, TheFilesAreReadWholeBetweenCommitsThatFollowEachOtherClosely) {
  test::Rig rig;
  test::WriteHostileShop(rig);
  pid_t writer = ::fork();
  if (writer == 0) {
    // No view to wait for: commits as fast as the disk takes them.
    CommitRounds(rig.dir, 300, 0);
    ::_exit(0);
  }
  int whole = 0;
  int status = 0;
  while (::waitpid(writer, &status, WNOHANG) == 0) {
    ReadOnlyStock view(rig.dir);
    std::string key;
    if (!web::ReadWholeState(rig.dir, view, key)) continue;
    ++whole;
    ASSERT_TRUE(OnOrderAgreesWithTheLines(web::BuildShop(view, key))) << "read " << whole;
  }
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_GT(whole, 0);
}

}  // namespace
}  // namespace qs
