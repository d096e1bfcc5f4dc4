// The VAT reports on real databases: the rows and sums of the report by VAT
// type of goods on each page, the archive refusal, and the per-row reports'
// rows and sums, with one price per row for the rows, a selection and the
// totals.

#include <gtest/gtest.h>

#include "books/first_year_fixture.h"
#include "books/stored_words.h"
#include "books/vat_rates.h"
#include "foundation/db/database.h"
#include "reports/vat_report_texts.h"
#include "reports/vat_reports.h"
#include "support/scripted_messages.h"
#include "support/test_transactions.h"

namespace {

// Filled by position in the tests, so the order of the fields is part of every call. A row that
// needs another `esm` must also spell out the discount and VAT before it.
struct VatRowSpec {
  QString kind;
  QString kala;
  qint64 kalacode = 0;
  double tedad = 1;
  double ghymat = 0;
  double ghymat2 = 0;
  QString tarikh;
  double rowDiscount = 0;
  double vat = 0;
  QString esm = QStringLiteral("p1");
};

// The columns of a by-type row that the tests compare; `final` takes the row's totalVat.
struct ShownTypeRow {
  QString kala;
  double unitPrice;
  double total;
  double vat;
  double muni;
  double final;
};

class VatReportsTest : public FirstYearTest {
 protected:
  // The base set-up comes first because the rate row needs its database. The year 1403 gets 6
  // percent VAT and 3 percent levy, which every expected amount below is worked from. The cache is
  // dropped before the insert and again after it, so that neither an earlier test's rates nor a
  // read made before the row existed can be used.
  void SetUp() override {
    FirstYearTest::SetUp();
    forgetVATInfoCache();
    VatRateTable(db(), -1, QStringLiteral("1403"), 6, 3, 0, 1).insertRow();
    forgetVATInfoCache();
  }
  // Drops the cached rates while the database is still there, so the next test does not start with
  // 6 and 3.
  void TearDown() override {
    forgetVATInfoCache();
    FirstYearTest::TearDown();
  }
  // Warehouse and group are fixed because these reports are tested by type alone. The returned
  // `cod` is what row() needs as `kalacode` to tie an invoice row to its article.
  qint64 good(const QString& kala, int type) {
    return db().insertReturningKey(planted, 
        QStringLiteral("INSERT INTO anbar (kala, anbarnum, gooroh, VATType, tedad, ghymat) VALUES (?, '1', 'g', ?, 0, 0)"),
        {kala, type}, QStringLiteral("cod"));
  }
  // Writes one invoice row under a new number used for both `fakcode` and `faknum`, so every row
  // stands on an invoice of its own. The table name cannot be bound as a value and is put into the
  // text; the archive test passes `bfaktorl` to plant the same columns there.
  void row(const VatRowSpec& r, const QString& table = QStringLiteral("faktorl")) {
    ++fakcode_;
    db().exec(planted, QStringLiteral("INSERT INTO %1 (fakcode, faknum, kind, kala, tedad, ghymat, ghymat_2, tarikh, vahed, "
                             "kalacode, esm, gooroh, rowDiscount, VATVal) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'u', ?, ?, "
                             "'g', ?, ?)")
                  .arg(table),
              {fakcode_, fakcode_, r.kind, r.kala, r.tedad, r.ghymat, r.ghymat2, r.tarikh, r.kalacode, r.esm,
               r.rowDiscount, r.vat});
  }
  // Copies the loaded rows in their order, so expectTypeRows also checks the order the report
  // lists them in.
  static QList<ShownTypeRow> shown(const std::vector<VatTypeRow>& rows) {
    QList<ShownTypeRow> out;
    for (const VatTypeRow& r : rows) out << ShownTypeRow{r.kala, r.unitPrice, r.total, r.vat, r.muni, r.totalVat};
    return out;
  }
  // Raised before use, so the first planted row is 701. GoogleTest builds a new fixture for each
  // test, so the count starts again every time.
  qint64 fakcode_ = 700;
};

// The size check leaves this function when the lists differ in length, which keeps the loop from
// reading past the shorter one; the calling test goes on. Amounts are compared within 1e-9 because
// a price that includes tax is split by division, which need not give an exact double.
void expectTypeRows(const QList<ShownTypeRow>& got, const QList<ShownTypeRow>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (int i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].kala, want[i].kala);
    EXPECT_DOUBLE_EQ(got[i].unitPrice, want[i].unitPrice);
    EXPECT_NEAR(got[i].total, want[i].total, 1e-9);
    EXPECT_NEAR(got[i].vat, want[i].vat, 1e-9);
    EXPECT_NEAR(got[i].muni, want[i].muni, 1e-9);
    EXPECT_NEAR(got[i].final, want[i].final, 1e-9);
  }
}

}  // namespace

TEST_P(VatReportsTest, ByTypeEachPageShowsItsRowsAndSums) {
  // No answer is scripted, and the end of the test checks that the reports showed nothing.
  ScriptedMessages messages;
  // Type 2 has its tax added on top of the price, type 1 has it inside the price, and type 0 is
  // exempt. The pseudo-article is planted as type 2, so its type would put it on the taxable page.
  const qint64 added = good(QStringLiteral("A"), 2);
  const qint64 included = good(QStringLiteral("B"), 1);
  const qint64 exempt = good(QStringLiteral("C"), 0);
  const qint64 pseudo = good(words::articleVat(), 2);
  const QString sale = words::invoiceSale();
  const QString back = words::invoiceSalesReturn();
  const QString buy = words::invoicePurchase();
  const QString buyBack = words::invoicePurchaseReturn();
  const QString day = QStringLiteral("1403/02/05-10:00:00");
  // Two pieces at 500 give 1000, with 60 VAT and 30 levy on top, so 1090 in the end.
  row({sale, "A", added, 2, 0, 500, day});
  row({sale, "A", added, 1, 0, 500, QStringLiteral("1403/02/10-23:59:00")});  // the last day, late
  row({sale, "A", added, 1, 0, 500, QStringLiteral("1403/02/11-00:00:00")});  // after the range
  // The price already holds the tax: 1090 / 1.09 is 1000, of which 6 percent is 60 and 3 percent
  // is 30, and the final amount stays 1090.
  row({sale, "B", included, 1, 0, 1090, day});
  row({sale, "C", exempt, 1, 0, 700, day});
  row({sale, words::articleVat(), pseudo, 1, 0, 180, day});  // never shows
  row({sale, "D", 99999, 1, 0, 300, day});  // its article is gone: on no page
  row({back, "A", added, 1, 100, 999, day});  // the return pages show `ghymat`
  row({back, "C", exempt, 1, 50, 999, day});
  row({buy, "A", added, 1, 400, 999, day});  // purchases show their own price
  // Dated within the range and of a taxable type, but its `esm` is the opening stock. The purchase
  // page must list the row of A alone.
  row({buy, "B", included, 1, 1090, 1090, QStringLiteral("1403/02/06-08:00:00"), 0, 0, words::personOpeningStock()});
  // Purchase returns take `ghymat_2`: 2 x 150 is 300. The 999 stands in the column that must not
  // be read.
  row({buyBack, "C", exempt, 2, 999, 150, day});

  // The bounds are plain days while the rows carry a time. The last day counts to its end, so
  // 02/10 at 23:59 is in and 02/11 at midnight is out.
  const QString from = QStringLiteral("1403/02/01");
  const QString to = QStringLiteral("1403/02/10");
  struct Case {
    VatReportSide side;
    int page;
    QList<ShownTypeRow> rows;
    VatPageSums sums;
  };
  // The sums belong to the rows beside them. For taxable sales the net is 1000 + 500 + 1000 =
  // 2500, VAT 60 + 30 + 60 = 150, levy 75 and gross 2725. Exempt rows carry their amount in the
  // net only; their final amount and the page's gross are 0, not 700.
  const QList<Case> cases = {
      {VatReportSide::Sales,
       kVatPageTaxable,
       {{"A", 500, 1000, 60, 30, 1090}, {"A", 500, 500, 30, 15, 545}, {"B", 1090, 1000, 60, 30, 1090}},
       {2500, 150, 75, 2725}},
      {VatReportSide::Sales, kVatPageTaxableReturns, {{"A", 100, 100, 6, 3, 109}}, {100, 6, 3, 109}},
      {VatReportSide::Sales, kVatPageExempt, {{"C", 700, 700, 0, 0, 0}}, {700, 0, 0, 0}},
      {VatReportSide::Sales, kVatPageExemptReturns, {{"C", 50, 50, 0, 0, 0}}, {50, 0, 0, 0}},
      {VatReportSide::Purchases, kVatPageTaxable, {{"A", 400, 400, 24, 12, 436}}, {400, 24, 12, 436}},
      {VatReportSide::Purchases, kVatPageTaxableReturns, {}, {0, 0, 0, 0}},
      {VatReportSide::Purchases, kVatPageExempt, {}, {0, 0, 0, 0}},
      {VatReportSide::Purchases, kVatPageExemptReturns, {{"C", 150, 300, 0, 0, 0}}, {300, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("side %1 page %2").arg(int(c.side)).arg(c.page).toStdString());
    const VatTypeReportTexts texts = vatTypeReportTexts(c.side);
    // The page constant is also the index into pageKinds, so the constants and the order of that
    // list must change together.
    const QString kind = texts.pageKinds[c.page];
    expectTypeRows(shown(loadVatTypeRows(db(), c.page, kind, from, to)), c.rows);
    // The sums are asked from the database apart from the rows, so both queries have to pick the
    // same rows at the same price.
    const VatPageSums s = vatTypePageSums(db(), c.page, kind, from, to);
    EXPECT_DOUBLE_EQ(s.net, c.sums.net);
    EXPECT_DOUBLE_EQ(s.vat, c.sums.vat);
    EXPECT_DOUBLE_EQ(s.muni, c.sums.muni);
    EXPECT_DOUBLE_EQ(s.gross, c.sums.gross);
  }

  // The totals take returns off: 2500 - 100 = 2400 net, 150 - 6 = 144 VAT, 75 - 3 = 72 levy and
  // 700 - 50 = 650 exempt.
  const VatTypeTotals sales = vatTypeTotals(db(), vatTypeReportTexts(VatReportSide::Sales), from, to);
  EXPECT_DOUBLE_EQ(sales.net, 2400);
  EXPECT_DOUBLE_EQ(sales.vat, 144);
  EXPECT_DOUBLE_EQ(sales.muni, 72);
  EXPECT_DOUBLE_EQ(sales.exempt, 650);
  const VatTypeTotals purchases = vatTypeTotals(db(), vatTypeReportTexts(VatReportSide::Purchases), from, to);
  EXPECT_DOUBLE_EQ(purchases.net, 400);
  // With no exempt purchases and 300 returned, the total goes below zero and is not held at 0.
  EXPECT_DOUBLE_EQ(purchases.exempt, -300);

  // An empty range shows no rows and zeros.
  const QString quiet = QStringLiteral("1403/06/01");
  // Stops before the totals page, which has no rows of its own and is asked through vatTypeTotals
  // below.
  for (int page = kVatPageTaxable; page < kVatPageTotals; ++page) {
    EXPECT_TRUE(loadVatTypeRows(db(), page, sale, quiet, quiet).empty());
    const VatPageSums s = vatTypePageSums(db(), page, sale, quiet, quiet);
    EXPECT_EQ(s.net + s.vat + s.muni + s.gross, 0);
  }
  const VatTypeTotals none = vatTypeTotals(db(), vatTypeReportTexts(VatReportSide::Sales), quiet, quiet);
  EXPECT_EQ(none.net + none.vat + none.muni + none.exempt, 0);
  EXPECT_TRUE(messages.shown().isEmpty()) << messages.last().toStdString();
}

TEST_P(VatReportsTest, TheTwoReportsCarryTheirOwnTexts) {
  const VatTypeReportTexts sales = vatTypeReportTexts(VatReportSide::Sales);
  const VatTypeReportTexts purchases = vatTypeReportTexts(VatReportSide::Purchases);
  EXPECT_FALSE(sales.purchase);
  EXPECT_TRUE(purchases.purchase);
  EXPECT_EQ(sales.caption, QStringLiteral("گزارش فروش و مرجوعی از"));
  EXPECT_EQ(purchases.caption, QStringLiteral("گزارش خرید و مرجوعی به"));
  EXPECT_EQ(purchases.totalsLabels[0], QStringLiteral("خريد کل کالاهاي مشمول ماليات بر ارزش افزوده"));
  EXPECT_EQ(purchases.totalsLabels[1], QStringLiteral("(با کسر مرجوعي به)"));
  EXPECT_EQ(sales.totalsLabels[2], QStringLiteral("فروش کل کالاهاي معاف از ماليات بر ارزش افزوده"));
  // The pages run taxable, taxable returns, exempt, exempt returns, so the kinds alternate between
  // purchase and return.
  const QString kinds[] = {words::invoicePurchase(), words::invoicePurchaseReturn(), words::invoicePurchase(),
                           words::invoicePurchaseReturn()};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(purchases.pageKinds[i], kinds[i]);
  EXPECT_EQ(vatTypePageSumCaption(sales, kVatPageExemptReturns), QStringLiteral("مجموع مرجوعی از معاف"));
  // The print footers: the rounded sums with the currency, and the percents on the taxable pages.
  EXPECT_EQ(vatTypePageFooter(sales, kVatPageTaxable, {2500.5, 150, 75.5, 2726}, {6, 3}),
            QStringLiteral("مجموع فروش: 2,500 ریال\r\nارزش افزوده: 150 ریال\r\nعوارض: 76 ریال\r\n"
                           "* ارزش افزوده: 6 درصد   عوارض: 3 درصد   مجموع: 9 درصد *"));
  // The same rates are passed as for the taxable page, but an exempt page prints just its own sum,
  // without tax lines or percents.
  EXPECT_EQ(vatTypePageFooter(purchases, kVatPageExemptReturns, {50, 0, 0, 0}, {6, 3}),
            QStringLiteral("مجموع مرجوعی به معاف: 50 ریال"));
}

TEST_P(VatReportsTest, ARangeHoldingArchivedRowsIsRefused) {
  const qint64 added = good(QStringLiteral("A"), 2);
  // Late in the evening of 03/05, so a range ending that day finds it only if its upper bound
  // reaches past the start of the day.
  row({words::invoiceSale(), "A", added, 1, 0, 500, QStringLiteral("1403/03/05-23:10:00")},
      QStringLiteral("bfaktorl"));
  struct Case {
    QString from;
    QString to;
    bool refused;
  };
  // The two ranges that pass end the day before the archived row and start the day after it, so
  // only rows within the range itself lead to a refusal.
  const QList<Case> cases = {
      {"1403/03/01", "1403/03/05", true},  // the whole last day counts
      {"1403/03/05", "1403/03/05", true},
      {"1403/03/01", "1403/03/04", false},
      {"1403/03/06", "1403/03/30", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.from + QLatin1Char(' ') + c.to).toStdString());
    if (c.refused) {
      // Caught by hand because the text has to match too, which EXPECT_THROW would not show. A
      // call that returns is recorded as a failure.
      try {
        checkVatReportArchive(db(), c.from, c.to);
        ADD_FAILURE() << "not refused";
      } catch (const AppError& e) {
        EXPECT_EQ(e.text(), vrtext::archivedRange());
      }
    } else {
      EXPECT_NO_THROW(checkVatReportArchive(db(), c.from, c.to));
    }
  }
}

TEST_P(VatReportsTest, PerRowReportsShowTheirRowsAndSumsOnOnePrice) {
  const QString day = QStringLiteral("1403/02/05-10:00:00");
  const QString sale = words::invoiceSale();
  const QString back = words::invoiceSalesReturn();
  const QString buy = words::invoicePurchase();
  const QString buyBack = words::invoicePurchaseReturn();
  // A sale takes `ghymat_2` and loses its discount: 2 x 500 - 100 = 900, and 90 VAT makes 990.
  // Reading `ghymat` instead would give 500 before tax.
  row({sale, "X", 1, 2, 300, 500, day, 100, 90});
  // A return takes `ghymat`: 400 and 40 VAT make 440.
  row({back, "X", 1, 1, 400, 450, QStringLiteral("1403/02/06-10:00:00"), 0, 40});
  // This row and the next are sales within the range, left out because of their `esm`: the opening
  // stock and the new fiscal year.
  row({sale, "X", 1, 1, 300, 500, day, 0, 45, words::personOpeningStock()});
  row({sale, "X", 1, 1, 300, 500, day, 0, 45, words::personNewFiscalYear()});
  row({sale, "X", 1, 1, 300, 500, QStringLiteral("1403/03/01-00:00:00"), 0, 45});  // after the range
  // A purchase whose two price columns differ: its row shows `ghymat`, and so
  // do the sums.
  row({buy, "Y", 2, 2, 300, 500, day, 0, 60});
  // A purchase return also takes `ghymat` here, 200 and not 250, unlike the purchase return page
  // of the report by type.
  row({buyBack, "Y", 2, 1, 200, 250, QStringLiteral("1403/02/07-10:00:00"), 0, 20});
  row({buy, "Y", 2, 5, 300, 300, day, 0, 90, words::personOpeningStock()});

  struct Case {
    VatReportSide side;
    QStringList kinds;
    QList<double> prices;
    QList<double> finals;
    Vat3Sums sums;
  };
  // Each side gives two rows, the sale or purchase first and its return second. For purchases, 2 x
  // 300 = 600 with 60 VAT is 660, and the return is 200 + 20 = 220.
  const QList<Case> cases = {
      {VatReportSide::Sales, {sale, back}, {500, 400}, {990, 440}, {900, 90, 400, 40}},
      {VatReportSide::Purchases, {buy, buyBack}, {300, 200}, {660, 220}, {600, 60, 200, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.side));
    const std::vector<Vat3Row> rows = loadVat3Rows(db(), c.side, QStringLiteral("1403/02/01"), QStringLiteral("1403/02/31"));
    // Has to stop the test on a wrong count, since the loop below indexes the expected lists by
    // row.
    ASSERT_EQ(rows.size(), size_t(2));
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].kind, c.kinds[int(i)]);
      EXPECT_DOUBLE_EQ(rows[i].price, c.prices[int(i)]);
      EXPECT_DOUBLE_EQ(rows[i].finalPrice(), c.finals[int(i)]);
    }
    // Worked from the rows already loaded, so the sums cannot use another price than the list
    // shows.
    const Vat3Sums s = vat3Sums(c.side, rows);
    EXPECT_DOUBLE_EQ(s.amount, c.sums.amount);
    EXPECT_DOUBLE_EQ(s.vat, c.sums.vat);
    EXPECT_DOUBLE_EQ(s.returnAmount, c.sums.returnAmount);
    EXPECT_DOUBLE_EQ(s.returnVat, c.sums.returnVat);
    EXPECT_DOUBLE_EQ(s.netAmount(), c.sums.amount - c.sums.returnAmount);
    EXPECT_DOUBLE_EQ(s.netVat(), c.sums.vat - c.sums.returnVat);
    // Selecting every row gives the totals; the return alone is taken off.
    const QList<int> all = {0, 1};
    // The selection is a list of indexes into `rows`; without one, every row is summed.
    const Vat3Sums selected = vat3Sums(c.side, rows, &all);
    EXPECT_DOUBLE_EQ(selected.netAmount(), s.netAmount());
    EXPECT_DOUBLE_EQ(selected.netVat(), s.netVat());
    // With the return alone selected nothing offsets it, so the net is negative: -400 for sales
    // and -200 for purchases.
    const QList<int> returnOnly = {1};
    EXPECT_DOUBLE_EQ(vat3Sums(c.side, rows, &returnOnly).netAmount(), -c.sums.returnAmount);
  }
  // The purchase sum of the report's older form read the other price column,
  // so it did not match the rows it listed.
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT sum(tedad * ghymat_2 - rowDiscount) FROM faktorl WHERE kind = ? "
                                       "AND esm <> ? AND tarikh <= ?"),
                        {buy, words::personOpeningStock(), QStringLiteral("1403/02/31-23:59:59")})
                .toDouble(),
            1000);

  // An empty range: no rows, zeros.
  const std::vector<Vat3Row> none = loadVat3Rows(db(), VatReportSide::Sales, "1403/06/01", "1403/06/02");
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(vat3Sums(VatReportSide::Sales, none).netAmount(), 0);
}

INSTANTIATE_ENGINES(VatReportsTest);
