// Printing through a real print queue: a CUPS scheduler of the test's own (its own
// configuration, spool, cache and state under a temporary folder, listening on a Unix socket
// there), queues that write what they are sent into a file, a cups-pdf queue, a queue that
// does not exist and a scheduler that has stopped. The program prints with
// QUILLSTOCK_PRINTER='|lp -d QUEUE' and with QUILLSTOCK_PRINTER=cups:QUEUE.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "printer/printer_port.h"
#include "tests/support/harness.h"
#include "tests/support/order_fixtures.h"
#include "tests/support/tmux_session.h"
#include "text/cp437.h"
#include "text/failure.h"
#include "text/locations.h"

namespace qs {
namespace {

namespace fs = std::filesystem;
using test::Blocks;
using test::DetailBytes;
using test::ItemBytes;
using test::Shell;

// Polls until `done` holds or the time is up.
template <typename F>
bool Eventually(F done, int timeout_ms = 30000) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

// A CUPS scheduler in a folder of its own, started and stopped with the test.
class Scheduler {
 public:
  // Empty when it runs; otherwise why it cannot.
  std::string Start() {
    if (!test::Have("lp") || !test::Have("lpadmin") || !test::Have("lpstat")) {
      return "cups-client (lp, lpadmin, lpstat) is not installed";
    }
    if (!fs::exists("/usr/sbin/cupsd")) return "cups (/usr/sbin/cupsd) is not installed";
    if (::geteuid() != 0) {
      return "cupsd must be started as root (it runs its filters as the user lp); run the "
             "tests as root";
    }
    char tmpl[] = "/tmp/qscups-XXXXXX";
    dir_ = ::mkdtemp(tmpl);
    // The filters run as lp and must reach their folder.
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    for (const char* sub : {"spool", "cache", "state", "log", "out", "bin"}) {
      fs::create_directory(dir_ / sub);
    }
    const std::string d = dir_.string();
    std::ofstream(dir_ / "cupsd.conf") << "Listen " << d << "/cups.sock\n"
                                       << "LogLevel info\nWebInterface No\nBrowsing No\n"
                                       << "<Location />\n  Order allow,deny\n  Allow all\n"
                                       << "</Location>\n";
    std::ofstream(dir_ / "cups-files.conf")
        << "User lp\nGroup lp\nSystemGroup root\nFileDevice Yes\n"
        << "ServerRoot " << d << "\nRequestRoot " << d << "/spool\nTempDir " << d << "/spool\n"
        << "CacheDir " << d << "/cache\nStateDir " << d << "/state\n"
        << "ErrorLog " << d << "/log/error_log\nAccessLog " << d << "/log/access_log\n"
        << "PageLog " << d << "/log/page_log\n";
    // CUPS writes a file device only from a filter's output, never for a raw queue: the
    // queue's one filter passes the job's bytes through unchanged.
    {
      std::ofstream f(dir_ / "bin" / "passthrough");
      f << "#!/bin/sh\nexec cat \"${6:--}\"\n";
    }
    fs::permissions(dir_ / "bin" / "passthrough",
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                        fs::perms::others_read | fs::perms::others_exec);
    WritePpds();

    pid_ = ::fork();
    if (pid_ == 0) {
      int null = ::open("/dev/null", O_RDWR);
      ::dup2(null, 0);
      ::dup2(null, 1);
      ::dup2(null, 2);
      ::execl("/usr/sbin/cupsd", "cupsd", "-f", "-c", (dir_ / "cupsd.conf").c_str(), "-s",
              (dir_ / "cups-files.conf").c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::setenv("CUPS_SERVER", Socket().c_str(), 1);
    bool up = Eventually([&] {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return true;
      }
      return Shell("lpstat -r 2>/dev/null") == "scheduler is running\n";
    });
    if (pid_ < 0 || !up) {
      return "cupsd did not start; its log says:\n" + Shell("cat '" + d + "/log/error_log'");
    }
    return "";
  }
  // Stops the scheduler; its socket stays, as after a crash.
  void Stop() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
  }
  ~Scheduler() {
    Stop();
    ::unsetenv("CUPS_SERVER");
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }
  std::string Socket() const { return (dir_ / "cups.sock").string(); }
  fs::path Out(const std::string& name) const { return dir_ / "out" / name; }
  std::string Admin(const std::string& args) const {
    return Shell("lpadmin " + args + " 2>&1 | grep -v deprecated");
  }
  // The queue that writes each job's bytes into out/NAME.
  void AddFileQueue(const std::string& name) const {
    EXPECT_EQ(Admin("-p " + name + " -E -v file://" + Out(name).string() + " -P '" +
                    (dir_ / "passthrough.ppd").string() + "'"),
              "");
  }
  // The queue that writes each PDF job's bytes, as they were submitted, into out/NAME.
  void AddPdfFileQueue(const std::string& name) const {
    EXPECT_EQ(Admin("-p " + name + " -E -v file://" + Out(name).string() + " -P '" +
                    (dir_ / "pdfpass.ppd").string() + "'"),
              "");
  }
  // The queue whose PDF jobs go through CUPS's filters into out/NAME.
  void AddFilteringQueue(const std::string& name) const {
    EXPECT_EQ(Admin("-p " + name + " -E -v file://" + Out(name).string() + " -P '" +
                    (dir_ / "pdfprinter.ppd").string() + "'"),
              "");
  }
  // Waits until the queue has finished `jobs` jobs and holds none.
  bool Completed(const std::string& queue, int jobs) const {
    return Eventually([&] {
      if (!Shell("lpstat -W not-completed -o " + queue + " 2>&1").empty()) return false;
      std::string done = Shell("lpstat -W completed -o " + queue + " 2>&1");
      return std::count(done.begin(), done.end(), '\n') >= jobs;
    });
  }
  std::string Log() const { return Shell("tail -20 '" + (dir_ / "log/error_log").string() + "'"); }
  std::string LogPath(const std::string& name) const { return (dir_ / "log" / name).string(); }

 private:
  // A PPD of a printer named `model` whose one filter passes its input through; `filter` is
  // the filter line, `extra` any more lines.
  std::string Ppd(const std::string& model, const std::string& filter,
                  const std::string& extra = "") const {
    return "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
           "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n*PCFileName: \"" +
           model.substr(0, 8) + ".PPD\"\n*Manufacturer: \"Generic\"\n*Product: \"(" + model +
           ")\"\n*ModelName: \"" + model + "\"\n*ShortNickName: \"" + model + "\"\n*NickName: \"" +
           model + "\"\n*PSVersion: \"(3010.000) 0\"\n" + extra + filter + " " +
           (dir_ / "bin" / "passthrough").string() + "\"\n";
  }
  void WritePpds() const {
    std::ofstream(dir_ / "passthrough.ppd")
        << Ppd("Pass", "*cupsFilter: \"application/vnd.cups-raw 0");
    // A printer that takes PDF as it is: a PDF job reaches the file unchanged.
    std::ofstream(dir_ / "pdfpass.ppd") << Ppd("PdfPass", "*cupsFilter: \"application/pdf 0");
    // A printer that takes PDF prepared by CUPS's own filter (pdftopdf), as a driverless
    // printer does: the pages are laid out again on the queue's paper before they reach it.
    std::ofstream(dir_ / "pdfprinter.ppd")
        << Ppd("PdfPrinter", "*cupsFilter2: \"application/vnd.cups-pdf application/pdf 0",
               "*OpenUI *PageSize/Media Size: PickOne\n*DefaultPageSize: A4\n"
               "*PageSize A4/A4: \"\"\n*PageSize Letter/US Letter: \"\"\n*CloseUI: *PageSize\n"
               "*DefaultImageableArea: A4\n*ImageableArea A4/A4: \"0 0 595 842\"\n"
               "*ImageableArea Letter/US Letter: \"0 0 612 792\"\n"
               "*DefaultPaperDimension: A4\n*PaperDimension A4/A4: \"595 842\"\n"
               "*PaperDimension Letter/US Letter: \"612 792\"\n");
  }

  fs::path dir_;
  pid_t pid_ = -1;
};

class PrintQueueEndToEnd : public test::TmuxTest {
 protected:
  void SetUp() override {
    test::TmuxTest::SetUp();
    if (IsSkipped()) return;
    std::string why = scheduler_.Start();
    ASSERT_EQ(why, "") << "a print queue is needed for this test and cannot run here";
  }

  // 60 items (a master inventory list of two pages) and supplier 3.
  void WriteShop() {
    WriteInstallation(4);
    std::string invent, invent2;
    for (int i = 1; i <= 60; ++i) {
      invent += ItemBytes("P" + std::to_string(100 + i), 'A');
      invent2 += DetailBytes("PART " + std::to_string(i) + (i == 3 ? " \xB1\xDB" : ""), "1.5", "EA",
                             "2", "5", "10", "2", "3");
    }
    Write("INVENT.DAT", Blocks(invent));
    Write("INVENT2.DAT", Blocks(invent2));
    Write("SUPPLIER.DAT",
          Blocks(std::string(2 * 110, '\0') + test::SupplierBytes("PAPER MILLS INC", 'A')));
  }
  std::map<std::string, std::string> DataFiles() const {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(dir_)) {
      std::string name = e.path().filename().string();
      if (name.size() > 4 && name.substr(name.size() - 4) == ".DAT") files[name] = Bytes(name);
    }
    return files;
  }
  void Restore(const std::map<std::string, std::string>& files) const {
    for (const auto& [name, bytes] : DataFiles()) {
      if (files.count(name) == 0) fs::remove(Path(name));
    }
    for (const auto& [name, bytes] : files) Write(name, bytes);
  }

  void BackFromPrintMenu() {
    ASSERT_TRUE(WaitFor("PRINT MENU")) << Screen();
    Keys("3");
    ASSERT_TRUE(WaitFor("MAIN MENU")) << Screen();
  }
  // A purchase order for 15 of P101 from supplier 3, with its printed copy.
  void PurchaseOrder() {
    Keys("2");
    ASSERT_TRUE(WaitFor("ORDER/RECEIVE MENU")) << Screen();
    Keys("3");
    ASSERT_NO_FATAL_FAILURE(OrderOneLine("YY3", "P101", "15"));
    Keys("5");
    ASSERT_TRUE(WaitFor("MAIN MENU")) << Screen();
  }

  // What a report prints on one run: the master inventory list to `destination`.
  void PrintMasterInventory(const std::string& env) {
    test::How how;
    // On the real clock: the sanitizer build's leak check at exit does not survive
    // libfaketime once fontconfig is loaded.
    how.fake_clock = false;
    ToMainMenu(how, env);
    StartMasterInventory();
    BackFromPrintMenu();
    ExitProgram();
  }

  Scheduler scheduler_;
};

// A PDF with the moment it was made blanked out: two runs differ only there.
std::string Undated(std::string pdf) {
  const std::string key = "/CreationDate (";
  for (std::size_t at = pdf.find(key); at != std::string::npos; at = pdf.find(key, at + 1)) {
    std::size_t end = pdf.find(')', at);
    for (std::size_t i = at + key.size(); i < end; ++i) pdf[i] = '-';
  }
  return pdf;
}

// The words of each page of a PDF, as pdftotext finds them.
std::vector<std::vector<std::string>> PageWords(const fs::path& pdf) {
  std::vector<std::vector<std::string>> pages;
  std::stringstream text(Shell("pdftotext -layout '" + pdf.string() + "' -"));
  // Each page ends with a form feed.
  std::string page;
  while (std::getline(text, page, '\f')) {
    std::stringstream words(page);
    std::vector<std::string> found;
    for (std::string word; words >> word;) found.push_back(word);
    if (!found.empty()) pages.push_back(found);
  }
  return pages;
}

// The words of each 66-line page of printed bytes, the PC characters as their glyphs.
std::vector<std::vector<std::string>> PrintedPageWords(const std::string& printed) {
  std::vector<std::vector<std::string>> pages;
  std::vector<std::string> lines = test::PrintedLines(printed);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i % 66 == 0) pages.emplace_back();
    std::string utf8;
    for (char c : lines[i]) {
      auto b = static_cast<unsigned char>(c);
      utf8 += b == 0 || b == 0xFF ? std::string(" ") : Cp437Glyph(b);
    }
    std::stringstream words(utf8);
    std::string word;
    while (words >> word) pages.back().push_back(word);
  }
  return pages;
}

TEST_F(PrintQueueEndToEnd, ARawQueueDeliversExactlyTheBytesOfTheFileDestination) {
  WriteShop();
  const std::map<std::string, std::string> before = DataFiles();
  // What the file destination prints: the report, then the order's copy.
  ToMainMenu({}, "QUILLSTOCK_PRINTER=" + Path("printer.txt").string());
  StartMasterInventory();
  BackFromPrintMenu();
  const std::string report = Bytes("printer.txt");
  PurchaseOrder();
  ExitProgram();
  const std::string order = Bytes("printer.txt").substr(report.size());
  ASSERT_EQ(test::PrintedLines(report).size(), 132u);
  ASSERT_EQ(test::PrintedLines(order).size(), 66u);

  // The same through the queue, each a job of its own.
  Restore(before);
  scheduler_.AddFileQueue("shop");
  ToMainMenu({},
             "CUPS_SERVER=" + scheduler_.Socket() + " QUILLSTOCK_PRINTER=\"|lp -d shop -o raw\"");
  StartMasterInventory();
  BackFromPrintMenu();
  ASSERT_TRUE(scheduler_.Completed("shop", 1)) << scheduler_.Log();
  EXPECT_EQ(test::Shell("cat '" + scheduler_.Out("shop").string() + "'"), report);
  PurchaseOrder();
  ASSERT_TRUE(scheduler_.Completed("shop", 2)) << scheduler_.Log();
  EXPECT_EQ(test::Shell("cat '" + scheduler_.Out("shop").string() + "'"), order);
  ExitProgram();
  // The order was completed as with any printer: the next number is on file.
  EXPECT_NE(Bytes("LPO.DAT"), before.at("LPO.DAT"));
}

TEST_F(PrintQueueEndToEnd, ACupsPdfQueueMakesAPdfAndAMissingQueueIsThePrinterError) {
  WriteShop();
  ASSERT_EQ(scheduler_.Admin("-p pdf -E -v cups-pdf:/ -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"),
            "");
  // cups-pdf files its output under the submitting user's home, named after the job.
  const std::string title = "quillstock" + std::to_string(::getpid());
  const fs::path out = fs::path(::getpwuid(::geteuid())->pw_dir) / "PDF";
  ToMainMenu({}, "CUPS_SERVER=" + scheduler_.Socket() + " QUILLSTOCK_PRINTER=\"|lp -d pdf -t " +
                     title + "\"");
  StartMasterInventory();
  BackFromPrintMenu();
  ExitProgram();
  ASSERT_TRUE(scheduler_.Completed("pdf", 1)) << scheduler_.Log();
  fs::path pdf;
  ASSERT_TRUE(Eventually([&] {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(out, ec)) {
      if (e.path().filename().string().rfind(title, 0) == 0) pdf = e.path();
    }
    return !pdf.empty();
  })) << "no PDF in "
      << out << "\n"
      << scheduler_.Log();
  EXPECT_EQ(Shell("head -c 5 '" + pdf.string() + "'"), "%PDF-");
  EXPECT_GE(std::atoi(Shell("pdfinfo '" + pdf.string() + "' | sed -n 's/^Pages: *//p'").c_str()),
            2);
  fs::remove(pdf);

  // lp refuses a queue that does not exist: the printer error, then the main menu.
  ToMainMenu({},
             "CUPS_SERVER=" + scheduler_.Socket() + " QUILLSTOCK_PRINTER=\"|lp -d nosuchqueue\"");
  StartMasterInventory();
  ExpectPrinterErrorThenMainMenu();
  ExitProgram();
}

}  // namespace
}  // namespace qs

namespace qs {
namespace {

TEST_F(PrintQueueEndToEnd, ACupsQueueReceivesExactlyThePdfOfThePdfDestination) {
  WriteShop();
  const std::map<std::string, std::string> before = DataFiles();
  PrintMasterInventory("QUILLSTOCK_PRINTER=pdf:" + Path("pdf").string());
  const std::string made = Shell("cat '" + Path("pdf").string() + "'/*.pdf");
  ASSERT_EQ(made.substr(0, 5), "%PDF-");

  // Named, then as the default queue.
  Restore(before);
  scheduler_.AddPdfFileQueue("shop");
  PrintMasterInventory("CUPS_SERVER=" + scheduler_.Socket() + " QUILLSTOCK_PRINTER=cups:shop");
  ASSERT_TRUE(scheduler_.Completed("shop", 1)) << scheduler_.Log();
  EXPECT_EQ(Undated(Shell("cat '" + scheduler_.Out("shop").string() + "'")), Undated(made));

  Restore(before);
  scheduler_.AddPdfFileQueue("office");
  ASSERT_EQ(scheduler_.Admin("-d office"), "");
  PrintMasterInventory("CUPS_SERVER=" + scheduler_.Socket() + " QUILLSTOCK_PRINTER=cups:");
  ASSERT_TRUE(scheduler_.Completed("office", 1)) << scheduler_.Log();
  EXPECT_EQ(Undated(Shell("cat '" + scheduler_.Out("office").string() + "'")), Undated(made));
  // Nothing of the job is left on this machine.
  EXPECT_EQ(Shell("ls -A '" + Path("pdf").string() + "'").find(".quillstock"), std::string::npos);
}

TEST_F(PrintQueueEndToEnd, AFilteringQueuePrintsTheAccentsOnTheSixtySixLinePages) {
  WriteShop();
  const std::map<std::string, std::string> before = DataFiles();
  PrintMasterInventory("QUILLSTOCK_PRINTER=" + Path("printer.txt").string());
  const std::vector<std::vector<std::string>> expected = PrintedPageWords(Bytes("printer.txt"));
  ASSERT_EQ(expected.size(), 2u);

  Restore(before);
  scheduler_.AddFilteringQueue("office");
  PrintMasterInventory("CUPS_SERVER=" + scheduler_.Socket() + " QUILLSTOCK_PRINTER=cups:office");
  ASSERT_TRUE(scheduler_.Completed("office", 1)) << scheduler_.Log();
  EXPECT_NE(scheduler_.Log().find("pdftopdf"), std::string::npos) << scheduler_.Log();
  const fs::path pdf = scheduler_.Out("office");
  // The job is titled after the program and the minute it was printed (the page log's
  // job-name).
  EXPECT_EQ(Shell("grep -c -E ' localhost quillstock [0-9]{4}-[0-9]{2}-[0-9]{2}-[0-9]{4} ' '" +
                  scheduler_.LogPath("page_log") + "'"),
            "1\n")
      << Shell("cat '" + scheduler_.LogPath("page_log") + "'");
  // Each sheet holds one 66-line page, with every word, the PC characters as themselves.
  EXPECT_EQ(PageWords(pdf), expected);
  EXPECT_NE(Shell("pdftotext '" + pdf.string() + "' -").find("PART 3 \u2592\u2588"),
            std::string::npos);
}

TEST_F(PrintQueueEndToEnd, AMissingQueueARefusedJobAndAStoppedSchedulerAreThePrinterErrors) {
  WriteShop();
  scheduler_.AddPdfFileQueue("shop");
  // In the program's own port: which printer error, and where.
  auto failure = [](const std::string& destination) -> std::pair<int, int> {
    PrinterPort port(destination);
    try {
      port.Write("LINE\r\n");
      port.End();
    } catch (const Failure& f) {
      return {f.code(), f.location()};
    }
    return {0, 0};
  };
  EXPECT_EQ(failure("cups:nosuchqueue"), std::make_pair(25, kPrintQueueLocation));
  // A queue that refuses jobs: the job is refused when it is sent.
  scheduler_.AddPdfFileQueue("closed");
  ASSERT_EQ(Shell("cupsreject closed 2>&1"), "");
  EXPECT_EQ(failure("cups:closed"), std::make_pair(25, kPrintJobLocation));

  // The real program: the printer error, then the main menu.
  test::How how;
  how.fake_clock = false;
  ToMainMenu(how, "CUPS_SERVER=" + scheduler_.Socket() + " QUILLSTOCK_PRINTER=cups:nosuchqueue");
  StartMasterInventory();
  ExpectPrinterErrorThenMainMenu();
  ExitProgram();

  scheduler_.Stop();
  EXPECT_EQ(failure("cups:shop"), std::make_pair(24, kPrintQueueLocation));
  ToMainMenu(how, "CUPS_SERVER=" + scheduler_.Socket() + " QUILLSTOCK_PRINTER=cups:shop");
  StartMasterInventory();
  ExpectPrinterErrorThenMainMenu();
  ExitProgram();
}

}  // namespace
}  // namespace qs

namespace qs {
namespace {

// The number of lines with text on each 66-line page of printed bytes, or on each page of
// pdftotext's text (pages ended by form feeds).
std::vector<int> TextLinesOfPages(const std::string& text) {
  const bool printed = text.find('\f') == std::string::npos;
  std::vector<int> pages(1, 0);
  int line = 0;
  std::stringstream in(text);
  for (std::string l; std::getline(in, l);) {
    if (printed && line++ == 66) {
      pages.push_back(0);
      line = 1;
    }
    if (!printed && !l.empty() && l[0] == '\f') {
      pages.push_back(0);
      l.erase(0, 1);
    }
    if (l.find_first_not_of(std::string(" \r\0\xFF", 4)) != std::string::npos) ++pages.back();
  }
  while (!pages.empty() && pages.back() == 0) pages.pop_back();
  return pages;
}

// The height of the first word of each page of a PDF.
std::vector<std::string> FirstWordHeights(const fs::path& pdf) {
  std::stringstream boxes(
      Shell("pdftotext -bbox '" + pdf.string() + "' - | grep -E '<page|<word'"));
  std::vector<std::string> heights;
  bool first = false;
  for (std::string line; std::getline(boxes, line);) {
    if (line.find("<page") != std::string::npos) {
      first = true;
    } else if (first) {
      std::size_t at = line.find("yMin=\"");
      heights.push_back(line.substr(at + 6, line.find('"', at + 6) - at - 6));
      first = false;
    }
  }
  return heights;
}

TEST_F(PrintQueueEndToEnd, TheTextQueueRecipesPrintTheSixtySixLinePagesOnASheetEach) {
  WriteShop();
  const std::map<std::string, std::string> before = DataFiles();
  PrintMasterInventory("QUILLSTOCK_PRINTER=" + Path("printer.txt").string());
  const std::vector<int> lines = TextLinesOfPages(Bytes("printer.txt"));
  ASSERT_EQ(lines.size(), 2u);

  // The bytes through lp, as the guide gives it for a queue that lays out text itself.
  // CUPS's text filter writes no text map into its PDF, so what is read back is not the
  // letters; the number of lines with text on each sheet, and where each sheet's first line
  // stands, show where the pages break.
  const char* recipes[] = {
      "iconv -f CP437 -t UTF-8 | lp -d office -o page-top=25 -o page-bottom=25",
      "iconv -f CP437 -t UTF-8 | lp -d office -o media=Letter -o lpi=7 -o page-top=56 "
      "-o page-bottom=56",
  };
  scheduler_.AddFilteringQueue("office");
  int jobs = 0;
  for (const char* recipe : recipes) {
    SCOPED_TRACE(recipe);
    Restore(before);
    PrintMasterInventory("CUPS_SERVER=" + scheduler_.Socket() + " QUILLSTOCK_PRINTER=\"|" + recipe +
                         "\"");
    ASSERT_TRUE(scheduler_.Completed("office", ++jobs)) << scheduler_.Log();
    const fs::path pdf = scheduler_.Out("office");
    EXPECT_EQ(TextLinesOfPages(Shell("pdftotext -layout '" + pdf.string() + "' -")), lines);
    const std::vector<std::string> heights = FirstWordHeights(pdf);
    ASSERT_EQ(heights.size(), 2u);
    EXPECT_EQ(heights[0], heights[1]);
  }
}

}  // namespace
}  // namespace qs
