// The invoice list: the headers each filter choice selects on both engines,
// its checks, the stored choices, the model's marker row and totals, and the
// sum buttons.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>

#include "books/invoice_writers.h"
#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "foundation/settings/settings_pref_db.h"
#include "invoicing/invoice_list.h"
#include "invoicing/invoice_list_texts.h"
#include "invoicing_fixture.h"
#include "support/scripted_messages.h"
#include "support/test_transactions.h"

namespace {

// The marker row of the invoices an older version archived: no moment of its
// own, planted as that version left it.
void addArchiveMarker(Database& db, const QString& description = QString()) {
  // Plain SQL is used because addHeader passes its date through testMoment, while this row needs
  // an empty tarikh. The fixed key -1 is what the expected lists below start with.
  db.exec(planted,
          QStringLiteral("INSERT INTO faktor01 (fakcode,kind,faknum,esmcode,tarikh,ghymatkolyfkh,naghd,mondehfkh,tozihat,"
                         "gn,taxStatus,billType) VALUES (-1,?,0,?,'',0,0,0,?,0,1,0)"),
          {QStringLiteral("بایگانی"), QStringLiteral("ـــ"), description});
}

// The table argument decides where the header lives: faktor01 for the current list, bfaktor01 for
// the archive. Person, description and remainder have defaults, so a row names them only when a
// case depends on them.
void addHeader(Database& db, const QString& table, qint64 fakcode, const QString& kind, qint64 number,
               const QString& dateTime, double total, const QString& person = QStringLiteral("علی"),
               const QString& description = QString(), double remainder = 0) {
  InvoiceHeader h;
  h.fakcode = fakcode;
  h.kind = kind;
  h.faknum = number;
  h.esmcode = person;
  h.total = total;
  h.mondeh = remainder;
  h.tozihat = description;
  // Each header gets its own transaction, committed at once, so the lists read afterwards find
  // finished rows.
  TestTransaction tx(db);
  insertInvoiceHeader(db, table, testMoment(dateTime), h);
  tx.commit();
}

// Headers of every kind over a few days, the archive marker and one
// archived header.
class InvoiceListTest : public InvoicingTest {
 protected:
  // The base set-up comes first because the lines after it already use db(). The rows are chosen
  // so that the filters tell them apart; changing one date, number, total or description moves
  // several expected lists at once.
  void SetUp() override {
    InvoicingTest::SetUp();
    using namespace words;
    addArchiveMarker(db(), QStringLiteral("فاكتورهای بایگانی شده"));
    addHeader(db(), QStringLiteral("faktor01"), 1, invoicePurchase(), 10, QStringLiteral("1402/05/01-09:00:00"), 1000,
              QStringLiteral("علی"), QStringLiteral("abc"), 200);
    // The description carries both a quote and a double hyphen, the two things that could upset a
    // select built from text. The pattern cases look for each of them.
    addHeader(db(), QStringLiteral("faktor01"), 2, invoiceSale(), 11, QStringLiteral("1402/05/05-10:00:00"), 3000,
              QStringLiteral("رضا"), QStringLiteral("it's a--b"), 700);
    // Same day as invoice 2 but in the evening, so a day limit that stopped at midnight would lose
    // it. Its remainder is the only negative one, which makes it the single hit for "remainder <
    // 0".
    addHeader(db(), QStringLiteral("faktor01"), 3, invoiceSalesReturn(), 3, QStringLiteral("1402/05/05-18:00:00"), 500,
              QStringLiteral("رضا"), QStringLiteral("aXc"), -50);
    // A real underscore in the description: the pattern "a_c" must find it along with "abc" and
    // "aXc".
    addHeader(db(), QStringLiteral("faktor01"), 4, invoicePurchaseReturn(), 12, QStringLiteral("1402/05/07-08:00:00"),
              1500, QStringLiteral("حسن"), QStringLiteral("a_c"), 30);
    // The highest key of faktor01 but the earliest date there, so date order (5, 1, 2, 3, 4) and
    // entry order cannot be mistaken for each other.
    addHeader(db(), QStringLiteral("faktor01"), 5, invoiceTemporary(), 100, QStringLiteral("1402/04/20-12:00:00"), 900,
              QStringLiteral("علی"), QStringLiteral("موقت"));
    // The only row of bfaktor01. It may appear only when the archive is asked for, either by the
    // archive choice or by the Archive target.
    addHeader(db(), QStringLiteral("bfaktor01"), 6, invoiceSale(), 1, QStringLiteral("1401/12/20-12:00:00"), 4000);
  }

  // Default choices have no kind ticked and would be refused by checkFilterBasics, so the tests
  // start from this set and change only what they are about.
  static InvoiceListChoices allKinds() {
    InvoiceListChoices c;
    c.purchases = c.sales = c.salesReturns = c.purchaseReturns = c.temporary = true;
    return c;
  }

  // Returns the keys in the model's row order, so one comparison checks both which headers were
  // selected and how they were sorted. A new model for each call keeps rows of an earlier filter
  // out.
  QList<qint64> keys(const InvoiceListChoices& c, InvoiceListTarget target = InvoiceListTarget::List) {
    InvoiceListModel model;
    fillInvoiceList(db(), model, c, target);
    QList<qint64> k;
    for (int i = 0; i < model.rowCount(); ++i) k << model.row(i).fakcode;
    return k;
  }
};

// One row of the table below. The setter is a std::function because some lambdas capture the
// helpers "advanced" and "pattern" while others capture nothing, and both sorts must fit in one
// vector.
struct FilterCase {
  const char* name;
  std::function<void(InvoiceListChoices&)> set;
  QList<qint64> expected;  // the marker row first where it shows
};

// Each case alters a fresh allKinds(), passes the basic check and is listed, so cases do not
// influence one another.
TEST_P(InvoiceListTest, ChoicesSelectAndOrderTheHeaders) {
  // Sets one comparison of the advanced part. The part has to be marked open, because a closed one
  // is ignored, as a case below shows. The value stays text as typed, separators included.
  auto advanced = [](InvoiceListChoices& c, int field, int op, const QString& value) {
    c.advancedOpen = true;
    c.valueField = field;  // تاریخ, شماره, مانده فاكتور, مبلغ فاكتور
    c.operatorIndex = op;  // <, <=, <>, =, >, >=
    c.valueText = value;
  };
  // Sets the pattern half of the advanced part. The comparison value stays at its default, so only
  // the like or not like test narrows the list.
  auto pattern = [](InvoiceListChoices& c, const QString& text, int field = 0, bool negate = false) {
    c.advancedOpen = true;
    c.textField = field;  // توضیحات, نام شخص
    c.likeIndex = negate ? 1 : 0;
    c.pattern = text;
  };
  // The marker heads every expected list, even where its own values do not match: its number 0 is
  // outside the range 10 to 12. Numbers must compare as numbers: ">= 12" has to keep invoice 5,
  // whose number 100 would sort before "12" as text.
  const std::vector<FilterCase> cases = {
      {"every kind by date, the marker first", [](InvoiceListChoices&) {}, {-1, 5, 1, 2, 3, 4}},
      {"only temporary invoices",
       [](InvoiceListChoices& c) {
         // Going back to the defaults unticks the five kinds that allKinds() had set; ticking
         // temporary alone would change nothing.
         c = InvoiceListChoices{};
         c.temporary = true;
       },
       {-1, 5}},
      {"sales and purchase returns",
       [](InvoiceListChoices& c) {
         c = InvoiceListChoices{};
         c.sales = c.purchaseReturns = true;
       },
       {-1, 2, 4}},
      {"a date range takes whole days",
       [](InvoiceListChoices& c) {
         c.dateRangeOn = true;
         c.fromDate = QStringLiteral("1402/05/01");
         // The end date has no time, yet invoice 3 of 18:00 that day is expected. Invoice 5
         // (04/20) and invoice 4 (05/07) lie outside the range.
         c.toDate = QStringLiteral("1402/05/05");
       },
       {-1, 1, 2, 3}},
      {"number range", [](InvoiceListChoices& c) {
         // Both ends belong to the range: numbers 10, 11 and 12 stay, while 3 and 100 drop out.
         c.numberRangeOn = true;
         c.fromNumber = QStringLiteral("10");
         c.toNumber = QStringLiteral("12");
       },
       {-1, 1, 2, 4}},
      {"date = lists that whole day", [&](InvoiceListChoices& c) { advanced(c, 0, 3, QStringLiteral("1402/05/05")); },
       {-1, 2, 3}},
      {"date < lists the days before", [&](InvoiceListChoices& c) { advanced(c, 0, 0, QStringLiteral("1402/05/05")); },
       {-1, 5, 1}},
      {"date > lists that day too", [&](InvoiceListChoices& c) { advanced(c, 0, 4, QStringLiteral("1402/05/05")); },
       {-1, 2, 3, 4}},
      {"date <> leaves that day out", [&](InvoiceListChoices& c) { advanced(c, 0, 2, QStringLiteral("1402/05/05")); },
       {-1, 5, 1, 4}},
      {"number compared", [&](InvoiceListChoices& c) { advanced(c, 1, 5, QStringLiteral("12")); }, {-1, 5, 4}},
      {"total compared, separators typed",
       [&](InvoiceListChoices& c) { advanced(c, 3, 5, QStringLiteral("1,500")); },
       {-1, 2, 4}},
      {"remainder compared", [&](InvoiceListChoices& c) { advanced(c, 2, 0, QStringLiteral("0")); }, {-1, 3}},
      {"a closed advanced part compares nothing",
       [&](InvoiceListChoices& c) {
         advanced(c, 3, 5, QStringLiteral("1,500"));
         // The same comparison gave only invoices 2 and 4 while open; closed, all five come back
         // although its values are still set.
         c.advancedOpen = false;
       },
       {-1, 5, 1, 2, 3, 4}},
      {"entry order descending", [](InvoiceListChoices& c) {
         // Sort field 1 follows the key. The marker has the smallest key, -1, and would come last
         // in descending order, so its first place does not come from the sort.
         c.sortField = 1;
         c.sortDirection = 1;
       },
       {-1, 5, 4, 3, 2, 1}},
      {"by total descending", [](InvoiceListChoices& c) {
         // The totals run 3000, 1500, 1000, 900, 500, which gives invoices 2, 4, 1, 5, 3. The
         // marker's total of 0 does not move it to the end.
         c.sortField = 4;
         c.sortDirection = 1;
       },
       {-1, 2, 4, 1, 5, 3}},
      {"\"_\" stands for one letter", [&](InvoiceListChoices& c) { pattern(c, QStringLiteral("a_c")); }, {-1, 1, 3, 4}},
      {"\"%\" stands for any run", [&](InvoiceListChoices& c) { pattern(c, QStringLiteral("%--%")); }, {-1, 2}},
      {"a quote matches itself", [&](InvoiceListChoices& c) { pattern(c, QStringLiteral("it's%")); }, {-1, 2}},
      {"a quote cannot change the select",
       [&](InvoiceListChoices& c) { pattern(c, QStringLiteral("x' or '1'='1")); },
       {-1}},
      {"\"--\" cannot cut the select", [&](InvoiceListChoices& c) { pattern(c, QStringLiteral("a--")); }, {-1}},
      {"not like", [&](InvoiceListChoices& c) { pattern(c, QStringLiteral("a_c"), 0, true); }, {-1, 5, 2}},
      {"the person's name", [&](InvoiceListChoices& c) { pattern(c, QStringLiteral("رضا"), 1); }, {-1, 2, 3}},
      {"with the archive", [](InvoiceListChoices& c) { c.archive = true; }, {-1, 6, 5, 1, 2, 3, 4}},
  };
  for (const FilterCase& fc : cases) {
    SCOPED_TRACE(fc.name);
    InvoiceListChoices c = allKinds();
    fc.set(c);
    // The check runs before the list, in the order a real run needs, because it may complete the
    // choices, such as an empty side of the number range. False means no dialog is shown.
    EXPECT_EQ(checkFilterBasics(c, false), FilterField::None);
    EXPECT_EQ(keys(c), fc.expected);
  }
  // The archive window lists the archived headers alone, without the marker.
  EXPECT_EQ(keys(allKinds(), InvoiceListTarget::Archive), QList<qint64>{6});
}

// Each refusal is checked twice: the field returned, and the message that the scripted messages
// caught in place of a dialog.
TEST_P(InvoiceListTest, ChecksRefuseWhatCannotRun) {
  ScriptedMessages messages;
  InvoiceListChoices none;
  EXPECT_EQ(checkFilterBasics(none, true), FilterField::Kinds);
  EXPECT_EQ(messages.last(), listtext::noKindTicked());

  InvoiceListChoices c = allKinds();
  // The range is switched on while both numbers are still empty, so there is no side to copy from
  // and the first field is reported.
  c.numberRangeOn = true;
  EXPECT_EQ(checkFilterBasics(c, true), FilterField::FromNumber);
  EXPECT_EQ(messages.last(), listtext::noInvoiceNumber());

  // One side of the range takes the other's number: invoice 10 only.
  c.fromNumber = QStringLiteral("10");
  EXPECT_EQ(checkFilterBasics(c, true), FilterField::None);
  // The check writes into the choices it is given, so the caller's object now holds both ends and
  // can go straight to the list.
  EXPECT_EQ(c.toNumber, QStringLiteral("10"));
  EXPECT_EQ(keys(c), (QList<qint64>{-1, 1}));
  // The same completion in the other direction, from the upper number to the lower.
  c.fromNumber.clear();
  c.toNumber = QStringLiteral("3");
  EXPECT_EQ(checkFilterBasics(c, true), FilterField::None);
  EXPECT_EQ(c.fromNumber, QStringLiteral("3"));

  // A wrong date of the shown dialog stops it; run unseen, dates go as stored.
  InvoiceListChoices d = allKinds();
  d.dateRangeOn = true;
  // There is no month 13, so this date can never be valid.
  d.fromDate = QStringLiteral("1402/13/01");
  d.toDate = QStringLiteral("1402/05/05");
  // Messages of the earlier checks are dropped first; otherwise the test for a shown message would
  // pass without the date check saying anything.
  messages.clear();
  EXPECT_EQ(checkFilterBasics(d, true), FilterField::FromDate);
  EXPECT_FALSE(messages.shown().isEmpty());
  EXPECT_EQ(checkFilterBasics(d, false), FilterField::None);
}

TEST_P(InvoiceListTest, ModelShowsTheMarkerFirstAndTheTotalsByKind) {
  InvoiceListModel model;
  fillInvoiceList(db(), model, allKinds());
  // The marker and the five headers of faktor01; the archived invoice 6 is not among them. In date
  // order, model row 3 is invoice 2.
  ASSERT_EQ(model.rowCount(), 6);
  EXPECT_TRUE(model.row(0).isMarker());
  EXPECT_EQ(model.cellText(0, kIlColKind), QStringLiteral("بایگانی"));
  // The row column counts from 1 and includes the marker, so model row 3 shows "4".
  EXPECT_EQ(model.cellText(0, kIlColRow), QStringLiteral("1"));
  EXPECT_EQ(model.cellText(3, kIlColCode), QStringLiteral("2"));
  EXPECT_EQ(model.cellText(3, kIlColTotal), QStringLiteral("3,000"));
  EXPECT_EQ(model.cellText(3, kIlColRemainder), QStringLiteral("700"));
  EXPECT_EQ(model.cellText(3, kIlColNumber), QStringLiteral("11"));
  EXPECT_EQ(model.cellText(3, kIlColDate), QStringLiteral("1402/05/05-10:00:00"));
  EXPECT_EQ(model.cellText(3, kIlColRow), QStringLiteral("4"));
  // Purchases 1,000 less purchase returns 1,500; sales 3,000 less sales
  // returns 500; the temporary 900 in neither.
  EXPECT_DOUBLE_EQ(model.totals().purchase, -500);
  EXPECT_DOUBLE_EQ(model.totals().sale, 2500);
  // The sign chooses the label and the amount is printed without it: -500 becomes a purchase
  // return of 500. Zero takes the plain purchase label.
  const LabelledTotal purchase = purchaseTotalText(model.totals().purchase);
  EXPECT_EQ(purchase.label, words::invoicePurchaseReturn());
  EXPECT_EQ(purchase.amount, QStringLiteral("500"));
  const LabelledTotal sale = saleTotalText(model.totals().sale);
  EXPECT_EQ(sale.label, words::invoiceSale());
  EXPECT_EQ(sale.amount, QStringLiteral("2,500"));
  EXPECT_EQ(purchaseTotalText(0).label, words::invoicePurchase());
  EXPECT_EQ(saleTotalText(-1).label, words::invoiceSalesReturn());

  // The sum buttons: one row selected sums every row; two sum those two.
  EXPECT_EQ(invoiceSumText(model, {2}), QStringLiteral("فروش: 2,500\r\nمرجوعی به: 500"));
  // Model rows 2 and 4 are invoices 1 and 3, a purchase of 1,000 and a sales return of 500. With
  // no sale to set against it, the return turns the sale total negative and changes its label.
  EXPECT_EQ(invoiceSumText(model, {2, 4}), QStringLiteral("مرجوعی از: 500\r\nخرید: 1,000"));
  // Remainders are not netted: each of the four kinds keeps its own line, and -50 keeps its sign.
  // An empty selection sums every row.
  EXPECT_EQ(remainderSumText(model, {}),
            QStringLiteral("باقی مانده فاکتورها\r\nفروش: 700\r\nمرجوعی از: -50\r\nخرید: 200\r\nمرجوعی به: 30"));
}

TEST_P(InvoiceListTest, StoredChoicesComeBackAndShowingResetsTheDates) {
  // Declared before prefs so that it is destroyed after it, and the directory is removed only when
  // the settings database is gone.
  QTemporaryDir dir;
  auto prefs = openSettingsDatabase(dir.filePath(QStringLiteral("pref.db")));
  // Nothing stored yet: every kind of the last 30 days, run unseen.
  const InvoiceListChoices first = loadInvoiceListFilter(*prefs);
  EXPECT_TRUE(first.purchases && first.sales && first.salesReturns && first.purchaseReturns && first.temporary);
  EXPECT_TRUE(first.dateRangeOn);
  // The date depends on the day the test runs, so only the length of a yyyy/mm/dd text is checked.
  EXPECT_EQ(first.fromDate.size(), 10);
  EXPECT_FALSE(invoiceListAutoShow(*prefs));
  // Once anything is stored, a missing record reads "0".
  writePref(*prefs, QStringLiteral("1"), QStringLiteral("faktor"), 0);
  const InvoiceListChoices stored = loadInvoiceListFilter(*prefs);
  // The single record written above is enough to end the first-run defaults: no kind is ticked,
  // and the date falls back to the empty input mask.
  EXPECT_FALSE(stored.anyKind());
  EXPECT_EQ(stored.sortField, 1);
  EXPECT_EQ(stored.fromDate, QStringLiteral("____/__/__"));

  InvoiceListChoices c = allKinds();
  // Values unlike the defaults, among them a quote and a thousands separator, so that a field lost
  // or altered in storage shows up in the comparison of the whole record.
  setStoredBasics(c, {.sortField = 4,
                      .pattern = QStringLiteral("it's"),
                      .operatorIndex = 5,
                      .valueField = 3,
                      .valueText = QStringLiteral("1,500"),
                      .fromNumber = QStringLiteral("3"),
                      .toNumber = QStringLiteral("12"),
                      .textField = 1});
  c.sales = false;
  saveInvoiceListFilter(*prefs, c);
  EXPECT_EQ(loadInvoiceListFilter(*prefs), c);
  EXPECT_TRUE(invoiceListAutoShow(*prefs));
  // Loading back would also succeed if saving and loading changed places together. These raw reads
  // fix the record numbers and the stored spelling, with "-1" for a ticked choice and "0" for one
  // that is not.
  EXPECT_EQ(readPref(*prefs, QStringLiteral("faktor"), 2), QStringLiteral("-1"));
  EXPECT_EQ(readPref(*prefs, QStringLiteral("faktor"), 12), QStringLiteral("3"));
  EXPECT_EQ(readPref(*prefs, QStringLiteral("faktor"), 14), QStringLiteral("0"));
  EXPECT_EQ(readPref(*prefs, QStringLiteral("faktor"), 21), QStringLiteral("1"));

  // Thirty days back from 1402/05/10: ten days reach 04/31, the last day of a 31-day month, and
  // twenty more give 04/11. The kinds keep their stored ticks.
  prepareInvoiceListFilter(c, QStringLiteral("1402/05/10"), false);
  EXPECT_TRUE(c.dateRangeOn);
  EXPECT_EQ(c.fromDate, QStringLiteral("1402/04/11"));
  EXPECT_EQ(c.toDate, QStringLiteral("1402/05/10"));
  EXPECT_TRUE(c.purchases);

  // The invoice window's picker: temporary invoices by date, the dialog shown.
  prepareInvoiceListFilter(c, QStringLiteral("1402/05/10"), true);
  // The picker overrides what the same object still held from the save above: the other kinds are
  // unticked and sort field 4 returns to 0.
  EXPECT_TRUE(c.temporary);
  EXPECT_FALSE(c.purchases || c.sales || c.salesReturns || c.purchaseReturns);
  EXPECT_TRUE(c.autoShow);
  EXPECT_FALSE(c.advancedOpen);
  EXPECT_FALSE(c.numberRangeOn);
  EXPECT_EQ(c.sortField, 0);
  EXPECT_EQ(c.sortDirection, 0);
}

// TEST_P bodies run only when instantiated; this line supplies the engines for all the tests of
// this fixture.
INSTANTIATE_ENGINES(InvoiceListTest);

}  // namespace
