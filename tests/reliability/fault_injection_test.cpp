// Every main flow with its file operations failed one at a time: the error screen with the
// code, the main menu after a key, the program still working, and no file torn or cut short.
#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <string>
#include <vector>

#include "os/file_io.h"
#include "program/program.h"
#include "tests/support/crash_states.h"
#include "tests/support/fault_seam.h"
#include "tests/support/flow_keys.h"
#include "tests/support/reliability_shop.h"

namespace qs::test {
namespace {

using Files = std::map<std::string, std::string>;

Files Snapshot(const Rig& rig) {
  Files out;
  for (const char* name : kShopFiles) out[name] = rig.Exists(name) ? rig.Bytes(name) : "<none>";
  return out;
}

// Watches for the error screen: notes its numbers and the files as they stand, then swaps
// the rest of the flow's keys for the keys that follow a failure.
class FaultIo : public ScriptIo {
 public:
  FaultIo(const Rig& rig, std::string after) : rig_(rig), after_(std::move(after)) {}

  int ReadKey() override {
    if (snap_each_key) at_keys.push_back(Snapshot(rig_));
    if (seen && !menu_checked) {
      menu_checked = true;
      menu_after_error =
          screen_->Text(2, 35, 9) == "MAIN MENU" && screen_->Text(17, 27, 15) == "Your Selection:";
    }
    if (screen_->Text(3, 20, 15) == "EXECUTION ERROR") {
      ++errors;
      all.push_back(screen_->Text(14, 21, 4) + "at" + screen_->Text(14, 41, 6));
      if (!seen) {
        seen = true;
        code = screen_->Text(14, 21, 4);
        location = screen_->Text(14, 41, 6);
        files = Snapshot(rig_);
        keys.clear();
        for (char c : " " + after_) keys.push_back(static_cast<unsigned char>(c));
      }
    }
    return ScriptIo::ReadKey();
  }

  void Watch(const Screen* s) { screen_ = s; }

  bool snap_each_key = false;
  std::vector<Files> at_keys;  // the files at every key, on a run without failures
  bool seen = false;
  bool menu_checked = false;
  bool menu_after_error = false;
  int errors = 0;
  std::string all_text() const {
    std::string out;
    for (const std::string& e : all) out += e + ";";
    return out;
  }
  std::vector<std::string> all;
  std::string code, location;
  Files files;

 private:
  const Rig& rig_;
  std::string after_;
  const Screen* screen_ = nullptr;
};

struct Flow {
  const char* name;
  std::string keys;                   // from the main menu back to it
  bool startup;                       // the failures fall in start-up itself
  std::vector<std::string> replaced;  // record files this flow rewrites whole
};

const std::vector<Flow>& Flows() {
  static const std::vector<Flow> flows = {
      {"start-up", "", true, {}},
      {"new item", NewItemFlowKeys(), false, {}},
      {"edit", EditKeys("ABC"), false, {}},
      {"delete", DeleteKeys(), false, {}},
      {"supplier entry", SupplierEntryKeys("2"), false, {}},
      {"purchase order", PurchaseOrderKeys(), false, {}},
      {"receipt", ReceiptKeys("4"), false, {}},
      {"removal", RemovalKeys("ABC"), false, {}},
      {"setup, choice 3", SetupKeys(), false, {}},
      {"compaction", CompactionKeys(), false, {kOpenPoName}},
      {"open order reset", OpenOrderResetKeys(), false, {kInventName, kInvent2Name, kOpenPoName}},
      {"year-to-date reset", YearToDateResetKeys(), false, {}},
      {"master list", MasterListKeys(), false, {}},
      {"year-to-date list", YearToDateListKeys(), false, {}},
      {"reorder list", ReorderListKeys(), false, {}},
      {"open order list", OpenOrderListKeys(), false, {}},
      {"supplier listing", SupplierListingKeys(), false, {}},
  };
  return flows;
}

// After the failure: a new item, the open orders listed, the exit.
const std::string kAfter = kNewItemKeys + OpenOrderListKeys() + "7";

struct Outcome {
  Files before, after;
  bool failed = false;
  int errors = 0;
  bool menu = false;
  bool exited = false;
  std::string code, location;
  Files at_failure;
  std::string all;
  std::vector<Files> at_keys;
  long ops = 0;
  bool restarted_clean = false;
  Files restarted;
  // The rules of the folder, HISTORY.CSV's against the items among them, broken at the end of
  // the run and after the restart.
  std::vector<std::string> broken, broken_restarted;
};

std::string RestartItemKeys() {
  std::string keys = kNewItemKeys;
  keys.replace(keys.find("NEW2"), 4, "NEW3");
  return keys;
}

Outcome RunFlow(const Flow& flow, long fail_at, int err, long offset) {
  Rig rig;
  LayShop(rig);
  FaultIo io(rig, flow.startup ? "7" : kAfter);
  io.Watch(&rig.sys.screen);
  rig.sys.io = &io;
  rig.sys.printer.set_io(&io);
  Outcome r;
  r.before = Snapshot(rig);
  for (char c : "Y" + flow.keys + "7") io.keys.push_back(static_cast<unsigned char>(c));
  io.snap_each_key = fail_at == 0;
  ArmFaults({fail_at > 0 ? offset + fail_at : 0, err, false});
  rig.Run([](System& s) { RunProgram(s); });
  r.ops = FileOpsCounted();
  DisarmFaults();
  r.failed = io.seen;
  r.errors = io.errors;
  r.all = io.all_text();
  r.menu = io.menu_after_error;
  r.exited = rig.sys.exit_requested && io.keys.empty();
  r.code = io.code;
  r.location = io.location;
  r.at_failure = io.files;
  r.at_keys = io.at_keys;
  r.at_keys.push_back(Snapshot(rig));
  r.after = Snapshot(rig);
  r.broken = test::BrokenRules(test::ReadFolder(rig.dir));
  // A restart on the files as they were left, and one more item.
  CloseRecordFiles(rig.sys);
  ScriptIo again_io;
  System again(&again_io, rig.dir);
  for (char c : "Y" + RestartItemKeys() + "7")
    again_io.keys.push_back(static_cast<unsigned char>(c));
  try {
    RunProgram(again);
  } catch (const ScriptEnd&) {
  }
  CloseRecordFiles(again);
  r.restarted_clean = again_io.keys.empty() && again.exit_requested;
  r.restarted = Snapshot(rig);
  r.broken_restarted = test::BrokenRules(test::ReadFolder(rig.dir));
  return r;
}

long StartUpOperations() {
  Rig rig;
  LayShop(rig);
  rig.Keys("Y");
  ArmFaults({});
  rig.RunProgram();
  return FileOpsCounted();
}

bool HasNewItem(const Files& f, const std::string& stock) {
  std::string item = stock + std::string(18 - stock.size(), ' ') + "A";
  std::string detail = "MODEL 9";
  return f.at(kInventName).find(item) != std::string::npos &&
         f.at(kInvent2Name).find(detail) != std::string::npos;
}

// The files at the failure against the files at every key of a run without failures: each
// file of whole blocks and no shorter than before, each record one that the flow holds at
// some key (never torn nor made up), each file the flow rewrites whole as it was at some key.
void ExpectWhole(const Flow& flow, const Files& before, const std::vector<Files>& clean,
                 const Files& now) {
  auto whole_file_seen = [&](const std::string& name) {
    for (const Files& f : clean) {
      if (f.at(name) == now.at(name)) return true;
    }
    return false;
  };
  for (int k = 0; k < kShopRecordFiles; ++k) {
    std::string name = kShopFiles[k];
    SCOPED_TRACE(name);
    const std::string& n = now.at(name);
    EXPECT_EQ(n.size() % kBlockLen, 0u);
    bool whole = std::find(flow.replaced.begin(), flow.replaced.end(), name) != flow.replaced.end();
    if (whole) {
      EXPECT_TRUE(whole_file_seen(name)) << "a file in neither an old nor a new form";
      continue;
    }
    EXPECT_GE(n.size(), before.at(name).size());
    int len = kShopRecordLength[k];
    for (std::size_t i = 0; i * len < n.size(); ++i) {
      std::string rec = Record(n, len, static_cast<long>(i) + 1);
      bool known = false;
      for (const Files& f : clean)
        known = known || rec == Record(f.at(name), len, static_cast<long>(i) + 1);
      EXPECT_TRUE(known) << "record " << i + 1;
    }
  }
  for (const char* name : {kChkName, kMachineName, kLpoName}) {
    EXPECT_TRUE(whole_file_seen(name)) << name;
  }
}

TEST(FaultInjection, EveryFileOperationOfEveryFlowFailedInTurn) {
  SetDurableWrites(false);  // a flush changes nothing that is looked at here
  const int errs[] = {ENOSPC, EROFS, EIO};
  const std::map<int, std::string> codes = {{ENOSPC, " 61 "}, {EROFS, " 70 "}, {EIO, " 57 "}};
  long startup_ops = StartUpOperations();
  long injected = 0;
  for (const Flow& flow : Flows()) {
    SCOPED_TRACE(flow.name);
    Outcome clean = RunFlow(flow, 0, 0, 0);
    ASSERT_FALSE(clean.failed);
    ASSERT_TRUE(clean.exited);
    long offset = flow.startup ? 0 : startup_ops;
    long n = 1;
    for (;; ++n) {
      SCOPED_TRACE("operation " + std::to_string(n));
      int err = errs[n % 3];
      Outcome r = RunFlow(flow, n, err, offset);
      if (!r.failed) break;  // past the last operation
      ++injected;
      EXPECT_EQ(r.code, codes.at(err));
      EXPECT_TRUE(r.menu);
      EXPECT_TRUE(r.restarted_clean);
      EXPECT_TRUE(HasNewItem(r.restarted, "NEW3"));
      // A failed append stops its change: the history tells of every change made, no other.
      EXPECT_EQ(r.broken, std::vector<std::string>{});
      EXPECT_EQ(r.broken_restarted, std::vector<std::string>{});
      if (flow.startup) continue;
      EXPECT_EQ(r.errors, 1) << r.all;
      EXPECT_TRUE(r.exited);
      // Inside the reset's commit, and in the re-initialisation that follows it until the
      // record files are open again (its reading of the journal included), OPENPO.DAT is gone
      // while the new item files go in place; the files at those moments are checked by the
      // reset's own tests.
      int at = std::stoi(r.location);
      bool between = (at > 5800 && at < 5810) || (at > 1000 && at < 1050 && at % 10 == 1);
      between =
          between || (at == kJournalFinishLocation && r.at_failure.at(kOpenPoName) == "<none>");
      if (!between) ExpectWhole(flow, r.before, clean.at_keys, r.at_failure);
      EXPECT_TRUE(HasNewItem(r.after, "NEW2"));
      ASSERT_LT(n, 2000);
    }
    std::printf("%-20s %ld failure points\n", flow.name, n - 1);
  }
  std::printf("%ld failures injected\n", injected);
  SetDurableWrites(true);
}

}  // namespace
}  // namespace qs::test
