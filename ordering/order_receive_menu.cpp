// The order/receive menu: the menu screen, and the dispatcher that runs each ordering
// screen in turn from the step the previous one returned, until one leads to the main menu.
#include "console/console.h"
#include "ordering/ordering.h"

namespace qs {

namespace {

OrderStep MenuScreen(System& sys) {
  MenuFrame(sys, 30, "ORDER/RECEIVE MENU");
  MenuEntries(sys, 26,
              {" .... List Items to Reorder", " .... Receive Items", " .... Create Purchase Orders",
               " .... List Open Purchase Orders", " .... Return to Main Menu"});
  sys.screen.Beep();
  WriteAt(sys, 15, 27, "Your Selection: ");
  sys.MenuChoice = MenuKey(sys, 5);
  Write(sys, std::to_string(sys.MenuChoice), true);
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
