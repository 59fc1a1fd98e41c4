// Placeholder until receiving is built.
#include "ordering/ordering.h"

namespace qs {

OrderStep Receiving(System&) { return OrderStep::kOrderMenu; }

}  // namespace qs
