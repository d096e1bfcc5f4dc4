// The VAT type of goods on real databases: the list under its filters and
// search, the pseudo-article left out, and the changes of one row and of the
// listed rows in one transaction after their questions.

#include <gtest/gtest.h>

#include "books/first_year_fixture.h"
#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "foundation/db/query_routines.h"
#include "foundation/messages.h"
#include "reports/vat_goods_types.h"
#include "reports/vat_texts.h"
#include "support/scripted_messages.h"
#include "support/test_transactions.h"

namespace {

// Each helper works on the fixture's own database connection: good() plants an article, typeOf()
// reads its stored type back, and names() lists articles through the loader being tested.
class VatGoodsTypesTest : public FirstYearTest {
 protected:
  // Plants an article with zero quantity and price and returns its new `cod`. The parameters run
  // kala, type, group, warehouse, but the values are bound in the order of the SQL columns, so a
  // new column has to be added at the same place in both lists.
  qint64 good(const QString& kala, int type, const QString& group = QStringLiteral("g1"),
              const QString& warehouse = QStringLiteral("1")) {
    return db().insertReturningKey(planted, 
        QStringLiteral("INSERT INTO anbar (kala, anbarnum, gooroh, VATType, tedad, ghymat) VALUES (?, ?, ?, ?, 0, 0)"),
        {kala, warehouse, group, type}, QStringLiteral("cod"));
  }
  // Reads the column straight from the table, so a check on a change does not lean on the list
  // loader.
  int typeOf(qint64 cod) { return count(QStringLiteral("SELECT VATType FROM anbar WHERE cod = ?"), {cod}); }
  // Keeps the loader's order, so comparing with an expected list checks the order of the rows as
  // well as which ones are there.
  QStringList names(const VatGoodsFilter& f) {
    QStringList n;
    for (const VatGoodsRow& r : loadVatGoods(db(), f)) n << r.kala;
    return n;
  }
};

}  // namespace

TEST_P(VatGoodsTypesTest, FiltersListTheirRowsAndNeverThePseudoArticle) {
  // The pseudo-article has type 2, its own group and warehouse "0", so it meets the filters of the
  // first, fourth and last cases. Their lists hold only if the loader leaves it out by itself.
  good(words::articleVat(), 2, words::goodsIncome(), QStringLiteral("0"));
  good(QStringLiteral("a"), 0);
  good(QStringLiteral("b"), 1, QStringLiteral("g2"));
  good(QStringLiteral("c"), 2, QStringLiteral("g1"), QStringLiteral("2"));
  good(QStringLiteral("d"), 1, QStringLiteral("g1"), QStringLiteral("2"));
  struct Case {
    VatGoodsFilter filter;
    QStringList listed;
  };
  // A filter is type index, group, warehouse; index 0 or an empty text sets no limit, and the
  // limits combine. In {2, "g1", "2"}, index 2 keeps type 1, so b and d; group g1 drops b, and
  // warehouse 2 keeps d.
  const QList<Case> cases = {
      {{0, {}, {}}, {"a", "b", "c", "d"}},
      {{1, {}, {}}, {"a"}},  // item i lists VATType = i - 1
      {{2, {}, {}}, {"b", "d"}},
      {{3, {}, {}}, {"c"}},
      {{0, "g1", {}}, {"a", "c", "d"}},
      {{0, {}, "2"}, {"c", "d"}},
      {{2, "g1", "2"}, {"d"}},
      {{0, words::goodsIncome(), "0"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.filter.typeIndex).arg(c.filter.group, c.filter.warehouse).toStdString());
    EXPECT_EQ(names(c.filter), c.listed);
  }
  EXPECT_TRUE(vatGoodsWarehouses(db()).contains(QStringLiteral("2")));
}

TEST_P(VatGoodsTypesTest, DigitsFindTheCodeNotDigitsInAName) {
  good(QStringLiteral("x"), 0);
  const qint64 second = good(QStringLiteral("y"), 0);
  // This name holds the digits of the second article's code. A search that also looked for digits
  // in names would list two rows below instead of one.
  good(QStringLiteral("کالای ") + QString::number(second), 0);
  good(QStringLiteral("چای سبز"), 0);
  VatGoodsModel model;
  model.load(db(), {});
  GridSearchFilter filter;
  filter.setSourceModel(&model);
  setVatGoodsColumnKinds(filter);
  // Reads through the filter and not the model, so it returns just the rows the search lets
  // through.
  const auto listed = [&] {
    QStringList n;
    for (int i = 0; i < filter.rowCount(); ++i) n << filter.index(i, kVgKala).data().toString();
    return n;
  };
  QString persian = QString::number(second);
  // Turns each Latin digit into its Persian form: 7 becomes U+06F7. The search must return the
  // Latin digits and still find the code.
  for (QChar& ch : persian) ch = QChar(0x06F0 + ch.digitValue());
  EXPECT_EQ(applyVatGoodsSearch(filter, persian), QString::number(second));
  EXPECT_EQ(listed(), QStringList({QStringLiteral("y")}));
  // The words are typed in the opposite order from the name, so they have to be matched one by one
  // and not as one phrase.
  applyVatGoodsSearch(filter, QStringLiteral("سبز چای"));
  EXPECT_EQ(listed(), QStringList({QStringLiteral("چای سبز")}));
  applyVatGoodsSearch(filter, QString());
  EXPECT_EQ(filter.rowCount(), 4);
  // Read from the model itself, where index 1 is the second article, of type 0. The row number
  // counts from 1, so index 1 shows 2.
  EXPECT_EQ(model.index(1, kVgTypeText).data().toString(), vattext::typeExempt());
  EXPECT_EQ(model.index(1, kVgRow).data().toInt(), 2);
}

TEST_P(VatGoodsTypesTest, OneRowChangesAndThePseudoArticleNever) {
  const qint64 pseudo = good(words::articleVat(), 0, words::goodsIncome(), QStringLiteral("0"));
  const qint64 pen = good(QStringLiteral("pen"), 0);
  setGoodsVatType(db(), pen, 2);
  EXPECT_EQ(typeOf(pen), 2);
  EXPECT_THROW(setGoodsVatType(db(), pseudo, 2), DbError);
  EXPECT_EQ(typeOf(pseudo), 0);
  // A type of -1 means that none is chosen. It is refused with an AppError, and the 2 stored
  // before must stay.
  EXPECT_THROW(setGoodsVatType(db(), pen, -1), AppError);
  EXPECT_EQ(typeOf(pen), 2);
}

TEST_P(VatGoodsTypesTest, TheBulkChangeTouchesTheListedRowsAfterTwoYesInOneTransaction) {
  const qint64 a = good(QStringLiteral("a"), 0);
  const qint64 b = good(QStringLiteral("b"), 0);
  const qint64 other = good(QStringLiteral("c"), 0, QStringLiteral("g2"));
  QList<qint64> listed;
  for (const VatGoodsRow& r : loadVatGoods(db(), {0, QStringLiteral("g1"), {}})) listed << r.cod;
  ASSERT_EQ(listed, QList<qint64>({a, b}));
  const QString typeText = vatTypeBoxText(1);
  struct Case {
    const char* name;
    int first, second;  // answers; 0: not asked
    bool changed;
  };
  // The cases share the same rows and run in this order: the two refusals must leave type 0
  // behind, and the last one leaves type 1, which the checks after the loop build on.
  const QList<Case> cases = {
      {"first No", MR_NO, 0, false},
      {"second No", MR_YES, MR_NO, false},
      {"both Yes", MR_YES, MR_YES, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedMessages m;
    m.expect(vattext::bulkFirstQuestion(typeText), c.first);
    if (c.second) m.expect(vattext::bulkSecondQuestion(typeText), c.second);
    EXPECT_EQ(changeListedVatTypes(db(), listed, 1), c.changed);
    EXPECT_EQ(m.shown().first(), vattext::bulkWarning());
    EXPECT_EQ(typeOf(a), c.changed ? 1 : 0);
    EXPECT_EQ(typeOf(b), c.changed ? 1 : 0);
    EXPECT_EQ(typeOf(other), 0);
  }
  // No type chosen: its message and no question.
  ScriptedMessages m;
  EXPECT_FALSE(changeListedVatTypes(db(), listed, -1));
  EXPECT_EQ(m.shown(), QStringList({vattext::chooseType()}));
  // A listed row another computer deleted: none of the rows changes.
  onAnotherConnection([&](Database& o, BooksTransaction&) { o.exec(planted, QStringLiteral("DELETE FROM anbar WHERE cod = ?"), {b}); });
  // Both questions are answered Yes, so the missing row b is what stops the change. Row a keeps
  // the 1 from the loop, which shows that its own update was undone too.
  m.expect(vattext::bulkFirstQuestion(vatTypeBoxText(2)), MR_YES);
  m.expect(vattext::bulkSecondQuestion(vatTypeBoxText(2)), MR_YES);
  EXPECT_FALSE(changeListedVatTypes(db(), listed, 2));
  EXPECT_EQ(typeOf(a), 1);
  // Called directly, the service throws where changeListedVatTypes returned false.
  EXPECT_THROW(setGoodsVatTypes(db(), {a, b}, 2), DbError);
  EXPECT_EQ(typeOf(a), 1);
}

TEST_P(VatGoodsTypesTest, TheChangesNeedTheRightOfTheVatActions) {
  const qint64 a = good(QStringLiteral("a"), 0);
  logInClerk(true);  // without the VAT reports' right
  // No answer is scripted, so a refusal has to come before any question. The list of shown
  // messages holds one text, from the bulk call; the two direct calls only throw.
  ScriptedMessages m;
  EXPECT_THROW(setGoodsVatType(db(), a, 2), AppError);
  EXPECT_THROW(setGoodsVatTypes(db(), {a}, 2), AppError);
  EXPECT_FALSE(changeListedVatTypes(db(), {a}, 2));
  EXPECT_EQ(m.shown(), QStringList({QStringLiteral("امكان حذف یا تغییر دادن اطلاعات\rبرای كاربر فعلی غیر فعال می باشد")}));
  EXPECT_EQ(typeOf(a), 0);
}

INSTANTIATE_ENGINES(VatGoodsTypesTest);
