// LPO.DAT: the number the next purchase order is given.
#include "model/data_files.h"
#include "storage/file_io.h"
#include "storage/text_files.h"
#include "ordering/purchase_order.h"

namespace qs {

float NextOrderNumber(System& sys) {
  auto path = sys.File(kLpoName);
  // A fresh installation has no LPO.DAT yet; numbering starts at 1.
  if (!FileExists(path)) return 1;
  float po = ReadLpoFile(path);
  // Numbers run 1 to 99998 and then start over.
  if (po == 0 || po > 99998) return 1;
  return po;
}

void WriteNextOrderNumber(System& sys, float next_po) {
  sys.journal.Replace(kLpoName, LpoFileBytes(next_po), kLpoLocation + 1);
}

}  // namespace qs
