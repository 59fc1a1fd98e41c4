// LPO.DAT: the number the next purchase order is given.
#include "model/order_number.h"

#include "model/data_files.h"
#include "os/file_io.h"
#include "storage/change.h"
#include "storage/text_files.h"
#include "text/locations.h"

namespace qs {

float NextOrderNumber(Stock& stock) {
  auto path = stock.File(kLpoName);
  // A fresh installation has no LPO.DAT yet; numbering starts at the first.
  if (!FileExists(path)) return kFirstOrderNumber;
  return OrderNumberToGive(ReadLpoFile(path));
}

void WriteNextOrderNumber(Stock& stock, float next_po) {
  // With the change under way when an order completes, or at once.
  stock.journal.Replace(kLpoName, LpoFileBytes(next_po), kLpoWriteLocation);
}

float StoredOrderNumber(Stock& stock) {
  if (!FileExists(stock.File(kLpoName))) return kFirstOrderNumber;
  return ReadLpoFile(stock.File(kLpoName));
}

void SaveSettingsFiles(Stock& stock, const InstallationFile& machine, const SettingsFile& chk,
                       float po_number) {
  Change change(stock.journal);
  stock.journal.Replace(kChkName, SettingsFileBytes(chk), kChkWriteLocation);
  stock.journal.Replace(kMachineName, InstallationFileBytes(machine), kMachineWriteLocation);
  stock.journal.Replace(kLpoName, LpoFileBytes(po_number), kLpoWriteLocation);
  change.Commit();
}

}  // namespace qs
