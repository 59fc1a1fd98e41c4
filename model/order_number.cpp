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
  // A fresh installation has no LPO.DAT yet; numbering starts at 1.
  if (!FileExists(path)) return 1;
  float po = ReadLpoFile(path);
  // Numbers run 1 to 99998 and then start over.
  if (po == 0 || po > 99998) return 1;
  return po;
}

void WriteNextOrderNumber(Stock& stock, float next_po) {
  // With the change under way when an order completes, or at once.
  stock.journal.Replace(kLpoName, LpoFileBytes(next_po), kLpoWriteLocation);
}

float StoredOrderNumber(Stock& stock) {
  if (!FileExists(stock.File(kLpoName))) return 1;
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
