// What a dry run sees of a change cut off before it was finished: the files as the start that
// finishes it would leave them, taken into the read-only stock in memory, so that a dry run writes
// and removes nothing and still answers what the real run, which finishes the change first,
// would do.
#pragma once

#include "model/read_only_stock.h"
#include "model/stock.h"

namespace qs {

// Takes into `folder` the files as finishing the cut-off change (an earlier version's reset,
// then a journal) would leave them. Fails as that finishing fails on a journal it cannot
// trust. A JOURNAL.TMP changes nothing: the change it was for never happened.
void FinishCutOffChangeInMemory(ReadOnlyStock& folder, const Stock& stock);

}  // namespace qs
