// Placeholder until this function is built: the main menu is shown again.
#include "core/screens.h"

namespace qs {

void ItemSalesMenu(System&) {}

}  // namespace qs
