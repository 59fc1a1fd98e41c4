// Placeholder until the reorder list is built.
#include "ordering/ordering.h"

namespace qs {

OrderStep ReorderList(System&) { return OrderStep::kOrderMenu; }

}  // namespace qs
