// The messages both removal screens show on row 16, and the quantity on hand as a number.
#include <string_view>

#include "console/console.h"
#include "removal/removal.h"
#include "text/number_text.h"

namespace qs {

namespace {

// The message with its <RETURN>, a typed line taken and thrown away, then row 16 blanked.
void RowSixteenMessage(System& sys, std::string_view text) {
  WriteAt(sys, 16, 1, text);
  Write(sys, "        <RETURN>");
  ReadLine(sys);
  ClearAt(sys, 16, 1, 79);
}

}  // namespace

void NoStockMessage(System& sys) {
  RowSixteenMessage(sys, "There are no items currently on hand, please check stock!");
}

void TooLargeMessage(System& sys) {
  RowSixteenMessage(sys, "New quantity on hand will not fit, please check entry!");
}

}  // namespace qs
