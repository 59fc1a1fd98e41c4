// The order/receive menu: the menu screen, and the dispatcher that runs each ordering
// screen in turn from the step the previous one returned, until one leads to the main menu.
#include "core/console.h"
#include "core/screens.h"
#include "ordering/ordering.h"

namespace qs {

namespace {

constexpr const char* kEntries[5] = {
    " .... List Items to Reorder",     " .... Receive Items",       " .... Create Purchase Orders",
    " .... List Open Purchase Orders", " .... Return to Main Menu",
};

OrderStep MenuScreen(System& sys) {
  MenuFrame(sys, 30, "ORDER/RECEIVE MENU");
  for (int k = 1; k <= 5; ++k) {
    WriteAt(sys, 6 + k, 26, "");
    WriteNumber(sys, static_cast<float>(k), true);
  }
  for (int k = 1; k <= 5; ++k) WriteAt(sys, 6 + k, 28, kEntries[k - 1], true);
  sys.screen.Beep();
  WriteAt(sys, 15, 27, "Your Selection: ");
  int key;
  for (;;) {
    key = GetKey(sys);
    sys.MenuChoice = key >= '0' && key <= '9' ? key - '0' : 0;
    if (sys.MenuChoice >= 1 && sys.MenuChoice <= 5) break;
  }
  Write(sys, std::string(1, static_cast<char>(key)), true);
  switch (sys.MenuChoice) {
    case 1:
      return OrderStep::kReorderList;
    case 2:
      return OrderStep::kReceiveList;
    case 3:
      return OrderStep::kCreateOrders;
    case 4:
      return OrderStep::kListOrders;
    default:
      return OrderStep::kMainMenu;
  }
}

OrderStep RunStep(System& sys, OrderStep step) {
  switch (step) {
    case OrderStep::kOrderMenu:
      return MenuScreen(sys);
    case OrderStep::kReorderList:
      return ReorderList(sys);
    case OrderStep::kReceiveList:
      return OpenOrderList(sys, true);
    case OrderStep::kReceiving:
      return Receiving(sys);
    case OrderStep::kCreateOrders:
      return CreatePurchaseOrders(sys);
    case OrderStep::kListOrders:
      return OpenOrderList(sys, false);
    case OrderStep::kMainMenu:
      break;
  }
  return OrderStep::kMainMenu;
}

}  // namespace

void OrderReceiveMenu(System& sys) {
  OrderStep step = OrderStep::kOrderMenu;
  while (step != OrderStep::kMainMenu) step = RunStep(sys, step);
}

}  // namespace qs
