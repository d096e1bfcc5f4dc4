// The cheque and transfer dialogs' services on both engines: a new cheque's
// rows, the number questions and memory, the change of a cheque or transfer
// as one reversal and one posting, and their refusals.

#include <gtest/gtest.h>

#include "banking/cheque_entry.h"
#include "banking/cheque_fixture.h"
#include "banking/cheque_texts.h"
#include "books/books_fixture.h"
#include "foundation/db/db_texts.h"
#include "support/scripted_messages.h"
#include "support/test_transactions.h"

namespace {

// Drives the cheque and transfer services and checks what they leave in the cheque table, the
// ledgers, the banks and the journal. Most tests take the highest journal key as a mark, act, then
// read only the later rows, so postings made during setup stay out of the comparison. A received
// amount lowers the person's balance and a paid one raises it, and the journal rows of one posting
// cancel out. Questions the services ask are answered through ScriptedMessages, whose answer has
// to be queued before the call that asks.
class ChequeEntryTest : public ChequeTest {
 protected:
  // On an empty journal max gives NULL, which COALESCE turns into 0, so a mark can be taken before
  // anything was posted.
  qint64 lastJournalKey() { return db().scalar(QStringLiteral("SELECT COALESCE(max(keylid),0) FROM sandoogh")).toLongLong(); }
  // "amal nov karkard amount sharh" of each journal row after `mark`.
  QStringList journalSince(qint64 mark) {
    QStringList rows;
    // Expected lists are compared position by position, so the rows have to come in key order. The
    // strict > leaves out the row that set the mark.
    QSqlQuery q = db().query(
        QStringLiteral("SELECT amal,nov,karkard,Bestankar_bdehkar,sharh FROM sandoogh WHERE keylid>? ORDER BY keylid"),
        {mark});
    // The amount goes through a double so that both engines print it alike: a stored 1000.00 reads
    // "1000" in the expected text.
    while (q.next())
      rows << QStringLiteral("%1 %2 %3 %4 %5")
                  .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString())
                  .arg(q.value(3).toDouble())
                  .arg(q.value(4).toString());
    return rows;
  }
  // The date is two days before kToday on purpose: a ledger row's date then shows whether the
  // entry day or the transfer's own date was written.
  TransferEntry transfer(double amount, const QString& bank = kMellat) {
    TransferEntry e;
    e.person = kAli;
    e.date = QStringLiteral("1403/02/08");
    e.bank = bank;
    e.number = QStringLiteral("5566");
    e.sharh = QStringLiteral("کارت");
    e.amount = amount;
    return e;
  }
};

// The three cases run on one database, a received and a paid cheque of a person and a received one
// of a partner, so each case measures from the balance and journal key it finds at its start.
TEST_P(ChequeEntryTest, NewChequeWritesItsRowsOnEitherBook) {
  struct Case {
    bool paid;
    QString person;
    QString master;
    QString ledger;
    QString book;
  };
  for (const Case& c : {Case{false, kAli, QStringLiteral("mashkhas"), words::ledgerPersons(), words::bookPersons()},
                        Case{true, kAli, QStringLiteral("mashkhas"), words::ledgerPersons(), words::bookPersons()},
                        Case{false, kPartner, QStringLiteral("mashkhas2"), words::ledgerCapital(), words::bookCapital()}}) {
    SCOPED_TRACE(c.paid ? "paid" : "received");
    // Ali's first case leaves him 1000 lower, so the paid case can only be checked as a difference
    // from this value.
    const double before = balance(c.person, c.master);
    const qint64 mark = lastJournalKey();
    const std::optional<qint64> code = saveNewCheque(ctx(), entry(c.paid, 1000, c.person));
    ASSERT_TRUE(code.has_value());
    const ChequeRecord r = cheque(*code);
    EXPECT_EQ(r.status, words::chequeNotPassed());
    EXPECT_EQ(r.kind, c.paid ? words::paid() : words::received());
    EXPECT_EQ(r.fakcode, 0);
    EXPECT_EQ(r.bankhesab, QString());
    EXPECT_EQ(r.ashkhasTable, c.ledger);
    EXPECT_EQ(r.fAshkhasTable, c.book);
    // Only the day is compared; the time of day after the hyphen is left open.
    EXPECT_TRUE(r.tarikhvoorod.startsWith(kToday + QLatin1Char('-')));

    // The sign is that of the ledger side: 1000 received gives a row of -1000 and lowers the
    // balance by 1000, while 1000 paid gives +1000. The cheque book's journal row takes the
    // opposite sign.
    const double sign = c.paid ? 1 : -1;
    const QString word = c.paid ? QStringLiteral("پرداخت") : QStringLiteral("دریافت");
    // Bank and due date run together.
    const QString sharh = word + QStringLiteral(" چك ملت1403/02/10-1001");
    // A table name cannot be a bound value, so the case's ledger is joined into the text and only
    // the cheque code is bound.
    QSqlQuery l = db().query(QStringLiteral("SELECT kind,mondehf,sharh,tarikh,PID,PK FROM ") + c.ledger +
                                 QStringLiteral(" WHERE fchcode=?"),
                             {*code});
    ASSERT_TRUE(l.next());
    EXPECT_EQ(l.value(0).toString(), QStringLiteral("c"));
    EXPECT_EQ(l.value(1).toDouble(), sign * 1000);
    EXPECT_EQ(l.value(2).toString(), sharh);
    // The ledger row carries the same date-time as the cheque row, not a second reading of the
    // clock.
    EXPECT_EQ(l.value(3).toString(), r.tarikhvoorod);
    EXPECT_EQ(balance(c.person, c.master), before + sign * 1000);
    // One cheque makes two journal rows, the cheque book first and the person's or partner's book
    // second. For 1000 received they are +1000 and -1000, which sum to 0. The second repeats the
    // description with a hyphen and the name added, and has no direction word.
    EXPECT_EQ(journalSince(mark),
              (QStringList{QStringLiteral("%1 %2 %3 %4 %5")
                               .arg(words::opAdd(), words::bookCheque(), r.kind)
                               .arg(-sign * 1000)
                               .arg(sharh),
                           QStringLiteral("%1 %2 %3 %4 %5")
                               .arg(words::opAdd(), c.book, words::noDirection())
                               .arg(sign * 1000)
                               .arg(sharh + QLatin1Char('-') + c.person)}));
  }
  books::expectBooksBalanced(db());
}

// Covers the number from proposal to memory: what follows a number, which numbers raise a
// question, and where the last one used is kept.
TEST_P(ChequeEntryTest, NumberQuestionsAndMemory) {
  ScriptedMessages messages;
  // Only a number made of digits is counted up. One with a letter, or an empty one, comes back
  // unchanged.
  EXPECT_EQ(nextChequeNumber(QStringLiteral("1200")), QStringLiteral("1201"));
  EXPECT_EQ(nextChequeNumber(QStringLiteral("A-12")), QStringLiteral("A-12"));
  EXPECT_EQ(nextChequeNumber(QString()), QString());

  // Three stored numbers for the checks below: an ordinary cheque, a transfer and a number with a
  // letter. Only the first may count as a duplicate.
  addRow(words::received(), words::chequeNotPassed(), 1, QStringLiteral("555"));
  addRow(words::paid(), words::chequeTransfer(), 1, QStringLiteral("777"));
  addRow(words::received(), words::chequeNotPassed(), 1, QStringLiteral("A-9"));
  // Every other field is filled in validly, so the result depends on the number and the edited
  // flag alone.
  auto check = [&](const QString& number, bool edited) {
    ChequeForm f{kToday + QStringLiteral("-10:00:00"), kToday, kMellat, number, QString(), QString(),
                 QStringLiteral("1,000")};
    return checkChequeForm(db(), f, edited, QStringLiteral("فرم چك"));
  };
  // A number used before asks, only when it was edited; No goes back to it.
  messages.expect(chqtext::duplicateNumberQuestion(), MR_NO);
  EXPECT_EQ(check(QStringLiteral("555"), true), ChequeFormField::Number);
  // The same stored number passes without a question when the user has not touched it, so no
  // answer is queued here.
  EXPECT_EQ(check(QStringLiteral("555"), false), ChequeFormField::None);
  messages.expect(chqtext::duplicateNumberQuestion(), MR_YES);
  EXPECT_EQ(check(QStringLiteral("555"), true), ChequeFormField::None);
  // A transfer's number is no duplicate, nor is one with a letter checked.
  EXPECT_EQ(check(QStringLiteral("777"), true), ChequeFormField::None);
  EXPECT_EQ(check(QStringLiteral("A-9"), true), ChequeFormField::None);
  // Zero is asked about even when the number was not edited, unlike a duplicate. No sends the user
  // back to the number field.
  messages.expect(chqtext::zeroNumberQuestion(), MR_NO);
  EXPECT_EQ(check(QStringLiteral("0"), false), ChequeFormField::Number);
  // An empty number is a question, not a refusal: Yes lets the form through without one.
  messages.expect(chqtext::noNumberQuestion(), MR_YES);
  EXPECT_EQ(check(QString(), true), ChequeFormField::None);
  // A bank name of blanks alone counts as no bank, and the form is refused with a plain message.
  ChequeForm noBank{kToday, kToday, QStringLiteral("  "), QStringLiteral("1"), {}, {}, QStringLiteral("5")};
  EXPECT_EQ(checkChequeForm(db(), noBank, false, QStringLiteral("c")), ChequeFormField::Bank);
  EXPECT_EQ(messages.last(), chqtext::noBankName());

  // Own banks keep the number; the person's other banks keep number and account.
  rememberChequeNumber(db(), kChequePay, kAli, kMellat, QStringLiteral("3001"), QString(), false);
  EXPECT_EQ(ownBankByName(db(), kMellat)->lastNumber, QStringLiteral("3001"));
  EXPECT_EQ(nextChequeNumber(ownBankByName(db(), kMellat)->lastNumber), QStringLiteral("3002"));
  rememberChequeNumber(db(), kChequeReceive, kAli, QStringLiteral("بانک نمونه"), QStringLiteral("40"), QStringLiteral("9-9"), false);
  // The second call for the same person and bank replaces the first, so 41 and 9-8 are what is
  // read back, not 40 and 9-9.
  rememberChequeNumber(db(), kChequeReceive, kAli, QStringLiteral("بانک نمونه"), QStringLiteral("41"), QStringLiteral("9-8"), false);
  const std::optional<OtherBank> other = otherBank(db(), kAli, QStringLiteral("بانک نمونه"));
  ASSERT_TRUE(other.has_value());
  EXPECT_EQ(other->lastNumber, QStringLiteral("41"));
  EXPECT_EQ(other->account, QStringLiteral("9-8"));
  EXPECT_TRUE(otherBankNames(db(), kAli).contains(QStringLiteral("بانک نمونه")));
  // Remembered banks belong to one person: Reza does not see Ali's, but is still offered the
  // default names.
  EXPECT_FALSE(otherBankNames(db(), kReza).contains(QStringLiteral("بانک نمونه")));
  EXPECT_TRUE(otherBankNames(db(), kReza).contains(words::defaultBankNames().first()));
  // A statement of the capital book keeps nothing for a received cheque.
  rememberChequeNumber(db(), kChequeReceive, kPartner, QStringLiteral("سپه"), QStringLiteral("1"), QString(), true);
  EXPECT_FALSE(otherBank(db(), kPartner, QStringLiteral("سپه")).has_value());
}

// A change replaces the cheque: the old row goes, a new one is written under another code, and the
// ledger and journal follow.
TEST_P(ChequeEntryTest, ChangeReversesAndRepostsInOneTransaction) {
  ScriptedMessages messages;
  const qint64 old = postCheque(false, 1000);
  const ChequeRecord opened = cheque(old);
  // Taken after the first posting, so the journal comparison below holds the change's rows alone.
  const qint64 mark = lastJournalKey();
  ChequeEntry changed = entry(false, 1500, kAli, kMelli);
  changed.number = QStringLiteral("2002");
  const std::optional<qint64> code = changeCheque(ctx(), opened, changed);
  ASSERT_TRUE(code.has_value());
  // The code does not survive a change, so a caller has to go on with the returned one.
  EXPECT_NE(*code, old);
  EXPECT_FALSE(readCheque(db(), QStringLiteral("checkk"), old).has_value());
  const ChequeRecord now = cheque(*code);
  EXPECT_EQ(now.tarikhvoorod, opened.tarikhvoorod) << "the entry date-time stays";
  EXPECT_EQ(now.bank, kMelli);
  EXPECT_EQ(now.mablaghch, 1500);
  // -1000 is taken back to 0 and then 1500 is posted, giving -1500. Without the reversal it would
  // be -2500.
  EXPECT_EQ(balance(kAli), -1500);
  // The old ledger row is removed rather than offset by a second one, so one row remains and it
  // carries the new code.
  EXPECT_EQ(count(QStringLiteral("ashkhas"), QStringLiteral("kind='c'")), 1);
  EXPECT_EQ(count(QStringLiteral("ashkhas"), QStringLiteral("fchcode=?"), {*code}), 1);
  const QString ch = words::opChange();
  const QString reversed = QStringLiteral("چك دریافتی ملت-1403/02/10-1000-") + kAli;
  const QString posted = QStringLiteral("دریافت چك ملی1403/02/10-2002");
  // Four rows, all marked as a change: the reversal gives the person +1000 and the cheque book
  // -1000, then the posting gives the cheque book +1500 and the person -1500. The reversal's text
  // names bank, date, amount and person, while the posting's ends in the cheque number.
  EXPECT_EQ(journalSince(mark),
            (QStringList{QStringLiteral("%1 اشخاص ـــ 1000 %2").arg(ch, reversed),
                         QStringLiteral("%1 چك دریافتی -1000 %2").arg(ch, reversed),
                         QStringLiteral("%1 چك دریافتی 1500 %2").arg(ch, posted),
                         QStringLiteral("%1 اشخاص ـــ -1500 %2-%3").arg(ch, posted, kAli)}));
  books::expectBooksBalanced(db());
}

// One cheque is set up for each of three refusals: no longer open, not on a person's account, and
// no right to change.
TEST_P(ChequeEntryTest, ChangeIsRefusedUnlessOpenOnTheAccountAndAllowed) {
  ScriptedMessages messages;
  const qint64 deposited = postCheque(false, 100);
  {
    // The deposit is committed and its scope closed before the next postings begin. The cheque is
    // then no longer in the not passed status.
    TestTransaction tx(db());
    depositCheque(db(), cheque(deposited), kMellat);
    tx.commit();
  }
  // Only the cheque row is written here, with no ledger row behind it, which is what the second
  // refusal looks for.
  const qint64 invoices = addRow(words::received(), words::chequeNotPassed(), 200);
  const qint64 open = postCheque(false, 300);
  // Taken once all three cheques stand, so any trace left by a refused change shows up in the
  // comparison at the end.
  const auto before = books::snapshot(db());

  EXPECT_FALSE(changeCheque(ctx(), cheque(deposited), entry(false, 5)).has_value());
  EXPECT_EQ(messages.last(), chqtext::changeChequeNotOpen());
  EXPECT_FALSE(changeCheque(ctx(), cheque(invoices), entry(false, 5)).has_value());
  EXPECT_EQ(messages.last(), chqtext::changeChequeNotOnPerson());
  // The login without rights comes last because it stays in force for the calls after it, and the
  // two refusals above have to be reached on the cheque's own state.
  Session::instance().logIn(QStringLiteral("کاربر"), noRights());
  EXPECT_FALSE(changeCheque(ctx(), cheque(open), entry(false, 5)).has_value());
  EXPECT_TRUE(messages.last().contains(QStringLiteral("امكان حذف یا تغییر دادن اطلاعات")));
  EXPECT_EQ(books::snapshot(db()), before);
}

// A posting that fails after the reversal must leave the books as before, and the same opened
// record must still serve for a second attempt.
TEST_P(ChequeEntryTest, RetriedChangeAfterAFailureReversesTheRightAmounts) {
  ScriptedMessages messages;
  const qint64 old = postCheque(false, 1000);
  const ChequeRecord opened = cheque(old);
  ChequeEntry bad = entry(false, 1500);
  bad.person = QStringLiteral("بی نام");  // no such person: the posting fails
  EXPECT_FALSE(changeCheque(ctx(), opened, bad).has_value());
  // The missing person is told as changed or deleted by another user, alone.
  EXPECT_EQ(messages.last(), dbtext::rowChangedByOthers());
  EXPECT_EQ(cheque(old).mablaghch, 1000) << "rolled back";
  EXPECT_EQ(balance(kAli), -1000);
  // OK again with the same opened cheque.
  ASSERT_TRUE(changeCheque(ctx(), opened, entry(false, 1500)).has_value());
  // The retry takes back 1000 and posts 1500. Had the failed attempt left its reversal behind, the
  // balance would end 1000 too high.
  EXPECT_EQ(balance(kAli), -1500);
  books::expectBooksBalanced(db());
}

TEST_P(ChequeEntryTest, TransferChangeMovesBankAndPerson) {
  ScriptedMessages messages;
  // The last argument chooses the construction edition; false is the ordinary one. It decides
  // which date the ledger row gets.
  const std::optional<qint64> first = saveNewTransfer(ctx(), transfer(1000), false);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(bank(kMellat), 1000);
  EXPECT_EQ(balance(kAli), -1000);
  const ChequeRecord stored = cheque(*first);
  EXPECT_EQ(stored.status, words::chequeTransfer());
  // A transfer's ledger row has kind 'h', where a cheque's has 'c'.
  EXPECT_EQ(value(QStringLiteral("SELECT mondehf FROM ashkhas WHERE fchcode=? AND kind='h'"), {*first}), -1000);
  // In the ordinary edition the row is dated with the entry day, not with the transfer's own
  // 1403/02/08.
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT st FROM ashkhas WHERE fchcode=?"), {*first}).toString(), kToday);

  const qint64 mark = db().scalar(QStringLiteral("SELECT max(keylid) FROM sandoogh")).toLongLong();
  const std::optional<qint64> second = changeTransfer(ctx(), stored, transfer(1500), false);
  ASSERT_TRUE(second.has_value());
  EXPECT_NE(*second, *first);
  EXPECT_EQ(cheque(*second).tarikhvoorod, stored.tarikhvoorod);
  // The bank goes 1000 - 1000 + 1500 = 1500, so the old amount has left it before the new one
  // comes in.
  EXPECT_EQ(bank(kMellat), 1500);
  EXPECT_EQ(balance(kAli), -1500);
  // The bank gives back 1000 and the person gets it back, then 1500 is posted.
  QSqlQuery q = db().query(QStringLiteral("SELECT nov,Bestankar_bdehkar,amal FROM sandoogh WHERE keylid>? ORDER BY keylid"),
                           {mark});
  QStringList rows;
  while (q.next()) rows << q.value(0).toString() + QLatin1Char(' ') + QString::number(q.value(1).toDouble()) +
                               QLatin1Char(' ') + q.value(2).toString();
  // Bank before person in both halves, whereas the reversal of a cheque starts with the person.
  EXPECT_EQ(rows, (QStringList{QStringLiteral("بانك -1000 تغییر"), QStringLiteral("اشخاص 1000 تغییر"),
                               QStringLiteral("بانك 1500 تغییر"), QStringLiteral("اشخاص -1500 تغییر")}));

  // A change of bank moves the amount across.
  const std::optional<qint64> third = changeTransfer(ctx(), cheque(*second), transfer(1500, kMelli), true);
  ASSERT_TRUE(third.has_value());
  // The reversal acts on the bank stored with the transfer and the posting on the newly chosen
  // one: Mellat 1500 - 1500 = 0, Melli 0 + 1500.
  EXPECT_EQ(bank(kMellat), 0);
  EXPECT_EQ(bank(kMelli), 1500);
  // In the construction edition the ledger row's date is the transfer's.
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT st FROM ashkhas WHERE fchcode=?"), {*third}).toString(),
            QStringLiteral("1403/02/08"));
  books::expectBooksBalanced(db());

  // A settlement's transfer has no ledger row of its own.
  const qint64 settled = addRow(words::received(), words::chequeTransfer(), 50);
  EXPECT_FALSE(changeTransfer(ctx(), cheque(settled), transfer(60), false).has_value());
  EXPECT_EQ(messages.last(), chqtext::changeTransferNotOnPerson());
  // A bank that is not there rolls the whole posting back.
  const auto before = books::snapshot(db());
  EXPECT_FALSE(saveNewTransfer(ctx(), transfer(10, QStringLiteral("بانک بسته")), false).has_value());
  EXPECT_EQ(books::snapshot(db()), before);
}

// While picking, the empty date mask and a zero amount pass and only the bank is asked for. In a
// full check the zero amount raises its own question, and No leads back to the amount.
TEST_P(ChequeEntryTest, TransferFormChecksOnlyTheBankWhenPicking) {
  ScriptedMessages messages;
  QString emptyDate = words::dateMask();
  EXPECT_EQ(checkTransferForm(db(), kToday, kMellat, emptyDate, QStringLiteral("0"), true), TransferFormField::None);
  messages.expect(chqtext::noTransferBank(), MR_RETRY);
  EXPECT_EQ(checkTransferForm(db(), kToday, QString(), emptyDate, QStringLiteral("0"), true), TransferFormField::Bank);
  QString date = kToday;
  messages.expect(QStringLiteral("مساوی با صفر"), MR_NO);
  EXPECT_EQ(checkTransferForm(db(), kToday, kMellat, date, QStringLiteral("0"), false), TransferFormField::Amount);
}

// The TEST_P bodies above run only through this line, once for each engine.
INSTANTIATE_ENGINES(ChequeEntryTest);

}  // namespace
