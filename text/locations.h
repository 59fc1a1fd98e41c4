// Every failure location of the program: the number the error screen shows after the failure
// code, so an operator's note names the step that failed. They are fixed numbers, not source
// lines, and docs/locations.md lists each one for the operator's guide.
#pragma once

namespace qs {

// Record files: 1000 + 10 x file + operation, the file numbers in record_file.h.
inline constexpr int kRecordFileLocationBase = 1000;
enum RecordFileOp : int {
  kOpenOp = 1,           // open (create)
  kReadOp = 2,           // read a record
  kWriteOp = 3,          // write a record
  kExtendOp = 4,         // extend to the next block
  kFlushOp = 5,          // flush
  kLengthOp = 6,         // length
  kReplaceWriteOp = 7,   // replaced whole: the new bytes written beside it and flushed
  kReplaceRenameOp = 8,  // replaced whole: the copy renamed over it
  kReplaceSyncOp = 9,    // replaced whole: the folder flushed
};
inline constexpr int kRecordFileOps = 9;
// The location of an operation on a record file (its number in record_file.h).
constexpr int RecordFileLocation(int file, int op) {
  return kRecordFileLocationBase + file * 10 + op;
}

// The compaction of OPENPO.DAT.
inline constexpr int kCompactionDeleteLocation = 1051;  // an old HOLD.DAT deleted
inline constexpr int kCompactionRenameLocation = 1052;  // HOLD.DAT renamed over OPENPO.DAT
inline constexpr int kCompactionSyncLocation = 1053;    // the disk flushed before the rename

// The journal of a change of several records or files (journal.h).
inline constexpr int kJournalWriteLocation = 1061;    // written over JOURNAL.DAT and flushed
inline constexpr int kJournalRemoveLocation = 1062;   // the files flushed, the journal marked
inline constexpr int kJournalFinishLocation = 1063;   // a step done again at start-up
inline constexpr int kJournalFolderLocation = 1064;   // a folder stands under its name
inline constexpr int kJournalDamagedLocation = 1065;  // its checksum or its layout is wrong
inline constexpr int kJournalVersionLocation = 1066;  // written by a version that is not known
inline constexpr int kJournalRefusedLocation = 1067;  // a step no change of the program makes
inline constexpr int kJournalTooLongLocation = 1068;  // longer than any change: not read
// A command reads a file whole (a data file, the file to import): its message names the file.
inline constexpr int kCommandReadLocation = 1081;
// HISTORY.CSV: a change's lines added at its end (opened, its end found, room reserved,
// written and flushed), and the file read.
inline constexpr int kHistoryAppendLocation = 1091;
inline constexpr int kHistoryReadLocation = 1092;

// The text files: each read at one location and written at the next.
inline constexpr int kChkLocation = 1101;
inline constexpr int kChkWriteLocation = 1102;
inline constexpr int kMachineLocation = 1111;
inline constexpr int kMachineWriteLocation = 1112;
inline constexpr int kLpoLocation = 1121;
inline constexpr int kLpoWriteLocation = 1122;
// Setup's save refused: start-up stopped before it read CHK.DAT and MACHINE.DAT, so the
// values on the screen are not the folder's.
inline constexpr int kSettingsUnreadLocation = 1131;

inline constexpr int kScreenPositionLocation = 2001;  // a position outside the screen
inline constexpr int kNumberReadLocation = 3001;      // a number too large for single precision

// The printer port.
inline constexpr int kPrinterOpenLocation = 4001;
inline constexpr int kPrinterStartLocation = 4002;
inline constexpr int kPrinterWriteLocation = 4003;
inline constexpr int kPrinterCommandLocation = 4004;
inline constexpr int kPdfModuleLocation = 4005;   // a PDF writer's module cannot be loaded
inline constexpr int kPdfFontLocation = 4006;     // no monospaced font found or opened
inline constexpr int kPrintQueueLocation = 4007;  // the print queue cannot be found
inline constexpr int kPrintJobLocation = 4008;    // the print queue does not take the job

// Item slots and supplier numbers read from order lines.
inline constexpr int kOrderListSlotLocation = 5301;  // "LL"
inline constexpr int kOrderCopySlotLocation = 5302;  // the printed purchase order
inline constexpr int kReceivingListedSlotLocation = 5401;
inline constexpr int kReceivingChosenSlotLocation = 5402;
inline constexpr int kReceivingSupplierLocation = 5403;

// Results beyond single precision (overflow).
inline constexpr int kOrderEntryCostLocation = 5303;   // quantity times cost of a line filed
inline constexpr int kOrderListCostLocation = 5304;    // "LL": a line's extended cost
inline constexpr int kOrderListTotalLocation = 5305;   // "LL": the running total
inline constexpr int kOrderCopyCostLocation = 5306;    // printed order: a line's extended cost
inline constexpr int kOrderCopyTotalLocation = 5307;   // printed order: the running total
inline constexpr int kReorderQuantityLocation = 5308;  // average less on hand
inline constexpr int kReceivingYtdLocation = 5404;     // year to date plus the quantity received
inline constexpr int kReceivingOnHandLocation = 5405;  // on hand plus the quantity received
inline constexpr int kRemovalOnHandLocation = 5501;    // on hand less the quantity removed

// The supplier screens.
inline constexpr int kSearchNumberLocation = 5701;  // the searched number as a record number
inline constexpr int kWriteNumberLocation = 5702;   // taken again when the record is written

// The open purchase-order reset: its journal put in place (its commit), the renames and the
// deletion, its files flushed, the journal marked finished; the same steps finish an earlier
// version's marker, RESET.DAT.
inline constexpr int kResetMarkerWriteLocation = 5801;
inline constexpr int kResetRenameHold1Location = 5802;
inline constexpr int kResetRenameHold2Location = 5803;
inline constexpr int kResetDeleteOpenPoLocation = 5804;
inline constexpr int kResetSyncLocation = 5805;
inline constexpr int kResetRemoveMarkerLocation = 5806;
inline constexpr int kResetSyncAgainLocation = 5807;
inline constexpr int kResetDeleteHold1Location = 5810;
inline constexpr int kResetDeleteHold2Location = 5811;
inline constexpr int kResetRefusedLocation = 5812;            // the item files are not open
inline constexpr int kResetEarlierMarkerReadLocation = 5808;  // an earlier version's RESET.DAT

// Every location but the record files', for the check that the guide lists them all.
inline constexpr int kFixedLocations[] = {
    kCompactionDeleteLocation,
    kCompactionRenameLocation,
    kCompactionSyncLocation,
    kJournalWriteLocation,
    kJournalRemoveLocation,
    kJournalFinishLocation,
    kJournalFolderLocation,
    kJournalDamagedLocation,
    kJournalVersionLocation,
    kJournalRefusedLocation,
    kJournalTooLongLocation,
    kCommandReadLocation,
    kHistoryAppendLocation,
    kHistoryReadLocation,
    kChkLocation,
    kChkWriteLocation,
    kMachineLocation,
    kMachineWriteLocation,
    kLpoLocation,
    kLpoWriteLocation,
    kSettingsUnreadLocation,
    kScreenPositionLocation,
    kNumberReadLocation,
    kPrinterOpenLocation,
    kPrinterStartLocation,
    kPrinterWriteLocation,
    kPrinterCommandLocation,
    kPdfModuleLocation,
    kPdfFontLocation,
    kPrintQueueLocation,
    kPrintJobLocation,
    kOrderListSlotLocation,
    kOrderCopySlotLocation,
    kReceivingListedSlotLocation,
    kReceivingChosenSlotLocation,
    kOrderEntryCostLocation,
    kOrderListCostLocation,
    kOrderListTotalLocation,
    kOrderCopyCostLocation,
    kOrderCopyTotalLocation,
    kReorderQuantityLocation,
    kReceivingYtdLocation,
    kReceivingOnHandLocation,
    kRemovalOnHandLocation,
    kReceivingSupplierLocation,
    kSearchNumberLocation,
    kWriteNumberLocation,
    kResetMarkerWriteLocation,
    kResetRenameHold1Location,
    kResetRenameHold2Location,
    kResetDeleteOpenPoLocation,
    kResetSyncLocation,
    kResetRemoveMarkerLocation,
    kResetSyncAgainLocation,
    kResetDeleteHold1Location,
    kResetDeleteHold2Location,
    kResetRefusedLocation,
    kResetEarlierMarkerReadLocation,
};

}  // namespace qs
