// LPO.DAT: the number the next purchase order is given.
#include "model/order_number.h"

#include "model/data_files.h"
#include "storage/change.h"
#include "storage/failure.h"
#include "storage/file_io.h"
#include "storage/locations.h"
#include "storage/text_files.h"

namespace qs {

float NextOrderNumber(Stock& stock) {
  auto path = stock.File(kLpoName);
  // A fresh installation has no LPO.DAT yet; numbering starts at 1.
  if (!FileExists(path)) return 1;
  float po = ReadLpoFile(path);
  // Numbers run 1 to 99998 and then start over.
  if (po == 0 || po > 99998) return 1;
  return po;
}

void WriteNextOrderNumber(Stock& stock, float next_po) {
  // With the change under way when an order completes, or at once.
  stock.journal.Replace(kLpoName, LpoFileBytes(next_po), kLpoLocation + 1);
}

float StoredOrderNumber(Stock& stock) {
  if (!FileExists(stock.File(kLpoName))) return 1;
  return ReadLpoFile(stock.File(kLpoName));
}

void SaveSettingsFiles(Stock& stock, const SettingsFile& chk, float po_number) {
  // One change: the three files of a setup are never of two different saves.
  Change change(stock.journal);
  // Values start-up never read would be written over the folder's own.
  if (stock.settings_unread) throw Failure(kBadFileNumber, kSettingsUnreadLocation);
  stock.journal.Replace(kChkName, SettingsFileBytes(chk), kChkLocation + 1);
  stock.journal.Replace(kMachineName, InstallationFileBytes(stock.machine), kMachineLocation + 1);
  stock.journal.Replace(kLpoName, LpoFileBytes(po_number), kLpoLocation + 1);
  change.Commit();
}

}  // namespace qs
