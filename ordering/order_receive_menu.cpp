// The order/receive menu: the menu screen, and the dispatcher that runs each ordering
// screen in turn from the step the previous one returned, until one leads to the main menu.
#include "console/console.h"
#include "console/steps.h"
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

}  // namespace

void OrderReceiveMenu(System& sys) {
  NoFlowState none;
  RunSteps<OrderStep, NoFlowState>(
      sys, none, OrderStep::kOrderMenu, {OrderStep::kMainMenu},
      {{OrderStep::kOrderMenu, [](System& s, NoFlowState&) { return MenuScreen(s); }},
       {OrderStep::kReorderList, [](System& s, NoFlowState&) { return ReorderList(s); }},
       {OrderStep::kReceiveList, [](System& s, NoFlowState&) { return OpenOrderList(s, true); }},
       {OrderStep::kReceiving, [](System& s, NoFlowState&) { return Receiving(s); }},
       {OrderStep::kCreateOrders, [](System& s, NoFlowState&) { return CreatePurchaseOrders(s); }},
       {OrderStep::kListOrders, [](System& s, NoFlowState&) { return OpenOrderList(s, false); }}});
}

}  // namespace qs
