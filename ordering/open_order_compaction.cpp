// The compaction of the open-order file as the ordering screens run it: a "*" in the corner
// while the file is rewritten.
#include "console/console.h"
#include "model/data_files.h"
#include "ordering/ordering.h"

namespace qs {

void OpenOrderCompaction(System& sys) {
  WriteAt(sys, 23, 78, "*");
  CompactOpenOrders(sys);
}

}  // namespace qs
