// The flows the reliability tests drive, each named and written as the operator's steps from
// the main menu back to it, on the small shop of reliability_shop.h: what the crash states,
// the injected faults and the kills each run.
#pragma once

#include <initializer_list>
#include <string>

#include "tests/support/key_steps.h"

namespace qs::test {

inline std::string Keys(std::initializer_list<Step> steps) {
  std::string keys;
  for (const Step& step : steps) keys += step.keys;
  return keys;
}

// The main menu's entries.
inline Step ItemsChoice() {
  return Choose('1');
}
inline Step OrderReceiveChoice() {
  return Choose('2');
}
inline Step RemovalChoice() {
  return Choose('3');
}
inline Step MaintenanceChoice() {
  return Choose('4');
}
inline Step SuppliersChoice() {
  return Choose('5');
}
inline Step PrintChoice() {
  return Choose('6');
}

// Order 1's first open line received (`quantity` of the 4 ordered), back to the main menu.
inline std::string ReceiptKeys(const std::string& quantity) {
  return Keys({OrderReceiveChoice(), Choose('2'), Line("1"), Line("1"), Line(quantity), Yes(),
               Choose('5')});
}
// Order 1's first open line deleted while receiving.
inline std::string LineDeletedKeys() {
  return Keys({OrderReceiveChoice(), Choose('2'), Line("1"), Line("1"), Line("DELETE"), Yes(),
               Choose('5')});
}
// Receiving entered and left at once: the open-order file is compacted.
inline std::string CompactionKeys() {
  return Keys({OrderReceiveChoice(), Choose('2'), Enter(), Choose('5')});
}
// A new item NEW, every field typed, confirmed, and the item screen left.
inline std::string NewItemFlowKeys() {
  return Keys({ItemsChoice(), Line("NEW"), Line("MODEL 7"), Line("EA"), Line("1.25"), Line("2.50"),
               Line("7"), Line("20"), Line("5"), Line("1"), Yes(), Enter(), Enter()});
}
// Field 7 of the item `stock_number` edited to 33.
inline std::string EditKeys(const std::string& stock_number) {
  return Keys({ItemsChoice(), Line(stock_number), Choose('E'), Choose('7'), Line("33"), Yes(),
               Enter(), Enter()});
}
// The item ABC deleted.
inline std::string DeleteKeys() {
  return Keys({ItemsChoice(), Line("ABC"), Choose('D'), Yes(), Enter()});
}
// Two taken off the item `stock_number`, by its stock number.
inline std::string RemovalKeys(const std::string& stock_number) {
  return Keys({RemovalChoice(), Choose('1'), Choose('I'), Line(stock_number), Line("2"), Line("Q"),
               Choose('3')});
}
// Supplier `number` entered with every field.
inline std::string SupplierEntryKeys(const std::string& number) {
  return Keys({SuppliersChoice(), Line(number), Line("BOLTS"), Line("1 LANE"), Line("DAYTON"),
               Line("45402"), Line("555"), Line("A17"), Yes(), Enter(), Enter()});
}
// A purchase order of ABC and JKL for supplier 1, printed, completed.
inline std::string PurchaseOrderKeys() {
  return Keys({OrderReceiveChoice(), Choose('3'), Yes(), Yes(), Line("1"), Line("ABC"), Yes(),
               Line("2"), Line("JKL"), Yes(), Line("3"), Line("E"), Choose('Q'), Choose('5')});
}
// Setup: the tax rate .05 and the next order number 9 saved, back by choice 3.
inline std::string SetupKeys() {
  return Keys(
      {MaintenanceChoice(), Choose('1'), Yes(), Line(".05"), Line("9"), Yes(), Choose('3')});
}
inline std::string OpenOrderResetKeys() {
  return Keys({MaintenanceChoice(), Choose('2'), Choose('1'), Yes()});
}
inline std::string YearToDateResetKeys() {
  return Keys({MaintenanceChoice(), Choose('2'), Choose('2'), Yes(), Choose('3'), Choose('3')});
}
// The reports and lists that write nothing but the printer's output.
inline std::string MasterListKeys() {
  return Keys({PrintChoice(), Choose('1'), Yes(), Enter(), Choose('3')});
}
inline std::string YearToDateListKeys() {
  return Keys({PrintChoice(), Choose('2'), Enter(), Choose('3')});
}
inline std::string ReorderListKeys() {
  return Keys(
      {OrderReceiveChoice(), Choose('1'), Yes(), Enter(), Enter(), Choose('Q'), Choose('5')});
}
inline std::string OpenOrderListKeys() {
  return Keys({OrderReceiveChoice(), Choose('4'), Enter(), Choose('5')});
}
inline std::string SupplierListingKeys() {
  return Keys({SuppliersChoice(), Choose('M'), Enter(), Yes(), Enter()});
}

}  // namespace qs::test
