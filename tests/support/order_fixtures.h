// A small shop for the ordering tests: four items, two suppliers, open-order lines built
// from their field texts, and helpers to read printed pages and captured screens.
#pragma once

#include <cstring>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ordering/purchase_order.h"
#include "storage/records.h"
#include "tests/support/harness.h"

namespace qs::test {

inline std::string SupplierBytes(const std::string& name, char stat) {
  return SupplierBytes({name, "4 RIVER RD", "DAYTON, OH", "45402", "555-0199", "AC-1234", stat});
}

// Slot 1 ABC (present, cost 2.50), 2 DEF (on order, cost 10), 3 GHI (on the order being
// composed), 4 deleted, 5 JKL (present, cost .5); supplier 2 deleted, 3 in use. The item
// files end in the same block as slot 5, so ItemCount is 5.
inline void OrderShop(Rig& rig, const std::string& openpo = "") {
  rig.Install();
  rig.WriteBytes("INVENT.DAT", Blocks(ItemBytes("ABC", 'A') + ItemBytes("DEF", 'O', " 3    ") +
                                      ItemBytes("GHI", 'C', " 1    ") + ItemBytes("", ' ') +
                                      ItemBytes("JKL", 'A')));
  rig.WriteBytes("INVENT2.DAT",
                 Blocks(DetailBytes("WIDGET", "2.50", "EA", "4", "10", "20", "5", "3") +
                        DetailBytes("GADGET", "10", "BX", "15", "1", "5", "2", "3") +
                        DetailBytes("GIZMO", "1", "EA", "2", "0", "1", "1", "3") +
                        DetailBytes("", "", "", "", "", "", "", "") +
                        DetailBytes("SPROCKET", ".5", "PK", "1", "0", "9", "3", "3")));
  rig.WriteBytes("SUPPLIER.DAT", Blocks(std::string(110, '\0') + SupplierBytes("OLD MILL", ' ') +
                                        SupplierBytes("PAPER MILLS INC", 'A')));
  rig.WriteBytes("OPENPO.DAT", openpo);
  rig.Start();
}

// Order 7 to supplier 3, its copy printed, with or without costs ('Y' or 'N').
inline OrderInProgress Order7(System& sys, char costs) {
  OrderInProgress order;
  order.show_costs = costs;
  order.printed_copy = 'Y';
  order.supplier_slot = 3;
  sys.supplier.Get(3, order.supplier);
  order.po_number = 7;
  return order;
}

// The heading block of order 7 to supplier 3, as every page carries it.
inline std::vector<std::string> Heading(int page) {
  return {
      "",
      "",
      Cols({{32, "PURCHASE ORDER"}}),
      Cols({{35, "12/21/26"}, {65, "PAGE  " + std::to_string(page) + " "}}),
      "",
      "",
      Cols({{25, "ACCOUNT # AC-1234   "}}),
      Cols({{25, "PURCHASE ORDER ........  7  ........"}}),
      "",
      "",
      Cols({{7, "TO: "}, {45, "FROM: "}}),
      Cols({{10, Pad("PAPER MILLS INC", 25)}, {50, "ACME SUPPLY"}}),
      Cols({{10, Pad("4 RIVER RD", 25)}, {50, "12 MAIN ST"}}),
      Cols({{10, Pad("DAYTON, OH", 17) + Pad("45402", 12)}, {50, "SPRINGFIELD, IL    62701 "}}),
      Cols({{10, Pad("555-0199", 20)}, {50, "555-0100"}}),
      "",
      "",
  };
}

}  // namespace qs::test
