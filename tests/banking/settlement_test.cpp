// The settlement lists a document's save takes from its dialogs.

#include <gtest/gtest.h>

#include "banking/settlement_types.h"

namespace {

// Both helpers edit the list passed in, so an index held from before a removal may name another
// entry.
TEST(Settlement, RemovingAnEntryMovesTheLaterOnesDown) {
  arrformchh cheques;
  for (int i = 1; i <= 3; ++i) {
    formcheckh c;
    c.shoomarehch = QString::number(i);
    cheques << c;
  }
  removeChequeFormItem(cheques, 0);
  ASSERT_EQ(cheques.size(), 2);
  EXPECT_EQ(cheques[0].shoomarehch, QStringLiteral("2"));
  // Index 5 is past the two entries left: the list stays as it is.
  removeChequeFormItem(cheques, 5);
  EXPECT_EQ(cheques.size(), 2);
  arrbons vouchers{{QStringLiteral("100"), QStringLiteral("5"), QStringLiteral("105")}};
  removeBonItem(vouchers, 0);
  EXPECT_TRUE(vouchers.isEmpty());
}

}  // namespace
