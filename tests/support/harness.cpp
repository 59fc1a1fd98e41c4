// The scripted test rig.
#include "tests/support/harness.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "console/console.h"
#include "model/data_files.h"
#include "program/program.h"
#include "storage/records.h"
#include "storage/text_files.h"
#include "text/failure.h"

namespace qs::test {

// Counts the pauses and printer writes since the last key; ReadKey sets the count back to 0. With
// a limit of 3 the fourth such step ends the test process: abort, unlike an exception, cannot be
// caught by a handler in the flow.
void ScriptIo::Step() {
  if (max_steps_between_keys > 0 && ++steps_since_key > max_steps_between_keys) std::abort();
}

// The screen is recorded before the queue is checked, so the screen a flow was waiting at when its
// keys ran out is kept too. ScriptEnd then unwinds the flow to its catch in Rig::Run.
int ScriptIo::ReadKey() {
  steps_since_key = 0;
  if (screen) {
    screens_at_keys.push_back(screen->Dump());
    // keys_taken is still the number of the key about to be read. Several names may be set for one
    // key, and a name used again keeps its latest screen.
    auto [first, last] = save_at_key.equal_range(keys_taken);
    for (auto it = first; it != last; ++it) saved_screens.insert_or_assign(it->second, *screen);
  }
  if (keys.empty()) throw ScriptEnd{};
  int k = keys.front();
  keys.pop_front();
  ++keys_taken;
  return k;
}

void ScriptIo::Pause(long turns) {
  Step();
  if (screen) screens_at_pauses.push_back(screen->Dump());
  pauses.push_back(turns);
}

void ScriptIo::Refresh() {
  if (!record_refreshes || screen == nullptr) return;
  std::string now = screen->Dump();
  // Compared with the last recorded screen only, so a screen that comes back after a different one
  // is recorded again.
  if (screens_at_refreshes.empty() || screens_at_refreshes.back() != now) {
    screens_at_refreshes.push_back(std::move(now));
  }
}

void ScriptIo::PrinterWrite(std::string_view bytes) {
  Step();
  // With printer_writes_before_failure at 2, two writes go through and the third throws, as does
  // each later one until the test clears the code. The bytes of a failed write do not reach
  // `printed`.
  if (fail_printer_with != 0) {
    if (printer_writes_before_failure <= 0) throw Failure(fail_printer_with, 4001);
    --printer_writes_before_failure;
  }
  printed += bytes;
}

// sys and io point at each other, which holds because a Rig cannot be copied and io, declared
// before sys, outlives it.
Rig::Rig() : dir(), io(), sys(&io) {
  char tmpl[] = "/tmp/qstest-XXXXXX";
  // mkdtemp fills in the X's in place, so the template must be a writable array.
  dir = ::mkdtemp(tmpl);
  sys.dir = dir;
  io.screen = &sys.screen;
}

Rig::~Rig() {
  // The record files are closed before their folder goes; the error_code form keeps a failed
  // removal from throwing out of the destructor.
  CloseRecordFiles(sys);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

Rig& Rig::Keys(std::string_view keys) {
  // Through unsigned char, a byte above 127 becomes a positive key code.
  for (char c : keys) io.keys.push_back(static_cast<unsigned char>(c));
  return *this;
}

Rig& Rig::Script(const std::vector<Step>& steps) {
  for (const Step& step : steps) {
    if (!step.screen_name.empty()) {
      // The number of the next key to be queued: with 3 taken and 2 waiting it is 5, counted from
      // 0.
      io.save_at_key.emplace(io.keys_taken + static_cast<long>(io.keys.size()), step.screen_name);
    }
    Keys(step.keys);
  }
  return *this;
}

// Only the end of the script is swallowed; any other exception, such as a Failure, reaches the
// test.
void Rig::Run(const std::function<void(System&)>& flow) {
  try {
    flow(sys);
  } catch (const ScriptEnd&) {
  }
}

void Rig::RunProgram() {
  Run([](System& s) { qs::RunProgram(s); });
}

std::string Rig::Bytes(const std::string& name) const {
  return FileBytes(dir / name);
}

std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool Rig::Exists(const std::string& name) const {
  return std::filesystem::exists(dir / name);
}

void Rig::WriteBytes(const std::string& name, std::string_view bytes) const {
  std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void WriteInstallationFiles(const std::filesystem::path& dir, float capacity, float suppmax,
                            const std::string& company, float taxrate, float next_po) {
  InstallationFile m;
  m.CAPACITY = capacity;
  m.COMPANY = company;
  m.STREET = "12 MAIN ST";
  m.CITYST = "SPRINGFIELD, IL";
  m.ZIP = 62701;
  m.PHONE = "555-0100";
  m.TAXRATE = taxrate;
  m.INSTTEXT = "";
  m.SUPPMAX = suppmax;
  m.RETKEY = 13;
  WriteInstallationFile(dir / kMachineName, m);
  SettingsFile s;
  // The day before the rig's clock, 12/21/2026.
  s.CHKDATE = "12/20/26";
  WriteSettingsFile(dir / kChkName, s);
  WriteLpoFile(dir / kLpoName, next_po);
}

void Rig::Install(float capacity, float suppmax, const std::string& company) {
  WriteInstallationFiles(dir, capacity, suppmax, company);
}

void Rig::Start() {
  sys.chk = ReadSettingsFile(dir / kChkName);
  sys.machine = ReadInstallationFile(dir / kMachineName);
  sys.TodayDate = DateText(io.clock);
  OpenRecordFiles(sys);
  ScanItemsCounted(sys);
  sys.screen.Clear();
}

std::string ItemBytes(const std::string& item, char stat, const std::string& pono) {
  ItemRecord r;
  SetLeft(r.ITEM, item);
  r.STAT[0] = stat;
  // Copied raw over zero bytes, not padded with blanks: "12" is stored as those two characters and
  // four zeros.
  std::memset(r.PONO, 0, sizeof r.PONO);
  std::memcpy(r.PONO, pono.data(), std::min<std::size_t>(6, pono.size()));
  return std::string(reinterpret_cast<const char*>(&r), sizeof r);
}

std::string DetailBytes(const std::string& typ, const std::string& cost, const std::string& ccd,
                        const std::string& sell, const std::string& soh_right,
                        const std::string& qtr_right, const std::string& rol_right,
                        const std::string& supp, const std::string& ytd) {
  ItemDetailRecord d;
  SetLeft(d.TYP, typ);
  SetLeft(d.COST, cost);
  SetLeft(d.CCD, ccd);
  SetLeft(d.SELL, sell);
  SetRight(d.SOH, soh_right);
  SetRight(d.QTR, qtr_right);
  SetRight(d.ROL, rol_right);
  SetLeft(d.SUPP, supp);
  std::memcpy(d.YTD, ytd.data(), std::min<std::size_t>(7, ytd.size()));
  // A short text is filled with blanks, "12" getting five, while the default of seven zero bytes
  // is kept as it is.
  if (ytd.size() < 7) std::memset(d.YTD + ytd.size(), ' ', 7 - ytd.size());
  return std::string(reinterpret_cast<const char*>(&d), sizeof d);
}

std::string LineBytes(const std::string& litem, const std::string& lpono, const std::string& lqty,
                      char lstat, const std::string& lsupp, const std::string& ldate) {
  OpenOrderLine l;
  SetLeft(l.LITEM, litem);
  SetLeft(l.LDATE, ldate);
  SetLeft(l.LPONO, lpono);
  SetLeft(l.LSUPP, lsupp);
  SetLeft(l.LQTY, lqty);
  l.LSTAT[0] = lstat;
  return std::string(reinterpret_cast<const char*>(&l), sizeof l);
}

std::string SupplierBytes(const SupplierText& t) {
  SupplierRecord r;
  SetLeft(r.SNAME, t.name);
  SetLeft(r.SADDR, t.addr);
  SetLeft(r.SCITY, t.city);
  SetLeft(r.SZIP, t.zip);
  SetLeft(r.SPHONE, t.phone);
  SetLeft(r.SACCT, t.acct);
  r.SSTAT[0] = t.stat;
  return std::string(reinterpret_cast<const char*>(&r), sizeof r);
}

std::vector<std::string> PrintedLines(const std::string& printed) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (std::size_t end; (end = printed.find("\r\n", start)) != std::string::npos; start = end + 2) {
    out.push_back(printed.substr(start, end - start));
  }
  // `start` now stands just past the last CR LF. A leftover tail fails the test but does not stop
  // it, and is not among the lines returned. Empty input gives no lines and passes.
  EXPECT_EQ(start, printed.size()) << "bytes after the last CR LF";
  return out;
}

std::string FromCol(int col, const std::string& text) {
  return std::string(static_cast<std::size_t>(col - 1), ' ') + text;
}

std::string DumpRow(const std::string& dump, int r) {
  std::istringstream in(dump);
  std::string line;
  for (int i = 1; i <= r; ++i) std::getline(in, line);
  return line;
}

std::string Blocks(std::string bytes) {
  // Rounds up to a multiple of 128: 129 bytes become 256, while 128 and 0 stay as they are.
  bytes.resize((bytes.size() + 127) / 128 * 128, '\0');
  return bytes;
}

}  // namespace qs::test
