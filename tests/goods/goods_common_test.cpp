// The goods groups that keep no stock.

#include <gtest/gtest.h>

#include "goods/goods_common.h"

namespace {

TEST(GoodsGroups, ServicesAndNoGroupKeepNoStock) {
  EXPECT_TRUE(isNonStockGroup(QStringLiteral("خدمات")));
  EXPECT_TRUE(isNonStockGroup(QString()));
  EXPECT_FALSE(isNonStockGroup(QStringLiteral("کالا")));
}

}  // namespace
