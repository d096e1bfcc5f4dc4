// The full statement over rows written straight into the tables, on both
// engines: the construction deals (no writer of their own yet) opened into
// their lines and settlement, plain rows with their own sign and a cheque
// row with its cheque's description, the archive summary row first or not,
// the line amounts of invoice rows, and a select failing part-way.

#include <gtest/gtest.h>

#include <QSqlQuery>

#include "foundation/text/values.h"
#include "persons/full_statement.h"
#include "persons/full_statement_lines.h"
#include "persons/statement_fixture.h"
#include "support/test_transactions.h"

namespace {

// The other person in the materials deal. His ledger row shares key 503 with the deal, which is
// how his name gets into this person's statement.
const QString kReza = QStringLiteral("رضا");

// Sets the kinds alone and leaves the other choices at their defaults. Tests that use it unchanged
// expect the archive summary row to come first.
StatementFilterChoices everyKind() {
  StatementFilterChoices c;
  c.kinds.fill(true);
  return c;
}

class FullStatementTest : public StatementTest {
 protected:
  // A ledger row of the person with its own key.
  void ledger(const QString& kind, qint64 key, double amount, const QString& tarikh, qint64 pid = -1,
              const QString& sharh = QStringLiteral("ردیف"), const QString& name = person()) {
    // The caller picks the key because it links the row to its deal or cheque: the same number is
    // used in the deal's own table. The sign of the amount is stored as given.
    LedgerRow r;
    r.fchcode = key;
    r.kind = kind;
    r.esmcode = name;
    r.sharh = sharh;
    r.amount = amount;
    r.pid = pid;
    TestTransaction tx(db());
    insertLedgerRow(db(), QStringLiteral("ashkhas"), testMoment(tarikh), r);
    tx.commit();
  }
  // fakcode ties the cheque to a deal, and 0 means none. A nonzero code fixes the cheque's own
  // key, so that a ledger row can point to it; with 0 the column is left out and the database
  // assigns the key.
  void cheque(qint64 fakcode, const QString& status, const QString& bank, const QString& due, const QString& number,
              double amount, const QString& entered, const QString& sharh = QString(), qint64 code = 0) {
    const QString columns = QStringLiteral("fakcode, faknum, esmcode, kind, status, bank, tarikh, shoomarehch, mablaghch, "
                                           "tarikhvoorod, sharh");
    // The values must stay in the order of the column list above, since they are bound by
    // position.
    QVariantList values{fakcode, 0, person(), QStringLiteral("پرداختی"), status, bank, due, number, amount, entered, sharh};
    if (code == 0) {
      db().exec(planted, QStringLiteral("INSERT INTO checkk (") + columns + QStringLiteral(") VALUES (?,?,?,?,?,?,?,?,?,?,?)"),
                values);
    } else {
      // The code goes in front because its column is named first in this statement, which
      // therefore has twelve placeholders instead of eleven.
      values.prepend(code);
      db().exec(planted, QStringLiteral("INSERT INTO checkk (code, ") + columns +
                    QStringLiteral(") VALUES (?,?,?,?,?,?,?,?,?,?,?,?)"),
                values);
    }
  }
  // Returns the key the database gave the project; the deals store it as pid, and their lines show
  // the project's name through it.
  qint64 project(const QString& name) {
    return db().insertReturningKey(planted, QStringLiteral("INSERT INTO uprj (PrMo, Pname, tarikh) VALUES ('', ?, '1403/01/01')"),
                                   {name}, QStringLiteral("ProID"));
  }
  // Fills a fresh model on each call. The closing balance is saved in last_ because the model is
  // gone when the lines are returned.
  QList<QStringList> lines(const StatementFilterChoices& c = everyKind()) {
    FullStatementModel m;
    EXPECT_TRUE(m.fill(db(), book(), c, QStringLiteral("ریال")));
    last_ = m.balance();
    return fullStatementLines(m);
  }
  static QStringList header(int number) {
    return {"ـ", "-", "-", "ـ", "ـ", "ـــ ریز حساب ـــ", "____/__/__", "____/__/__", QString::number(number)};
  }
  double last_ = 0;
};

TEST_P(FullStatementTest, ConstructionDealsOpenIntoTheirLinesAndSettlement) {
  const qint64 p = project(QStringLiteral("برج"));
  const QString at = QStringLiteral("1403/02/01-10:00:00");
  const QString day = QStringLiteral("1403/02/01");

  // Two units sold, 1,000 of it in cash.
  db().exec(planted, QStringLiteral("INSERT INTO uvhfak (fid, pid, kind, esm, naghd, takhfif, gn, tarikhv) VALUES (501, ?, ?, ?, "
                           "1000, 0, 0, ?)"),
            {p, QStringLiteral("فروش"), person(), at});
  for (const auto& [name, size] : {std::pair{"A1", 100}, std::pair{"A2", 120}})
    db().exec(planted, QStringLiteral("INSERT INTO uvaheds (FID, KID, PID, Vname, Vsize, V_Vahed, Price, kprice) VALUES (501, 0, "
                             "?, ?, ?, ?, 10, 0)"),
              {p, QString::fromUtf8(name), size, QStringLiteral("متر")});
  // The ledger holds what remained after settlement: 100 x 10 plus 120 x 10 is 2,200, less 1,000
  // in cash gives 1,200. The lines of the deal must add up to this amount.
  ledger(QStringLiteral("r"), 501, 1200, at, p);

  // A project expense of 4 x 50, paid in full by a transfer.
  db().exec(planted, QStringLiteral("INSERT INTO uhazineh (scode, pid, name, pardar, esm, num, vahed, price, naghd, gn, takhfif, "
                           "s_ize, tarikhv) VALUES (502, ?, ?, ?, ?, 5, ?, 50, 0, 0, 0, 4, ?)"),
            {p, QStringLiteral("سیمان"), QStringLiteral("پرداختی"), person(), QStringLiteral("کیسه"), at});
  // A transfer of 200 settles 4 x 50 exactly, so the ledger row below is 0. The deal still appears
  // in the statement as its expense line and its payment line.
  cheque(502, QStringLiteral("h"), QStringLiteral("ملت"), QStringLiteral("1403/02/05"), QStringLiteral("77"), 200, at);
  ledger(QStringLiteral("q"), 502, 0, at, p);

  // Materials bought: 300 put on another person (-300), 200 by a transfer
  // of status "v", which a materials deal reads as a transfer.
  for (const auto& [name, size, price] : {std::tuple{"آجر", 10, 30}, std::tuple{"گچ", 5, 40}})
    db().exec(planted, QStringLiteral("INSERT INTO UMsList (fcode, pid, kind, mname, s_ize, price, vahed, tarikhv) VALUES (503, "
                             "?, ?, ?, ?, ?, ?, ?)"),
              {p, QStringLiteral("خرید"), QString::fromUtf8(name), size, price, QStringLiteral("عدد"), at});
  db().exec(planted, QStringLiteral("INSERT INTO umasaleh (fakcode, pid, kind, naghd, takhfif, gn, tarikhv) VALUES (503, ?, ?, 0, "
                           "0, 0, ?)"),
            {p, QStringLiteral("خرید"), at});
  cheque(503, QStringLiteral("v"), QStringLiteral("ملی"), QStringLiteral("1403/02/09"), QStringLiteral("88"), 200, at);
  // This row belongs to another person, yet it must appear among the lines of the deal with key
  // 503. It covers 300 of the 500 owed (10 x 30 plus 5 x 40), and the transfer covers the other
  // 200.
  ledger(QStringLiteral("x"), 503, -300, QStringLiteral("1403/02/02-09:00:00"), p, QStringLiteral("بابت آجر"), kReza);
  ledger(QStringLiteral("p"), 503, 0, at, p);

  // Land bought: a cheque of status "v" reads as a cheque there.
  db().exec(planted, QStringLiteral("INSERT INTO uzamin (fakcode, pid, kind, faknum, esmcode, sizel, sizew, price, vahed, naghd, "
                           "takhfif, gn, tarikhv) VALUES (504, ?, ?, 12, ?, 10, 20, 5, ?, 0, 0, 0, ?)"),
            {p, QStringLiteral("خرید"), person(), QStringLiteral("متر"), at});
  // The land costs 10 x 20 metres at 5, which is 1,000, and the cheque pays all of it, so this
  // ledger row is 0 as well.
  cheque(504, QStringLiteral("v"), QStringLiteral("ملی"), QStringLiteral("1403/03/01"), QStringLiteral("89"), 1000, at);
  ledger(QStringLiteral("i"), 504, 0, at, p);

  // Most lines share one day and moment, so these are filled in when left empty; just the line of
  // the other person gives its own.
  auto line = [&](const QString& balance, const QString& credit, const QString& debit, const QString& price,
                  const QString& quantity, const QString& text, int n, const QString& st = QString(),
                  const QString& date = QString()) {
    return QStringList{balance, credit, debit, price, quantity, text, st.isEmpty() ? day : st,
                       date.isEmpty() ? at : date, QString::number(n)};
  };
  // Each balance is the one before it minus the credit plus the debit: 1,200 less 200 for the
  // expense is 1,000, and the transfer of 200 brings it back. The other person's line is dated a
  // day later but stands before the land lines, because a deal's lines are kept together.
  expectStatementLines(lines(), {header(1),
                        line("1,000", "0", "1,000", "10", "100 متر", "فروش واحد A1-پروژه برج", 2),
                        line("2,200", "0", "1,200", "10", "120 متر", "فروش واحد A2-پروژه برج", 3),
                        line("1,200", "1,000", "0", "ـ", "ـ", "نقد", 4),
                        line("1,000", "200", "0", "50", "4 کیسه", "هزینه سیمان سند 5 پروژه برج", 5),
                        line("1,200", "0", "200", "ـ", "ـ", "پرداخت حواله ملت-1403/02/05-77", 6),
                        line("900", "300", "0", "30", "10 عدد", "خرید آجر-پروژه برج", 7),
                        line("700", "200", "0", "40", "5 عدد", "خرید گچ-پروژه برج", 8),
                        line("900", "0", "200", "ـ", "ـ", "پرداخت حواله ملی-1403/02/09-88", 9),
                        line("1,200", "0", "300", "ـ", "ـ", "به حساب رضا بابت آجر", 10, "1403/02/02",
                             "1403/02/02-09:00:00"),
                        line("200", "1,000", "0", "5", "200 متر", "خرید زمین-سند 12 پروژه برج", 11),
                        line("1,200", "0", "1,000", "ـ", "ـ", "پرداخت چك ملی-1403/03/01-89", 12)});
  // Opening the deals must not alter the result: the person's own ledger rows are 1200, 0, 0 and
  // 0, and the lines end at the same 1,200.
  EXPECT_DOUBLE_EQ(last_, 1200);
}

TEST_P(FullStatementTest, PlainRowsTheChequeDescriptionAndTheOpeningRow) {
  ledger(QStringLiteral("y"), 900, -5000, QStringLiteral("1402/12/29-23:59:59"), -1, QStringLiteral("مانده بایگانی"));
  ledger(QStringLiteral("n"), 901, -100, QStringLiteral("1403/01/05-10:00:00"), -1, QStringLiteral("دریافت نقد"));
  cheque(0, QStringLiteral("پاس نشده"), QStringLiteral("ملت"), QStringLiteral("1403/03/01"), QStringLiteral("1"), 700,
         QStringLiteral("1403/01/06-10:00:00"), QStringLiteral("بابت اجاره"), 902);
  // The key 902 is the cheque's own code, and that is how the cheque's description comes to be
  // appended to the text of this row.
  ledger(QStringLiteral("c"), 902, 700, QStringLiteral("1403/01/06-10:00:00"), -1, QStringLiteral("پرداخت چك"));
  // A cheque row whose cheque is gone shows nothing after its description.
  ledger(QStringLiteral("c"), 903, 50, QStringLiteral("1403/01/07-10:00:00"), -1, QStringLiteral("چك"));

  // A negative amount is shown without its sign in the credit cell and with its sign in the
  // balance, so -5000 fills the first cell with -5,000 and the second with 5,000.
  const QStringList opening{"-5,000", "5,000", "0", "ـ", "ـ", "مانده بایگانی", "1402/12/29", "1402/12/29-23:59:59", "1"};
  // The three plain rows with balances counted from zero: -100, then 600 after +700, then 650
  // after +50. Only the line numbers depend on what stands before them.
  auto rows = [](int first) {
    return QList<QStringList>{
        {"-100", "100", "0", "ـ", "ـ", "دریافت نقد", "1403/01/05", "1403/01/05-10:00:00", QString::number(first)},
        {"600", "0", "700", "ـ", "ـ", "پرداخت چك بابت اجاره", "1403/01/06", "1403/01/06-10:00:00",
         QString::number(first + 1)},
        {"650", "0", "50", "ـ", "ـ", "چك", "1403/01/07", "1403/01/07-10:00:00", QString::number(first + 2)}};
  };
  // The archive summary row first: the balance starts from it.
  QList<QStringList> expected{opening, header(2)};
  for (QStringList l : rows(3)) {
    // The thousands commas must go before the text can be read as a number. With the summary row
    // in front each balance is 5,000 lower: 600 becomes -4,400 and 650 becomes -4,350.
    l[0] = formatAmount(l[0].remove(QLatin1Char(',')).toDouble() - 5000);
    expected << l;
  }
  expectStatementLines(lines(), expected);
  EXPECT_DOUBLE_EQ(last_, -4350);

  // Neither with the summary switched off nor with archived rows listed.
  StatementFilterChoices c = everyKind();
  c.summaryRow = false;
  expectStatementLines(lines(c), QList<QStringList>{header(1)} + rows(2));
  // The choices start afresh so that the summary row is on again; its absence below is then due to
  // the archived choice alone.
  c = everyKind();
  c.archived = true;
  expectStatementLines(lines(c), QList<QStringList>{header(1)} + rows(2));
}

TEST_P(FullStatementTest, ASelectFailingPartWayKeepsTheLinesListedBefore) {
  // More rows than one block reads at a time, then an invoice whose voucher
  // table is gone.
  TestTransaction tx(db());
  // Each row is worth 1, so the balance tells how many rows were added. The helper opens its own
  // transaction for every row, here inside the outer one.
  for (int i = 0; i < 450; ++i)
    ledger(QStringLiteral("n"), 1000 + i, 1, QStringLiteral("1403/01/01-10:00:00"));
  // Dated one day after the plain rows, so that the failing lookup comes after them.
  ledger(QStringLiteral("k"), 5000, 10, QStringLiteral("1403/01/02-10:00:00"));
  tx.commit();
  db().execRaw(QStringLiteral("DROP TABLE bon"));
  FullStatementModel m;
  int steps = 0;
  // The exception must reach the caller; the callback counts the progress steps reported before it
  // and returns true each time.
  EXPECT_ANY_THROW(m.fill(db(), book(), everyKind(), QStringLiteral("ریال"), [&](int, int) {
    ++steps;
    return true;
  }));
  EXPECT_GE(m.rowCount(), 2);  // the header and the rows of the blocks before
  // The header, 450 plain rows and the invoice would make 452 lines, so fewer means that the
  // invoice was never listed.
  EXPECT_LT(m.rowCount(), 452);
  // Lines and balance must still agree after the failure: one line is the header and the others
  // are worth 1 each.
  EXPECT_DOUBLE_EQ(m.balance(), m.rowCount() - 1);
  EXPECT_GT(steps, 1);
}

// A plain TEST, since discountNote works on numbers alone and needs no engine.
TEST(DiscountNote, AmountAndNoteOfAnInvoiceLine) {
  // The amount is quantity times price, less the discount, plus the tax, which is a sum and not a
  // rate: 4 x 50 - 20 + 18 = 198. The discount's percentage is taken from the total before tax, so
  // 20 of 200 reads as 10%.
  const struct {
    double quantity, price, discount, vat, amount;
    const char* note;
  } cases[] = {{2, 1000, 0, 0, 2000, ""},
               {3, 1, 1, 0, 2, " تخ 33.33%"},
               {1, 100, 0, 9, 109, " مالیات 9"},
               {4, 50, 20, 18, 198, " تخ 10% مالیات 18"},
               // No percent of nothing: the discount's amount.
               {0, 100, 5, 0, -5, " تخ 5"}};
  for (const auto& c : cases) {
    const InvoiceLineAmount a = discountNote(c.quantity, c.price, c.discount, c.vat);
    EXPECT_DOUBLE_EQ(a.amount, c.amount);
    // A note that isn't empty begins with a space, and the comparison is exact, so that space is
    // part of what is checked.
    EXPECT_EQ(a.note, QString::fromUtf8(c.note));
  }
}

INSTANTIATE_ENGINES(FullStatementTest);

}  // namespace
