// Building units and unit invoices on both engines: the planned count, the
// deletes a linked unit refuses, the sale and purchase invoices with their
// units, postings, change and delete, and the one counter they share.

#include <gtest/gtest.h>

#include <atomic>

#include "books/keys.h"
#include "construction/building_units.h"
#include "construction/construction_fixture.h"
#include "construction/construction_texts.h"
#include "construction/deal_reversal.h"
#include "construction/doc_numbers.h"
#include "construction/unit_invoices.h"
#include "foundation/db/db_texts.h"
#include "foundation/text/values.h"
#include "persons/person_texts.h"
#include "persons/statement_delete.h"
#include "support/scripted_messages.h"
#include "support/test_transactions.h"

namespace {

using namespace construction_test;
namespace ct = constructiontext;

const QString kDivision = QStringLiteral("تقسیم زمین");

// Calls the unit and invoice functions directly, without windows. Units are added through the real
// save, so each test first sets a planned count large enough for them.
class UnitInvoiceTest : public ConstructionTest {
 protected:
  // Writes the count directly, so the setup does not depend on the rights and the lower bound that
  // setPlannedUnitCount checks.
  void setPlanned(qint64 n) {
    db().exec(planted, QStringLiteral("UPDATE uprj SET vaheds = ? WHERE ProID = ?"), {n, projectId_});
  }
  // Adds a unit through saveUnit and returns its key. A refusal is recorded as a test failure
  // together with the messages shown, and 0 is returned. The name must not be empty, since that
  // would raise a question no answer is scripted for.
  qint64 addUnit(const QString& name, double size) {
    BuildingUnit u;
    u.pid = projectId_;
    u.vname = name;
    u.vmo = QStringLiteral("ط") + name;
    u.vsize = size;
    ScriptedMessages messages;
    const UnitSaveResult r = saveUnit(ctx(), u, kDivision);
    EXPECT_TRUE(r.vid.has_value()) << messages.shown().join('\n').toStdString();
    return r.vid.value_or(0);
  }
  // An invoice header ready to settle. The entry time tarikhv stays empty, so for a new invoice
  // the one found in the table afterwards comes from the save.
  UnitInvoice invoice(const QString& kind, double fnum = 5) {
    UnitInvoice i;
    i.pid = projectId_;
    i.kind = kind;
    i.esm = person();
    i.fnum = fnum;
    i.tarikh = QStringLiteral("1403/03/01");
    return i;
  }
  // Settles with Yes to the final confirmation. The script ends with this call, so its messages
  // are copied to lastShown_ for the test to print or search.
  DealSaveResult settle(const UnitInvoiceSave& request) {
    ScriptedMessages messages;
    messages.expect(QStringLiteral("آیا نسبت به ثبت نهایی"), MR_YES);
    const DealSaveResult r = settleUnitInvoice(ctx(), request, ct::unitSettlementCaption());
    lastShown_ = messages.shown();
    return r;
  }
  // How a unit hangs on its invoices: fid and price belong to the sale, kid and kprice to the
  // purchase. A link of 0 means there is no such invoice.
  struct UnitLinks {
    qint64 fid, kid;
    double price, kprice;
    QString tozihat;
  };
  // Reads the columns with its own SQL instead of readUnit, so a mistake in that function cannot
  // hide a wrong link.
  UnitLinks links(qint64 vid) {
    QSqlQuery q = db().query(QStringLiteral("SELECT FID, KID, Price, kprice, VTozihat FROM uvaheds WHERE VID = ?"), {vid});
    EXPECT_TRUE(q.next());
    return UnitLinks{q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toDouble(), q.value(3).toDouble(),
                     q.value(4).toString()};
  }
  QStringList lastShown_;
};

TEST_P(UnitInvoiceTest, NewUnitsStayWithinThePlannedCountWhichCannotFallBelowTheUnits) {
  setPlanned(1);
  addUnit(QStringLiteral("واحد ۱"), 100);
  {
    ScriptedMessages messages;
    EXPECT_FALSE(mayAddUnit(db(), projectId_, kDivision));
    EXPECT_EQ(messages.last(), ct::unitsAboveLimit());
    // The save itself counts again.
    BuildingUnit u;
    u.pid = projectId_;
    u.vname = QStringLiteral("واحد ۲");
    u.vsize = 50;
    // The answer of mayAddUnit holds only for the moment it is asked. Counting in the save as well
    // stops a unit that comes after the last free place was taken.
    EXPECT_FALSE(saveUnit(ctx(), u, kDivision).vid.has_value());
    EXPECT_EQ(messages.last(), ct::unitsAboveLimit());
  }
  EXPECT_EQ(currentUnitCount(db(), projectId_), 1);
  {
    ScriptedMessages messages;
    EXPECT_FALSE(setPlannedUnitCount(ctx(), projectId_, 0, kDivision));
    EXPECT_EQ(messages.last(), ct::unitCountBelowCurrent());
    EXPECT_EQ(plannedUnitCount(db(), projectId_), 1);
    // The lower bound is inclusive: with one unit, a count of 1 is accepted although 0 was
    // refused.
    EXPECT_TRUE(setPlannedUnitCount(ctx(), projectId_, 1, kDivision));
    EXPECT_TRUE(setPlannedUnitCount(ctx(), projectId_, 2, kDivision));
    // One unit against a planned count of 2 leaves one place free.
    EXPECT_TRUE(mayAddUnit(db(), projectId_, kDivision));
  }
  addUnit(QStringLiteral("واحد ۲"), 50);
  EXPECT_EQ(currentUnitCount(db(), projectId_), 2);
  QSqlQuery q = db().query(QStringLiteral("SELECT FID, KID, PID, V_Vahed FROM uvaheds WHERE Vname = ?"),
                           {QStringLiteral("واحد ۲")});
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toLongLong(), 0);
  EXPECT_EQ(q.value(1).toLongLong(), 0);
  EXPECT_EQ(q.value(2).toLongLong(), projectId_);
  // addUnit sets no measure, so this one is the default a new BuildingUnit starts with.
  EXPECT_EQ(q.value(3).toString(), QStringLiteral("مترمربع"));

  // The count and a change need the right to change and delete.
  Session::instance().logIn(QStringLiteral("کاربر"), Rights{});
  ScriptedMessages messages;
  // 9 would be a valid count for two units, so the missing right is the one reason left for a
  // refusal.
  EXPECT_FALSE(setPlannedUnitCount(ctx(), projectId_, 9, kDivision));
  EXPECT_EQ(messages.last(), sessiontext::changeDeleteRefused());
  EXPECT_EQ(plannedUnitCount(db(), projectId_), 2);
}

// Two computers change one unit from lists read alike: the first change is
// saved, the second refused as changed by another user and nothing of it
// written, whether they press one after the other or at once; a unit sold or
// deleted since the read is refused alike.
TEST_P(UnitInvoiceTest, TwoChangesOfOneUnitFromOneReadSaveOnlyTheFirst) {
  setPlanned(3);
  const qint64 vid = addUnit(QStringLiteral("101"), 120);
  BuildingUnit one = *readUnit(db(), vid);
  // The second copy comes from the list, the first from a single read. Both must carry what the
  // save needs to notice a change made since.
  BuildingUnit other = listUnits(db(), projectId_).at(0);
  ScriptedMessages messages;
  one.vsize = 130;
  // A unit that already has a key is changed in place, so the same key comes back.
  ASSERT_EQ(saveUnit(ctx(), one, kDivision).vid, vid);
  // This copy still holds the size 120. Saving it whole would rename the unit and also put 130
  // back to 120, which the two checks after the refusal rule out.
  other.vname = QStringLiteral("102");
  EXPECT_FALSE(saveUnit(ctx(), other, kDivision).vid);
  EXPECT_EQ(messages.last(), dbtext::rowChangedOrDeleted());
  BuildingUnit now = *readUnit(db(), vid);
  EXPECT_DOUBLE_EQ(now.vsize, 130);
  EXPECT_EQ(now.vname, QStringLiteral("101"));

  // One race may happen to run in sequence, so it is repeated. Each round reads the unit again and
  // therefore starts from what the last winner wrote.
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    const BuildingUnit read = *readUnit(db(), vid);
    // Gives the two racers different texts, such as "2-0" and "2-1", so that each has a real
    // change to write. It is atomic because both callbacks may take a number at the same time.
    std::atomic<int> n{0};
    // The callback returns no refusal of its own, so the one found in refusals comes from
    // writeUnitChange.
    const RacedChange r = raceOnConnections(fresh().info(), 2, [&](Database& conn, BooksTransaction&) -> std::optional<QString> {
      BuildingUnit typed = read;
      typed.vtozihat = QStringLiteral("%1-%2").arg(round).arg(n++);
      writeUnitChange(conn, typed);
      return std::nullopt;
    });
    EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join('\n').toStdString();
    // One change goes through and the other gets the same message as in the one-after-the-other
    // case; a database error from the collision would show up in errors instead.
    EXPECT_EQ(r.done, 1);
    EXPECT_EQ(r.refusals, QStringList{dbtext::rowChangedOrDeleted()});
  }

  // Sold on another computer since the read, then deleted there.
  BuildingUnit late = *readUnit(db(), vid);
  late.vname = QStringLiteral("103");
  // Only FID changes here, while the waiting edit touches the name. The refusal shows that the
  // check looks beyond the field being edited.
  onAnotherConnection([&](Database& o, BooksTransaction&) { o.exec(planted, QStringLiteral("UPDATE uvaheds SET FID = 9 WHERE VID = ?"), {vid}); });
  EXPECT_FALSE(saveUnit(ctx(), late, kDivision).vid);
  EXPECT_EQ(messages.last(), dbtext::rowChangedOrDeleted());
  // Read again after the planted sale, so that the delete below is the one thing that makes this
  // copy out of date.
  late = *readUnit(db(), vid);
  late.vname = QStringLiteral("103");
  onAnotherConnection([&](Database& o, BooksTransaction&) { o.exec(planted, QStringLiteral("DELETE FROM uvaheds WHERE VID = ?"), {vid}); });
  // With the row gone, the change must neither pass as saved nor add the unit again under a new
  // key.
  EXPECT_FALSE(saveUnit(ctx(), late, kDivision).vid);
  EXPECT_EQ(messages.last(), dbtext::rowChangedOrDeleted());
}

TEST_P(UnitInvoiceTest, EmptyNameIsAskedAndKeptAndAnEmptyMeasureIsRefused) {
  setPlanned(5);
  BuildingUnit u;
  u.pid = projectId_;
  u.vsize = 10;
  {
    ScriptedMessages messages;
    // An empty name is a question, not a refusal. No stops the save and the result names the box
    // to return to.
    messages.expect(ct::unitNameMissing(), MR_NO);
    const UnitSaveResult r = saveUnit(ctx(), u, kDivision);
    EXPECT_FALSE(r.vid);
    EXPECT_EQ(r.focus, UnitEntryField::Name);
  }
  {
    ScriptedMessages messages;
    messages.expect(ct::unitNameMissing(), MR_YES);
    // The name question comes first, so it needs its Yes here too. The empty measure is then
    // refused outright, with no choice offered.
    u.vVahed.clear();
    const UnitSaveResult r = saveUnit(ctx(), u, kDivision);
    EXPECT_FALSE(r.vid);
    EXPECT_EQ(r.focus, UnitEntryField::Measure);
    EXPECT_EQ(messages.last(), ct::unitMeasureMissing());
  }
  ScriptedMessages messages;
  messages.expect(ct::unitNameMissing(), MR_YES);
  u.vVahed = QStringLiteral("مترمربع");
  const UnitSaveResult r = saveUnit(ctx(), u, kDivision);
  ASSERT_TRUE(r.vid);
  // An empty QString compares equal to a null one, so the check holds whether the engine gives
  // back NULL or an empty text.
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT Vname FROM uvaheds WHERE VID = ?"), {*r.vid}).toString(), QString());
}

TEST_P(UnitInvoiceTest, SaleOfTwoUnitsLinksThemPostsKindRAndItsDeleteFreesThem) {
  setPlanned(3);
  const qint64 a = addUnit(QStringLiteral("الف"), 100);
  const qint64 b = addUnit(QStringLiteral("ب"), 120);
  // Never picked: it shows that the sale links the units of its draft and not the whole project.
  const qint64 c = addUnit(QStringLiteral("ج"), 80);
  // Cash is compared with this starting value, so the test does not depend on the books starting
  // at zero.
  const double cashBefore = readCashBalance(db());
  // Marks the end of the journal before the sale; the later checks look only at lines with a
  // higher key.
  const qint64 start = lastJournalKey();

  UnitInvoiceDraft units(true);
  // The last argument is the key of the invoice being changed, 0 for a new one. The result is the
  // refusal text, empty when the unit was taken.
  EXPECT_FALSE(units.pick(*readUnit(db(), a), 10, 0));
  EXPECT_FALSE(units.pick(*readUnit(db(), b), 10, 0));
  // The same unit twice is refused as a unit already sold.
  EXPECT_EQ(units.pick(*readUnit(db(), a), 10, 0), ct::unitAlreadySold());
  units.setDescription(b, QStringLiteral("طبقه دوم"));
  // 100 × 10 + 120 × 10 = 2,200.
  EXPECT_DOUBLE_EQ(units.total(), 2'200);
  DealPayment pay;
  // Paying 200 of the 2,200 in cash leaves 2,000 on the person's account, so both sides of the
  // settlement get postings to check.
  pay.naghd = 200;
  const DealSaveResult saved = settle(UnitInvoiceSave{invoice(words::invoiceSale()), units, pay, projectName(), false});
  ASSERT_EQ(saved.outcome, DealSaveOutcome::Saved) << lastShown_.join('\n').toStdString();
  const qint64 fid = saved.key;

  QSqlQuery h = db().query(QStringLiteral("SELECT kind, esm, ecode, fnum, tarikh, ghymatkoly, naghd, gn, takhfif, mondeh, "
                                          "pid, tarikhv FROM uvhfak WHERE fid = ?"),
                           {fid});
  ASSERT_TRUE(h.next());
  EXPECT_EQ(h.value(0).toString(), words::invoiceSale());
  EXPECT_EQ(h.value(1).toString(), person());
  EXPECT_NE(h.value(2).toLongLong(), -1);
  EXPECT_DOUBLE_EQ(h.value(3).toDouble(), 5);
  EXPECT_EQ(h.value(4).toString(), QStringLiteral("1403/03/01"));
  EXPECT_DOUBLE_EQ(h.value(5).toDouble(), 2'200);
  EXPECT_DOUBLE_EQ(h.value(6).toDouble(), 200);
  EXPECT_DOUBLE_EQ(h.value(9).toDouble(), 2'000);
  EXPECT_EQ(h.value(10).toLongLong(), projectId_);
  // The entry time given by the save, 19 characters long. It is kept because the person's ledger
  // row must carry the same one.
  const QString at = h.value(11).toString();
  EXPECT_EQ(at.size(), 19);
  EXPECT_EQ(links(a).fid, fid);
  EXPECT_DOUBLE_EQ(links(a).price, 10);
  EXPECT_EQ(links(b).fid, fid);
  EXPECT_EQ(links(b).tozihat, QStringLiteral("طبقه دوم"));
  EXPECT_EQ(links(c).fid, 0);
  EXPECT_EQ(links(a).kid, 0);

  const QString s = QStringLiteral("فروش واحد ساختمانی");
  const QString part = s + QStringLiteral("-") + person();
  // The lines are compared in order, and their amounts cancel out: -2,200 for the invoice, 2,000
  // for the person and 200 for cash.
  EXPECT_EQ(journalAfter(start),
            (QList<JournalLine>{{words::opAdd(),
                                 s + QStringLiteral("-1403/03/01-سند 5-پروژه ") + projectName() + QStringLiteral("-") +
                                     person(),
                                 -2'200, words::bookInvoice(), words::paid(), QString()},
                                {words::opAdd(), part, 2'000, words::bookPersons(), words::noDirection(), QString()},
                                {words::opAdd(), part + QStringLiteral("-نقدی"), 200, words::bookCash(),
                                 words::received(), QString()}}));
  // The ledger row points to the invoice through fchcode. Mind the two dates: st holds the invoice
  // date, while tarikh holds the entry time.
  QSqlQuery l = db().query(QStringLiteral("SELECT kind, sharh, mondehf, PID, PK, st, tarikh FROM ashkhas WHERE fchcode = ?"),
                           {fid});
  ASSERT_TRUE(l.next());
  EXPECT_EQ(l.value(0).toString(), QStringLiteral("r"));
  EXPECT_EQ(l.value(1).toString(), s + QStringLiteral("-سند 5-پروژه ") + projectName());
  EXPECT_DOUBLE_EQ(l.value(2).toDouble(), 2'000);
  EXPECT_EQ(l.value(3).toLongLong(), projectId_);
  EXPECT_EQ(l.value(4).toString(), QStringLiteral("p"));
  EXPECT_EQ(l.value(5).toString(), QStringLiteral("1403/03/01"));
  EXPECT_EQ(l.value(6).toString(), at);
  EXPECT_DOUBLE_EQ(personBalance(), 2'000);
  EXPECT_DOUBLE_EQ(readCashBalance(db()) - cashBefore, 200);

  // A sold unit cannot be deleted.
  {
    ScriptedMessages messages;
    // No answer is scripted: the sold unit is refused before any delete question.
    EXPECT_FALSE(deleteUnit(ctx(), a, kDivision));
    EXPECT_EQ(messages.last(), ct::unitSold());
  }
  // The invoice's delete from the hub returns every balance and frees its units.
  {
    ScriptedMessages messages;
    messages.expect(ct::deleteQuestion(), MR_YES);
    // The letter tells the shared delete which sort of deal the key belongs to.
    ASSERT_TRUE(deleteProjectDeal(ctx(), unitInvoiceLetter(), fid, projectName(), QStringLiteral("هاب")))
        << messages.shown().join('\n').toStdString();
  }
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM uvhfak")), 0);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ashkhas WHERE fchcode = ?"), {fid}), 0);
  EXPECT_EQ(links(a).fid, 0);
  EXPECT_EQ(links(b).fid, 0);
  EXPECT_DOUBLE_EQ(personBalance(), 0);
  EXPECT_DOUBLE_EQ(readCashBalance(db()), cashBefore);
  // The sale's own three lines already sum to zero, so whatever the delete posts has to balance by
  // itself. The person and cash checks above show that those two balances came back.
  EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT sum(Bestankar_bdehkar) FROM sandoogh WHERE keylid > ?"), {start}), 0);
  books::expectBooksBalanced(db());
  ScriptedMessages messages;
  messages.expect(ct::deleteQuestion(), MR_YES);
  // The unit refused while it was sold can now be deleted, which shows that its link was really
  // released.
  EXPECT_TRUE(deleteUnit(ctx(), a, kDivision));
}

TEST_P(UnitInvoiceTest, PurchaseUsesKpriceAndKidAndSharesTheCounterWithSales) {
  setPlanned(2);
  const qint64 a = addUnit(QStringLiteral("الف"), 50);
  const qint64 b = addUnit(QStringLiteral("ب"), 60);
  // The counter stores the last number used, so 11 makes 12 the next one.
  db().exec(planted, QStringLiteral("UPDATE unos SET cvahed = 11 WHERE kno = 1"));
  ASSERT_EQ(nextDocNumber(db(), DocCounter::Unit), QStringLiteral("12"));

  UnitInvoiceDraft bought(false);
  // 50 × 3 = 150, the amount paid in cash below.
  EXPECT_FALSE(bought.pick(*readUnit(db(), a), 3, 0));
  DealPayment pay;
  pay.naghd = 150;
  const DealSaveResult p =
      settle(UnitInvoiceSave{invoice(words::invoicePurchase(), 12), bought, pay, projectName(), false});
  ASSERT_EQ(p.outcome, DealSaveOutcome::Saved) << lastShown_.join('\n').toStdString();
  // A purchase fills KID and kprice and leaves FID and Price untouched, which keeps the sale side
  // free for a later invoice.
  EXPECT_EQ(links(a).kid, p.key);
  EXPECT_EQ(links(a).fid, 0);
  EXPECT_DOUBLE_EQ(links(a).kprice, 3);
  EXPECT_DOUBLE_EQ(links(a).price, 0);
  EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT ghymatkoly FROM uvhfak WHERE fid = ?"), {p.key}), 150);
  // Saving number 12 moved the counter on; the sale below takes 13 from the same one.
  EXPECT_EQ(nextDocNumber(db(), DocCounter::Unit), QStringLiteral("13"));

  // A unit bought cannot be deleted here.
  {
    ScriptedMessages messages;
    EXPECT_FALSE(deleteUnit(ctx(), a, kDivision));
    EXPECT_EQ(messages.last(), ct::unitBought());
  }
  // A second purchase of the same unit is refused; its sale carries both prices.
  UnitInvoiceDraft again(false);
  // pick judges by the links in the unit it is handed, so the unit is read again after the
  // purchase.
  EXPECT_EQ(again.pick(*readUnit(db(), a), 4, 0), ct::unitAlreadyBought());
  UnitInvoiceDraft sold(true);
  // Being bought does not block a sale, and the second unit shows that a sale needs no earlier
  // purchase either.
  EXPECT_FALSE(sold.pick(*readUnit(db(), a), 5, 0));
  EXPECT_FALSE(sold.pick(*readUnit(db(), b), 5, 0));
  DealPayment all;
  // 50 × 5 + 60 × 5 = 550, so nothing is left on the person's account.
  all.naghd = 550;
  const DealSaveResult s = settle(UnitInvoiceSave{invoice(words::invoiceSale(), 13), sold, all, projectName(), false});
  ASSERT_EQ(s.outcome, DealSaveOutcome::Saved) << lastShown_.join('\n').toStdString();
  EXPECT_EQ(links(a).fid, s.key);
  // The sale must not overwrite the purchase side: the unit now carries both invoice keys and both
  // prices.
  EXPECT_EQ(links(a).kid, p.key);
  EXPECT_DOUBLE_EQ(links(a).price, 5);
  EXPECT_DOUBLE_EQ(links(a).kprice, 3);
  EXPECT_EQ(nextDocNumber(db(), DocCounter::Unit), QStringLiteral("14"));

  // A unit another invoice sold meanwhile is refused at the save, and nothing is written.
  const qint64 before = lastJournalKey();
  UnitInvoiceDraft late(true);
  BuildingUnit stale = *readUnit(db(), b);
  // The unit is in fact sold. Clearing fid imitates a copy read before that sale, so pick accepts
  // it and the check in the save has to catch it.
  stale.fid = 0;
  EXPECT_FALSE(late.pick(stale, 5, 0));
  const DealSaveResult refused =
      settle(UnitInvoiceSave{invoice(words::invoiceSale(), 14), late, DealPayment{300, 0, 0, {}, {}}, projectName(), false});
  // Failed, not Declined: the confirmation was answered Yes and the save itself refused.
  EXPECT_EQ(refused.outcome, DealSaveOutcome::Failed);
  EXPECT_TRUE(lastShown_.join('\n').contains(ct::unitAlreadySold()));
  EXPECT_EQ(lastJournalKey(), before);
  // Two headers remain, the purchase and the first sale, so the refused save left no header behind
  // either.
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM uvhfak")), 2);
}

TEST_P(UnitInvoiceTest, AChangeKeepsKeyAndEntryTimeAndRelinksTheUnits) {
  setPlanned(3);
  const qint64 a = addUnit(QStringLiteral("الف"), 100);
  const qint64 b = addUnit(QStringLiteral("ب"), 120);
  const qint64 c = addUnit(QStringLiteral("ج"), 10);
  UnitInvoiceDraft units(true);
  units.pick(*readUnit(db(), a), 10, 0);
  units.pick(*readUnit(db(), b), 10, 0);
  const DealSaveResult saved =
      settle(UnitInvoiceSave{invoice(words::invoiceSale()), units, DealPayment{2'200, 0, 0, {}, {}}, projectName(), false});
  ASSERT_EQ(saved.outcome, DealSaveOutcome::Saved);
  const qint64 fid = saved.key;
  // Read back instead of reusing the request, because the change has to carry the key and entry
  // time the save gave.
  const UnitInvoice stored = *readUnitInvoice(db(), fid);

  // Reopened: the units it carries with their prices; "ب" goes, "ج" comes.
  UnitInvoiceDraft draft = UnitInvoiceDraft::ofInvoice(db(), stored);
  ASSERT_EQ(draft.lines().size(), 2);
  EXPECT_DOUBLE_EQ(draft.total(), 2'200);
  draft.remove(b);
  // The invoice's own key is passed because this draft belongs to an invoice that is already
  // stored.
  EXPECT_FALSE(draft.pick(*readUnit(db(), c), 20, fid));
  draft.setPrice(a, 12);
  // 100 × 12 + 10 × 20 = 1,400.
  EXPECT_DOUBLE_EQ(draft.total(), 1'400);
  const DealPaymentEntry payment = storedUnitPayment(db(), stored);
  // The payment is rebuilt from the stored invoice, so it still shows the old 2,200 although the
  // draft now totals 1,400. The change below therefore brings its own payment.
  EXPECT_DOUBLE_EQ(payment.cash(), 2'200);
  const DealSaveResult changed =
      settle(UnitInvoiceSave{stored, draft, DealPayment{1'400, 0, 0, {}, {}}, projectName(), true});
  ASSERT_EQ(changed.outcome, DealSaveOutcome::Saved) << lastShown_.join('\n').toStdString();
  EXPECT_EQ(changed.key, fid);
  EXPECT_EQ(readUnitInvoice(db(), fid)->tarikhv, stored.tarikhv);
  EXPECT_DOUBLE_EQ(readUnitInvoice(db(), fid)->ghymatkoly, 1'400);
  EXPECT_EQ(links(a).fid, fid);
  EXPECT_DOUBLE_EQ(links(a).price, 12);
  // The removed unit is free again, while the one added in its place carries the unchanged key.
  EXPECT_EQ(links(b).fid, 0);
  EXPECT_EQ(links(c).fid, fid);
  // One row means the old ledger posting was replaced. A change that merely added its own would
  // leave two.
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ashkhas WHERE fchcode = ?"), {fid}), 1);
  books::expectBooksBalanced(db());
}

TEST_P(UnitInvoiceTest, APickedDraftThatIsNeverSettledWritesNothing) {
  setPlanned(1);
  const qint64 a = addUnit(QStringLiteral("الف"), 100);
  const qint64 before = lastJournalKey();
  UnitInvoiceDraft units(true);
  EXPECT_FALSE(units.pick(*readUnit(db(), a), 10, 0));
  units.setDescription(a, QStringLiteral("متن تازه"));
  // The confirmation answered No: nothing written.
  ScriptedMessages messages;
  // The settle helper always answers Yes, so this test calls settleUnitInvoice itself with a No.
  messages.expect(QStringLiteral("آیا نسبت به ثبت نهایی"), MR_NO);
  EXPECT_EQ(settleUnitInvoice(ctx(), UnitInvoiceSave{invoice(words::invoiceSale()), units, DealPayment{1'000, 0, 0, {}, {}},
                                                     projectName(), false},
                              ct::unitSettlementCaption())
                .outcome,
            DealSaveOutcome::Declined);
  EXPECT_EQ(links(a).fid, 0);
  EXPECT_DOUBLE_EQ(links(a).price, 0);
  // The description was set in the draft together with the price, and it too reaches the table
  // only with a settlement.
  EXPECT_EQ(links(a).tozihat, QString());
  EXPECT_EQ(lastJournalKey(), before);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM uvhfak")), 0);
}

TEST_P(UnitInvoiceTest, TheStatementDeletesAUnitInvoiceRowThroughTheSameReversal) {
  setPlanned(1);
  const qint64 a = addUnit(QStringLiteral("الف"), 100);
  UnitInvoiceDraft units(true);
  units.pick(*readUnit(db(), a), 10, 0);
  // Nothing is paid, so the whole 100 × 10 = 1,000 goes on the person's account and the zero
  // balance at the end proves a real reversal.
  const DealSaveResult saved = settle(UnitInvoiceSave{invoice(words::invoiceSale()), units, DealPayment{}, projectName(), false});
  ASSERT_EQ(saved.outcome, DealSaveOutcome::Saved);
  // Comes before the delete: deleteStatementRows gets no construction code in its call and relies
  // on what was registered for such rows.
  registerConstructionStatementDeletes();
  // The column list and readStatementRow belong together; a different selection could not be read
  // back as a statement row.
  QSqlQuery q = db().query(QStringLiteral("SELECT ") + ledgerSelectColumns() +
                               QStringLiteral(" FROM ashkhas WHERE fchcode = ?"),
                           {saved.key});
  ASSERT_TRUE(q.next());
  const StatementRow row = readStatementRow(q);
  // Releases the open result before the delete writes to the same tables on this connection.
  q.finish();
  ScriptedMessages messages;
  messages.expect(persontext::deleteQuestion(), MR_YES);
  StatementBook book;
  book.person = person();
  const StatementDeleteResult r = deleteStatementRows(ctx(), book, {row}, QStringLiteral("اشخاص"));
  EXPECT_EQ(r.deleted, 1) << messages.shown().join('\n').toStdString();
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM uvhfak")), 0);
  // Deleting the ledger row alone would leave the unit sold to an invoice the person no longer
  // has, so the header, the link and the balance are checked together.
  EXPECT_EQ(links(a).fid, 0);
  EXPECT_DOUBLE_EQ(personBalance(), 0);
  books::expectBooksBalanced(db());
}

INSTANTIATE_ENGINES(UnitInvoiceTest);

}  // namespace
