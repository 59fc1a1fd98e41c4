// A day's work at the counter, as keys ("\r" is Enter): every screen of the main menu once,
// on the benchmark shop of kDayItems items.
#pragma once

namespace qs::bench {

inline constexpr const char* kDayScript =
    // Start-up: the date is right.
    "Y"
    // Items: a selling price changed, a new item entered, one looked at.
    "1PART-0337\rE57.5\rY\rNEW-ITEM-1\rBRASS HINGE\rEA\r1.2\r2.5\r30\r40\r10\r3\rY\r"
    "PART-0500\r\r\r"
    // Reorder list on the screen (nine pages), then a purchase order of two lines.
    "21N\r\r\r\r\r\r\r\r\rYN3\rPART-0385\rY48\rPART-0744\rY24\rLL\r\rE\rQ"
    // Receiving two lines of purchase order 50, then the list of open orders.
    "250\r3\r12\rY1\r5\rY\r\r4\r5"
    // Removal: a walk in stock-number order, then two by stock number.
    "31A\r2\r\r3\r\r\r1\rQ\r1IPART-0385\r1\rPART-0900\r5\rQ\r3"
    // Maintenance: the tax rate set; both resets declined.
    "41Y.065\r102\rY21N2N33"
    // Suppliers: a phone number changed, a new supplier, the master listing looked through.
    "54\rE\r\r\r\r555-0444\r\rY\r25\rNEW SUPPLIER CO\r9 OAK ST\rAKRON, OH\r44301\r555-0777\r"
    "AC-25\rY\rM\rN\r\rQ\r\r"
    // Both item reports printed.
    "61Y\r2\r3"
    // Two more items looked at, then the end of the day.
    "1PART-0123\r\rPART-0777\r\r\r7";

}  // namespace qs::bench
