// What the status letters of the record files mean. Only this file names the letters: an
// item's "A", "C", "O" or blank, an order line's "A" or blank, a supplier's "A" or blank.
#pragma once

#include "storage/records.h"

namespace qs {

enum class ItemStatus {
  kActive,               // "A"
  kOnOrderBeingEntered,  // "C": placed on the purchase order being composed
  kOnOrder,              // "O": on a completed purchase order
  kDeleted,              // a blank
  kNeverWritten,         // a zero byte: the slot lies in a block written for another one
  kUnknown,              // any other byte (a damaged record): none of the above
};

inline ItemStatus StatusOf(const ItemRecord& item) {
  switch (item.STAT[0]) {
    case 'A':
      return ItemStatus::kActive;
    case 'C':
      return ItemStatus::kOnOrderBeingEntered;
    case 'O':
      return ItemStatus::kOnOrder;
    case ' ':
      return ItemStatus::kDeleted;
    case '\0':
      return ItemStatus::kNeverWritten;
    default:
      return ItemStatus::kUnknown;
  }
}

// Any status but a byte the program never writes (a damaged record).
inline bool HasKnownStatus(const ItemRecord& item) {
  return StatusOf(item) != ItemStatus::kUnknown;
}

// Writes the letter of one of the first four statuses (the others are never written).
inline void SetStatus(ItemRecord& item, ItemStatus status) {
  switch (status) {
    case ItemStatus::kActive:
      item.STAT[0] = 'A';
      return;
    case ItemStatus::kOnOrderBeingEntered:
      item.STAT[0] = 'C';
      return;
    case ItemStatus::kOnOrder:
      item.STAT[0] = 'O';
      return;
    default:
      item.STAT[0] = ' ';
      return;
  }
}

// Active or on a completed order: what the item scan counts, the reports list and removal
// takes from.
inline bool IsStocked(ItemStatus s) {
  return s == ItemStatus::kActive || s == ItemStatus::kOnOrder;
}
// An item placed on the order being composed is as present as a committed one.
inline bool IsPresent(ItemStatus s) {
  return IsStocked(s) || s == ItemStatus::kOnOrderBeingEntered;
}
// On order, composed or committed: no delete and no new reorder level.
inline bool IsOnOrder(ItemStatus s) {
  return s == ItemStatus::kOnOrder || s == ItemStatus::kOnOrderBeingEntered;
}

// An order line is open ("A") until it is received in full or deleted (a blank); a record
// of zero bytes was never written.
inline bool IsOpen(const OpenOrderLine& line) {
  return line.LSTAT[0] == 'A';
}
inline bool IsWritten(const OpenOrderLine& line) {
  return line.LSTAT[0] != '\0';
}
inline void SetOpen(OpenOrderLine& line, bool open) {
  line.LSTAT[0] = open ? 'A' : ' ';
}
// Received in full or deleted, and still in the file until the next compaction.
inline bool IsClosed(const OpenOrderLine& line) {
  return line.LSTAT[0] == ' ';
}
// Open or closed: a line written for an order, which holds a number already given.
inline bool HoldsGivenOrderNumber(const OpenOrderLine& line) {
  return IsOpen(line) || IsClosed(line);
}
// Open, closed or never written: any other byte is damage.
inline bool HasKnownStatus(const OpenOrderLine& line) {
  return IsOpen(line) || IsClosed(line) || !IsWritten(line);
}

// A supplier record is in use ("A") or deleted.
inline bool IsActive(const SupplierRecord& supplier) {
  return supplier.SSTAT[0] == 'A';
}
inline void SetActive(SupplierRecord& supplier, bool active) {
  supplier.SSTAT[0] = active ? 'A' : ' ';
}
// In use, deleted or never written (a zero byte): any other byte is damage.
inline bool HasKnownStatus(const SupplierRecord& supplier) {
  char c = supplier.SSTAT[0];
  return c == 'A' || c == ' ' || c == '\0';
}

}  // namespace qs
