// Saving a personnel receipt: the sale of the personnel service with its own
// counter and texts, its journal rows in order, the service's price per first
// unit, gifts taken from stock, and no posting to a person's account; the
// window's totals and checks.

#include <gtest/gtest.h>

#include "photo/personnel_receipt_save.h"
#include "photo/photo_save_fixture.h"
#include "photo/receipt_counters.h"
#include "support/scripted_messages.h"
#include "support/test_transactions.h"

namespace {

// Builds personnel receipts in memory, saves them through savePersonnelReceipt and compares the
// rows left in the database with amounts worked out by hand. A test takes a receipt from
// personnelReceipt, alters its header, payments or gifts, and hands it to save, whose result
// carries the key and number used to find the stored rows. Balances, stock and the last journal
// key must be read before the save, since the checks are differences from them. The last test
// saves nothing and calls the total, remainder and check functions directly.
class PersonnelReceiptSaveTest : public PhotoSaveTest {
 protected:
  // The personnel service's line as the window holds it.
  PhotoReceiptToSave personnelReceipt(double count, double price, double joz = 1) {
    PhotoReceiptToSave r = newReceipt(photowords::photoSale());
    PhotoReceiptLine l = line(kPersonnelServiceCode, count, price, 0, 0, 0, QStringLiteral("مات"),
                              QStringLiteral("3*4"), joz);
    // A joz of 1 means the line is counted in the first unit; any other value, such as 12, puts it
    // in the second unit.
    l.vahed = joz == 1 ? QStringLiteral("عدد") : QStringLiteral("سری");
    r.receipt.lines = {l};
    // The price is that of the unit sold, so joz plays no part here: 2 at 1200 with a joz of 12
    // makes 2400.
    r.receipt.header.ghymatkol = count * price;
    r.receipt.header.tanjam = saveDay();  // the window has none: the save writes the masks
    return r;
  }
  // A refused save fails the test with the last message shown, then gives back an empty result, so
  // the caller's later checks still run and may fail as well.
  SavedPhotoReceipt save(const PhotoReceiptToSave& r) {
    ScriptedMessages msgs;
    const std::optional<SavedPhotoReceipt> saved = savePersonnelReceipt(ctx(), r, QStringLiteral("قبض پرسنلي"));
    EXPECT_TRUE(saved.has_value()) << msgs.last().toStdString();
    return saved.value_or(SavedPhotoReceipt{});
  }
};

TEST_P(PersonnelReceiptSaveTest, JournalRowsInOrderAndNoPersonPosting) {
  // The two counters start far apart so that it shows which one the save moves: the personnel one
  // goes from 99 to 100 and the service one stays at 499.
  db().exec(planted, "UPDATE anums SET ghabznum='99', faknums='499' WHERE akey=1");
  PhotoReceiptToSave r = personnelReceipt(4, 5000);
  r.receipt.header.naghd = 5000;
  r.receipt.header.takhfif = 1000;
  r.receipt.payments = {cheque(10000)};
  r.receipt.gifts = {giftLine(gift, 2, 20000)};
  r.personHasAccount = true;  // a personnel receipt never posts to an account
  const QMap<QString, double> before = books::snapshot(db());
  const double giftStock = stockOf(gift), serviceStock = stockOf(kPersonnelServiceCode);
  // Marks the end of the journal, so that journalSince gives back just the rows this save adds.
  const qint64 journalBefore = lastJournalKey();

  const SavedPhotoReceipt saved = save(r);
  EXPECT_EQ(saved.number, QStringLiteral("100"));
  EXPECT_EQ(counter(ReceiptCounters::personnelCounter()), QStringLiteral("100"));
  EXPECT_EQ(counter(ReceiptCounters::serviceCounter()), QStringLiteral("499"));

  const QString lead = phototext::personnelLead() + QStringLiteral("100");
  // The order counts, as the lists are compared element by element. The amounts add up to zero:
  // -20000 for the receipt, then 5000 cash, 1000 discount, 10000 cheque and the 4000 still owed.
  const QList<SavedJournalRow> expected = {
      {lead, -20000, words::bookReceipt(), words::paid(), QString()},
      {lead + QStringLiteral("- ") + saveCustomer(), 5000, words::bookCash(), words::received(), QString()},
      {lead + QStringLiteral("-تخفیف"), 1000, words::bookExpense(), words::noDirection(), QString()},
      {QStringLiteral("بانک ملت تاریخ 1403/05/01 شماره 7788"), 10000, words::bookCheque(), words::received(), QString()},
      {lead + QLatin1Char('-') + saveCustomer(), 4000, words::bookPersons(), words::noDirection(), QString()},
  };
  EXPECT_EQ(journalSince(journalBefore), expected);

  QSqlQuery h = db().query("SELECT KHF, perother, tanjam, sanjam, c_heck, invIden FROM AFish WHERE FID=?", {saved.fid});
  ASSERT_TRUE(h.next());
  EXPECT_EQ(h.value(0).toString(), photowords::photoSale());
  EXPECT_EQ(h.value(1).toString(), words::receiptPersonnel());
  EXPECT_EQ(h.value(2).toString(), QStringLiteral("____/__/__"));
  EXPECT_EQ(h.value(3).toString(), QStringLiteral("  :  "));
  // The test gave the cheque only as a payment; the header column must still hold its amount.
  EXPECT_EQ(h.value(4).toDouble(), 10000);
  // A new receipt refers to itself here, while a changed one keeps the key of the first save.
  EXPECT_EQ(h.value(5).toLongLong(), saved.fid);
  h.finish();
  QSqlQuery e = db().query("SELECT sharh, mablagh, pardar, kind FROM hazineh WHERE code=?", {saved.fid});
  ASSERT_TRUE(e.next());
  EXPECT_EQ(e.value(0).toString(), phototext::personnelDiscountLead() + QStringLiteral("100"));
  EXPECT_EQ(e.value(1).toDouble(), 1000);
  EXPECT_EQ(e.value(2).toString(), words::paid());
  EXPECT_EQ(e.value(3).toString(), words::expenseDiscount());
  e.finish();
  EXPECT_EQ(count("SELECT count(*) FROM checkk WHERE kfakcode=? AND status=?", {saved.fid, words::chequeNotPassed()}), 1);
  EXPECT_EQ(count("SELECT count(*) FROM AFishDet WHERE FID=? AND KalaID=1", {saved.fid}), 1);
  // Gifts are taken with positive counts; the service moves no stock.
  EXPECT_EQ(value("SELECT tedad FROM AMasraf WHERE FID=?", {saved.fid}), 2);
  EXPECT_EQ(stockOf(gift), giftStock - 2);
  EXPECT_EQ(stockOf(kPersonnelServiceCode), serviceStock);

  QMap<QString, double> after = books::snapshot(db());
  // Only the 5000 in cash reaches the cash box; the cheque of 10000 does not.
  EXPECT_EQ(after.value("cash:1") - before.value("cash:1"), 5000);
  // The 4000 owed appears in the journal's persons row only: no ledger row is written and the
  // balance stays, even with personHasAccount set.
  EXPECT_EQ(count("SELECT count(*) FROM ashkhas WHERE fchcode=?", {saved.fid}), 0);
  EXPECT_EQ(after.value("person:" + saveCustomer()), before.value("person:" + saveCustomer()));
  books::expectBooksBalanced(db());
}

TEST_P(PersonnelReceiptSaveTest, TheSecondUnitStoresThePricePerFirstUnit) {
  PhotoReceiptToSave r = personnelReceipt(2, 1200, 12);
  const SavedPhotoReceipt saved = save(r);
  QSqlQuery a = db().query("SELECT ghymat, ghk FROM ANovAn WHERE kalaid=1 AND nov=? AND andazeh=?",
                           {QStringLiteral("مات"), QStringLiteral("3*4")});
  ASSERT_TRUE(a.next());
  // 1200 for a unit of 12 is stored as 1200 / 12 = 100, while the receipt's own line keeps its joz
  // of 12.
  EXPECT_EQ(a.value(0).toDouble(), 100);
  EXPECT_EQ(a.value(1).toDouble(), 0);
  a.finish();
  EXPECT_EQ(value("SELECT joz FROM AFishDet WHERE FID=?", {saved.fid}), 12);
  // A later receipt updates the same row.
  save(personnelReceipt(1, 130));
  EXPECT_EQ(count("SELECT count(*) FROM ANovAn WHERE kalaid=1"), 1);
  EXPECT_EQ(value("SELECT ghymat FROM ANovAn WHERE kalaid=1"), 130);
}

TEST_P(PersonnelReceiptSaveTest, AChangeKeepsItsNumberAndReplacesEveryPosting) {
  PhotoReceiptToSave r = personnelReceipt(1, 20000);
  r.receipt.header.naghd = 20000;
  const SavedPhotoReceipt first = save(r);
  const QMap<QString, double> saved = books::snapshot(db());
  // The later clock makes the time check below meaningful: the change must keep 09:30:00 and not
  // take 18:00:00.
  clock = QStringLiteral("18:00:00");
  r.changeOf = first.fid;
  r.receipt.header.fnum = first.number;  // the window shows the stored number
  const SavedPhotoReceipt second = save(r);
  EXPECT_NE(second.fid, first.fid);
  EXPECT_EQ(second.number, first.number);
  EXPECT_EQ(second.time, QStringLiteral("09:30:00"));
  EXPECT_EQ(value("SELECT invIden FROM AFish WHERE FID=?", {second.fid}), first.fid);
  EXPECT_EQ(count("SELECT count(*) FROM AFish"), 1);
  // Two saves use up one number, because a change does not move the counter.
  EXPECT_EQ(counter(ReceiptCounters::personnelCounter()), QStringLiteral("1"));
  // Equal snapshots show that the first postings were taken back: otherwise the 20000 in cash
  // would be counted twice.
  EXPECT_EQ(books::snapshot(db()), saved);
}

TEST_P(PersonnelReceiptSaveTest, TotalsAndChecksOfTheWindow) {
  struct TotalsCase {
    std::string name;
    double price, count, percent;
    bool included;
    double total;
    // Empty when there is no percent, but 0 when the price already includes the tax.
    std::optional<double> vat;
  };
  // Tax on top is rounded to hundreds: 9% of 12345 is 1111.05, giving 1100 and a total of 13400. A
  // tie goes to the even hundred: 2% of 12500 is 250, giving 200 and 12700. The other two cases
  // leave 12345 unrounded.
  const TotalsCase totals[] = {
      {"vat_on_top", 12345, 1, 9, false, 13400, 1100},
      {"no_percent", 12345, 1, 0, false, 12345, std::nullopt},
      {"vat_included", 12345, 1, 9, true, 12345, 0},
      {"tie_to_even", 12500, 1, 2, false, 12700, 200},
  };
  for (const TotalsCase& c : totals) {
    SCOPED_TRACE(c.name);
    const PersonnelTotals t = personnelTotals(c.price, c.count, c.percent, c.included);
    EXPECT_EQ(t.total, c.total);
    EXPECT_EQ(t.vat, c.vat);
  }
  // With the prepayment counted as cash, 5,000 of 20,000 leaves 15,000.
  EXPECT_EQ(photoShownRemainder(20000, 5000, 0, 0, 0, 0, true), 15000);
  EXPECT_EQ(photoShownRemainder(20000, 5000, 0, 0, 0, 0, false), 20000);
  // The 5000 is not taken off besides the 6000: 20000 - 6000 - 1000 = 13000.
  EXPECT_EQ(photoShownRemainder(20000, 5000, 6000, 0, 0, 1000, true), 13000);

  PhotoReceipt x = personnelReceipt(1, 1000).receipt;
  x.header.fnum = QStringLiteral("7");
  const QString noType = phototext::typeLabel() + phototext::notEnteredTail() + QStringLiteral("\r\n") +
                         phototext::goOnQuestion();
  {
    ScriptedMessages msgs;
    msgs.expect(noType, MR_NO);
    // Answering no stops the checks and names the field in question.
    EXPECT_EQ(checkPersonnelReceipt(x, QString(), QStringLiteral("3*4"), "1", "1000", 0, "قبض"), PhotoReceiptField::Type);
  }
  {
    ScriptedMessages msgs;
    // Answering yes passes over the missing type, so the checks go on to the count of 0 and ask
    // again.
    msgs.expect(noType, MR_YES);
    msgs.expect(phototext::countNotPositive(), MR_NO);
    EXPECT_EQ(checkPersonnelReceipt(x, QString(), QStringLiteral("3*4"), "0", "1000", 0, "قبض"), PhotoReceiptField::Count);
  }
  {
    ScriptedMessages msgs;
    msgs.expect(phototext::negativeRemainderQuestion(), MR_NO);
    // A remainder of -1 raises the question; the 0 in the last check passes without one.
    EXPECT_EQ(checkPersonnelReceipt(x, "a", "b", "1", "1000", -1, "قبض"), PhotoReceiptField::Remainder);
  }
  ScriptedMessages msgs;
  EXPECT_EQ(checkPersonnelReceipt(x, "a", "b", "1", "1000", 0, "قبض"), PhotoReceiptField::None);
  EXPECT_TRUE(msgs.shown().isEmpty());
}

INSTANTIATE_ENGINES(PersonnelReceiptSaveTest);

}  // namespace
