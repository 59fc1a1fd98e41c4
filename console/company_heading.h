// The company's address block at the top of the printed reports: name, street, and city
// and state with the ZIP code in the next print zone, each from the same column.
#pragma once

#include "console/system.h"

namespace qs {

void PrintCompanyAddress(System& sys, int col);

}  // namespace qs
