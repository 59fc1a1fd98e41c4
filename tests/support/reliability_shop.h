// The small shop the reliability tests run every flow on: three items and a deleted slot,
// one supplier, one open line and one received line of order 1.
#pragma once

#include <string>

#include "model/data_files.h"
#include "storage/records.h"
#include "tests/support/harness.h"
#include "tests/support/order_fixtures.h"

namespace qs::test {

inline void LayShop(Rig& rig) {
  rig.Install();
  rig.WriteBytes(kInventName, Blocks(ItemBytes("ABC", 'A') + ItemBytes("DEF", 'O', " 1    ") +
                                     ItemBytes("", ' ') + ItemBytes("JKL", 'A')));
  rig.WriteBytes(kInvent2Name,
                 Blocks(DetailBytes("WIDGET", "2.50", "EA", "4", "10", "20", "5", "1") +
                        DetailBytes("GADGET", "10", "BX", "15", "1", "5", "2", "1") +
                        DetailBytes("", "", "", "", "", "", "", "") +
                        DetailBytes("SPROCKET", ".5", "PK", "1", "0", "9", "3", "1")));
  rig.WriteBytes(kSupplierName, Blocks(SupplierBytes("PAPER MILLS INC", 'A')));
  rig.WriteBytes(kOpenPoName, Blocks(LineBytes(" 2", " 1", "4", 'A', "1") +
                                     LineBytes(" 1", " 1", "3", ' ', "1")));
}

// The data files of a folder, in a fixed order.
inline const char* const kShopFiles[] = {kInventName, kInvent2Name, kSupplierName, kOpenPoName,
                                         kChkName,    kMachineName, kLpoName};
inline constexpr int kShopRecordFiles = 4;
inline constexpr int kShopRecordLength[kShopRecordFiles] = {kItemLen, kDetailLen, kSupplierLen,
                                                            kOpenLineLen};

// A new item typed from the main menu and the item screen left again.
inline const std::string kNewItemKeys = "1NEW2\rMODEL 9\rEA\r1\r2\r3\r4\r5\r1\rY\r\r";

}  // namespace qs::test
