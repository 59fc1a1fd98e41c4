// Rules of the model at their edges, where a comparison of "at most" and "below" would tell
// apart: the reorder quantity when the average is exactly what is on hand, and the times a
// history line may carry (the last hour, the leap second, the largest offset) and the first
// ones it may not.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "model/history.h"
#include "model/item_status.h"
#include "model/reorder_rule.h"
#include "storage/records.h"

namespace qs {
namespace {

// An active item with these quantities: on hand, reorder level and average.
bool Reorders(const char* on_hand, const char* level, const char* average, float& quantity) {
  ItemRecord item{};
  SetLeft(item.ITEM, "WIDGET");
  SetStatus(item, ItemStatus::kActive);
  ItemDetailRecord detail{};
  SetRight(detail.SOH, on_hand);
  SetRight(detail.ROL, level);
  SetRight(detail.QTR, average);
  quantity = -1;
  return ReorderRule(item, detail, quantity);
}

TEST(ReorderEdges, AtTheLevelItIsOrderedAndAnAverageNoHigherThanOnHandOrdersOne) {
  struct Case {
    const char* on_hand;
    const char* level;
    const char* average;
    bool ordered;
    float quantity;
  };
  for (const Case& c : std::vector<Case>{{"5", "5", "12", true, 7},
                                         {"6", "5", "12", false, -1},
                                         {"5", "5", "5", true, 1},  // nothing short: one
                                         {"5", "5", "4", true, 1},
                                         {"0", "0", "1", true, 1},
                                         {"0", "0", "0", false, -1}}) {
    float quantity = 0;
    EXPECT_EQ(Reorders(c.on_hand, c.level, c.average, quantity), c.ordered)
        << c.on_hand << " on hand, level " << c.level << ", average " << c.average;
    EXPECT_EQ(quantity, c.quantity) << c.on_hand << " on hand, average " << c.average;
  }
}

// The fields of a history line of a removal at `time`.
std::vector<std::string> LineAt(const std::string& time) {
  std::vector<std::string> fields;
  std::stringstream row(time + ",12/21/26,removal,WIDGET,2,1,1,,,");
  std::string field;
  while (std::getline(row, field, ',')) fields.push_back(field);
  fields.resize(10);
  return fields;
}

TEST(HistoryTimeEdges, TheLastOfEachPartIsTakenAndTheNextIsNot) {
  struct Case {
    const char* time;
    bool taken;
  };
  for (const Case& c : std::vector<Case>{{"2026-12-21T23:59:59+00:00", true},
                                         {"2026-12-21T24:00:00+00:00", false},
                                         {"2026-12-21T23:60:00+00:00", false},
                                         {"2026-12-31T23:59:60+00:00", true},  // a leap second
                                         {"2026-12-31T23:59:61+00:00", false},
                                         {"2026-12-21T00:00:00+23:59", true},
                                         {"2026-12-21T00:00:00-24:00", false},
                                         {"2026-12-21T00:00:00+00:60", false},
                                         {"2028-02-29T00:00:00+00:00", true},
                                         {"2026-02-29T00:00:00+00:00", false}}) {
    HistoryLine line;
    std::string why;
    EXPECT_EQ(ParseHistoryFields(LineAt(c.time), line, why), c.taken) << c.time << ": " << why;
  }
}

}  // namespace
}  // namespace qs
