// The later settlement of a receipt's remainder from the receipts list, and
// the pictures stored from there: receipts saved as their windows save them,
// read as the list reads them, settled in cash or by card with a discount;
// every row the settlement writes checked whole, and a delete of the receipt
// afterwards brings every balance and book back to where they were before
// it. Refusals write nothing.

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QSqlRecord>

#include "books/cash_box.h"
#include "books/fiscal_year.h"
#include "books/session_texts.h"
#include "fiscal/new_year.h"
#include "persons/person_texts.h"
#include "persons/statement.h"
#include "persons/statement_delete.h"
#include "persons/statement_filter.h"
#include "photo/later_settlement.h"
#include "photo/receipt_delete.h"
#include "photo/receipt_list.h"
#include "photo/receipt_list_texts.h"
#include "photo_save_fixture.h"
#include "reports/profit_calc.h"
#include "support/scripted_messages.h"
#include "support/test_db.h"
#include "support/test_transactions.h"

namespace {

struct LaterSettlementCase {
  std::string name;
  PhotoKind kind;
  PhotoFamily family;
  QuickPayKind pay;
  double discountBefore;  // the receipt's own discount at its save
  bool account;  // the person has an account
};

class LaterSettlementTest : public PhotoSaveTest {
 protected:
  // A receipt with a remainder of 100: one service line of 300 (320 with a
  // discount of 20 at the save), 200 in cash.
  qint64 saveWithRemainder(PhotoKind kind, PhotoFamily family, double discount, bool account) {
    PhotoReceiptToSave r = newReceipt(photoKindSigns(kind).word);
    r.receipt.lines << line(family == PhotoFamily::Personnel ? 1 : service, 1, 300 + discount, 0);
    total(r);
    r.receipt.header.naghd = 200;
    r.receipt.header.takhfif = discount;
    r.personHasAccount = account;
    const std::optional<SavedPhotoReceipt> saved = savePhotoReceipt(ctx(), family, r, QStringLiteral("قبض"));
    EXPECT_TRUE(saved);
    return saved ? saved->fid : 0;
  }
  // The receipt as the list reads it.
  PhotoReceiptHeader listed(qint64 fid) {
    ReceiptListModel model;
    fillReceiptList(db(), model, ReceiptSearchChoices{});
    const int row = model.rowOfFid(fid);
    EXPECT_GE(row, 0);
    return model.row(row);
  }
  QuickPayChoice choice(QuickPayKind kind, double discount, const QString& bank = saveMellat()) {
    QuickPayChoice c;
    c.kind = kind;
    c.discount = discount;
    if (kind == QuickPayKind::CardTransfer) {
      c.bankCode = bankCode(bank);
      c.bankName = bank;
      c.accountNumber = QStringLiteral("1-1");
      c.date = QStringLiteral("1403/02/11");
      c.number = QStringLiteral("55");
      c.sharh = QStringLiteral("قبض شماره 7");
    }
    return c;
  }
  // Everything a receipt and its settlement may move.
  QMap<QString, double> state() {
    QMap<QString, double> m = books::snapshot(db());
    for (const char* t : {"AFish", "AFishDet", "hazineh", "ashkhas", "checkk"})
      m.insert(QStringLiteral("rows:") + QLatin1String(t),
               db().scalar(QStringLiteral("SELECT count(*) FROM ") + QLatin1String(t)).toDouble());
    return m;
  }
  static QString caption() { return QStringLiteral("ليست قبض ها"); }
};

TEST_P(LaterSettlementTest, SettlesTheWholeRemainderAndTheDeleteUndoesIt) {
  const LaterSettlementCase cases[] = {
      {"sale_in_cash_with_discount", PhotoKind::Sale, PhotoFamily::Service, QuickPayKind::Cash, 0, true},
      {"sale_by_card", PhotoKind::Sale, PhotoFamily::Service, QuickPayKind::CardTransfer, 0, true},
      {"sale_with_a_discount_row", PhotoKind::Sale, PhotoFamily::Service, QuickPayKind::Cash, 20, false},
      {"purchase_by_card", PhotoKind::Purchase, PhotoFamily::Service, QuickPayKind::CardTransfer, 0, true},
      {"purchase_return_in_cash", PhotoKind::PurchaseReturn, PhotoFamily::Service, QuickPayKind::Cash, 0, false},
      {"personnel_in_cash", PhotoKind::Sale, PhotoFamily::Personnel, QuickPayKind::Cash, 0, false},
  };
  for (const LaterSettlementCase& c : cases) {
    SCOPED_TRACE(c.name);
    const PhotoKindSigns& s = photoKindSigns(c.kind);
    const double m = s.moneySign;
    const bool byCard = c.pay == QuickPayKind::CardTransfer;
    const QString bank = c.kind == PhotoKind::Sale ? saveMellat() : saveTejarat();
    const QMap<QString, double> before = state();
    const qint64 fid = saveWithRemainder(c.kind, c.family, c.discountBefore, c.account);
    const PhotoReceiptHeader read = listed(fid);
    ASSERT_EQ(read.remainder(), 100);
    const QString n = read.fnum;
    const double cash = readCashBalance(db());
    const double bankBefore = value(QStringLiteral("SELECT moojodi FROM bank WHERE Esmbank=?"), {bank});
    const double personBefore = value(QStringLiteral("SELECT mondeh FROM mashkhas WHERE esm=?"), {saveCustomer()});
    const qint64 journal = lastJournalKey();
    const int cheques = count(QStringLiteral("SELECT count(*) FROM checkk"));

    ScriptedMessages messages;
    ASSERT_EQ(settleRemainderLater(ctx(), read, choice(c.pay, 10, bank), caption()), LaterSettlement::Settled);
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.last().toStdString();

    // The receipt: 90 more in cash or by card, 10 more discount, nothing left.
    const PhotoReceiptHeader after = *readPhotoReceiptHeader(db(), fid);
    EXPECT_EQ(after.naghd, byCard ? 200 : 290);
    EXPECT_EQ(after.cheque, byCard ? 90 : 0);
    EXPECT_EQ(after.takhfif, c.discountBefore + 10);
    EXPECT_EQ(after.remainder(), 0);

    // The day book: the money, the discount, and the person side of the
    // whole remainder.
    const QString lead = QStringLiteral("تسویه قبض ") + n;
    QList<SavedJournalRow> expected;
    if (byCard)
      expected << SavedJournalRow{QStringLiteral("حواله ") + bank + QStringLiteral(" تاریخ 1403/02/11 شماره 55"),
                                  m * 90, words::bookBank(), s.direction, bank};
    else
      expected << SavedJournalRow{lead, m * 90, words::bookCash(), s.direction, QString()};
    expected << SavedJournalRow{lead + QStringLiteral("-تخفیف"), m * 10, words::bookExpense(), words::noDirection(),
                                QString()}
             << SavedJournalRow{lead + QStringLiteral("-") + saveCustomer(), -m * 100, words::bookPersons(),
                                words::noDirection(), QString()};
    EXPECT_EQ(journalSince(journal), expected);
    EXPECT_EQ(readCashBalance(db()), cash + (byCard ? 0 : m * 90));
    EXPECT_EQ(value(QStringLiteral("SELECT moojodi FROM bank WHERE Esmbank=?"), {bank}), bankBefore + (byCard ? m * 90 : 0));

    // The card's transfer row of the register.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM checkk")), cheques + (byCard ? 1 : 0));
    if (byCard) {
      const QString paidFrom = m < 0 ? QString::number(bankCode(bank)) : QString();
      QSqlQuery ch = db().query(QStringLiteral("SELECT esmcode,kind,status,mablaghch,shoomarehch,bank,tarikh,sharh,"
                                               "shhesab,ashkhas_table,f_ashkhas_table,fakcode,faknum,bankhesab "
                                               "FROM checkk WHERE kfakcode=?"),
                                {fid});
      ASSERT_TRUE(ch.next());
      EXPECT_EQ(ch.value(0).toString(), words::personStudio());
      EXPECT_EQ(ch.value(1).toString(), s.direction);
      EXPECT_EQ(ch.value(2).toString(), words::chequeTransfer());
      EXPECT_EQ(ch.value(3).toDouble(), 90);
      EXPECT_EQ(ch.value(4).toString(), QStringLiteral("55"));
      EXPECT_EQ(ch.value(5).toString(), bank);
      EXPECT_EQ(ch.value(6).toString(), QStringLiteral("1403/02/11"));
      EXPECT_EQ(ch.value(7).toString(), QStringLiteral("قبض شماره 7"));
      EXPECT_EQ(ch.value(8).toString(), QStringLiteral("1-1"));
      EXPECT_EQ(ch.value(9).toString(), words::ledgerPersons());
      EXPECT_EQ(ch.value(10).toString(), words::bookPersons());
      EXPECT_EQ(ch.value(11).toDouble(), 0);
      EXPECT_EQ(ch.value(12).toDouble(), 0);
      // A paid transfer records the bank it left.
      EXPECT_EQ(ch.value(13).toString(), paidFrom);
      EXPECT_FALSE(ch.next());
    }

    // The discount: one expense row of the receipt.
    QSqlQuery e = db().query(QStringLiteral("SELECT kind,mablagh,pardar,sharh FROM hazineh WHERE code=?"), {fid});
    ASSERT_TRUE(e.next());
    EXPECT_EQ(e.value(0).toString(), words::expenseDiscount());
    EXPECT_EQ(e.value(1).toDouble(), c.discountBefore + 10);
    EXPECT_EQ(e.value(2).toString(), s.opposite);
    if (c.discountBefore == 0) {
      EXPECT_EQ(e.value(3).toString(), (c.family == PhotoFamily::Personnel ? QStringLiteral("تخفیف خدمات پرسنلی-قبض ")
                                                                           : QStringLiteral("صدور فاکتور عکاسی ")) +
                                           n);
    }
    EXPECT_FALSE(e.next());
    e.finish();

    // The account holder's ledger row and balance are settled.
    const bool ledger = c.account && c.family == PhotoFamily::Service;
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ashkhas WHERE kind='w' AND fchcode=?"), {fid}), ledger ? 1 : 0);
    EXPECT_EQ(value(QStringLiteral("SELECT COALESCE(sum(mondehf),0) FROM ashkhas WHERE kind='w' AND fchcode=?"), {fid}), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT mondeh FROM mashkhas WHERE esm=?"), {saveCustomer()}),
              personBefore - (ledger ? m * 100 : 0));
    books::expectBooksBalanced(db());

    // Deleting the receipt brings everything back.
    deletePhotoReceipt(ctx(), fid, true, false);
    EXPECT_EQ(state(), before);
  }
}

TEST_P(LaterSettlementTest, RefusalsWriteNothing) {
  ScriptedMessages messages;
  // Nothing left to pay.
  PhotoReceiptToSave paid = newReceipt(photowords::photoSale());
  paid.receipt.lines << line(service, 1, 300, 0);
  total(paid);
  paid.receipt.header.naghd = 300;
  const qint64 paidFid = savePhotoReceipt(ctx(), PhotoFamily::Service, paid, caption())->fid;
  QMap<QString, double> now = state();
  EXPECT_EQ(settleRemainderLater(ctx(), listed(paidFid), choice(QuickPayKind::Cash, 0), caption()),
            LaterSettlement::NothingLeft);
  EXPECT_EQ(messages.last(), receiptlisttext::nothingLeft());
  EXPECT_EQ(state(), now);

  // Without the right to change and delete.
  const qint64 fid = saveWithRemainder(PhotoKind::Sale, PhotoFamily::Service, 0, true);
  const PhotoReceiptHeader read = listed(fid);
  now = state();
  logInClerk(false);
  EXPECT_EQ(settleRemainderLater(ctx(), read, choice(QuickPayKind::Cash, 10), caption()), LaterSettlement::Refused);
  EXPECT_EQ(messages.last(), sessiontext::changeDeleteRefused());
  EXPECT_FALSE(storeReceiptPictures(ctx(), read, QStringLiteral("/tmp/a.jpg"), QStringLiteral("/tmp"), caption()));
  EXPECT_EQ(messages.last(), sessiontext::changeDeleteRefused());
  EXPECT_EQ(state(), now);
  logInAdministrator();

  // Changed by another user since the list read it: in cash, or deleted.
  onAnotherConnection([&](Database& other, BooksTransaction&) {
    other.exec(planted, QStringLiteral("UPDATE AFish SET naghd = naghd + 50 WHERE FID = ?"), {fid});
  });
  now = state();
  messages.clear();
  EXPECT_EQ(settleRemainderLater(ctx(), read, choice(QuickPayKind::CardTransfer, 0), caption()),
            LaterSettlement::Refused);
  EXPECT_EQ(messages.last(), receiptlisttext::changedByOthers());
  EXPECT_FALSE(storeReceiptPictures(ctx(), read, QStringLiteral("/tmp/a.jpg"), QStringLiteral("/tmp"), caption()));
  EXPECT_EQ(messages.last(), receiptlisttext::changedByOthers());
  EXPECT_EQ(state(), now);
  const PhotoReceiptHeader reread = listed(fid);
  onAnotherConnection([&](Database& other, BooksTransaction&) {
    other.exec(planted, QStringLiteral("DELETE FROM AFish WHERE FID = ?"), {fid});
  });
  messages.clear();
  EXPECT_EQ(settleRemainderLater(ctx(), reread, choice(QuickPayKind::Cash, 0), caption()), LaterSettlement::Refused);
  EXPECT_EQ(messages.last(), receiptlisttext::changedByOthers());
}

// A discount above what is owed would pay money out of the cash box or the
// bank, one below zero would take more than is owed: both are refused with
// the system's message, before anything is written (also when the writes
// are called on their own).
TEST_P(LaterSettlementTest, ADiscountAboveTheRemainderOrBelowZeroIsRefused) {
  const qint64 fid = saveWithRemainder(PhotoKind::Sale, PhotoFamily::Service, 0, true);
  const PhotoReceiptHeader read = listed(fid);
  ASSERT_EQ(read.remainder(), 100);
  const struct {
    const char* name;
    QuickPayKind pay;
    double discount;
  } cases[] = {
      {"above_in_cash", QuickPayKind::Cash, 150},
      {"above_by_card", QuickPayKind::CardTransfer, 150},
      {"just_above", QuickPayKind::Cash, 100.01},
      {"below_zero", QuickPayKind::Cash, -10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QMap<QString, double> now = state();
    const double cash = readCashBalance(db());
    ScriptedMessages messages;
    EXPECT_EQ(settleRemainderLater(ctx(), read, choice(c.pay, c.discount), caption()),
              LaterSettlement::DiscountRefused);
    EXPECT_EQ(messages.last(), receiptlisttext::discountOutOfRange());
    EXPECT_EQ(messages.shown().size(), 1);
    {
      BooksTransaction tx(db());
      EXPECT_THROW(writeRemainderSettlement(ctx(), tx, read, choice(c.pay, c.discount)), AppError);
    }
    EXPECT_EQ(state(), now);
    EXPECT_EQ(readCashBalance(db()), cash);
    EXPECT_EQ(readPhotoReceiptHeader(db(), fid)->remainder(), 100);
  }
}

// A discount of the whole remainder pays nothing: no cash row, no transfer
// of 0; the discount and the person side are written, and the delete undoes
// them.
TEST_P(LaterSettlementTest, ADiscountOfTheWholeRemainderPaysNothing) {
  for (const QuickPayKind pay : {QuickPayKind::Cash, QuickPayKind::CardTransfer}) {
    SCOPED_TRACE(pay == QuickPayKind::Cash ? "cash" : "card");
    const QMap<QString, double> before = state();
    const qint64 fid = saveWithRemainder(PhotoKind::Sale, PhotoFamily::Service, 0, true);
    const PhotoReceiptHeader read = listed(fid);
    const double cash = readCashBalance(db());
    const qint64 journal = lastJournalKey();
    const int cheques = count(QStringLiteral("SELECT count(*) FROM checkk"));
    ASSERT_EQ(settleRemainderLater(ctx(), read, choice(pay, 100), caption()), LaterSettlement::Settled);
    const PhotoReceiptHeader after = *readPhotoReceiptHeader(db(), fid);
    EXPECT_EQ(after.naghd, 200);
    EXPECT_EQ(after.cheque, 0);
    EXPECT_EQ(after.takhfif, 100);
    const QString lead = QStringLiteral("تسویه قبض ") + read.fnum;
    const QList<SavedJournalRow> expected = {
        {lead + QStringLiteral("-تخفیف"), 100, words::bookExpense(), words::noDirection(), QString()},
        {lead + QStringLiteral("-") + saveCustomer(), -100, words::bookPersons(), words::noDirection(), QString()}};
    EXPECT_EQ(journalSince(journal), expected);
    EXPECT_EQ(readCashBalance(db()), cash);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM checkk")), cheques);
    deletePhotoReceipt(ctx(), fid, true, false);
    EXPECT_EQ(state(), before);
  }
}

// Several computers settle the receipt they all read at the same moment:
// one settles it, the others are told it changed and write nothing.
TEST_P(LaterSettlementTest, OneOfSeveralComputersSettlesTheReceipt) {
  const qint64 fid = saveWithRemainder(PhotoKind::Sale, PhotoFamily::Service, 0, true);
  const PhotoReceiptHeader read = listed(fid);
  const double cash = readCashBalance(db());
  const QString user = ctx().user;
  const QuickPayChoice inCash = choice(QuickPayKind::Cash, 10);
  const RacedChange race = raceOnConnections(fresh().info(), 4, [&](Database& conn, BooksTransaction& tx) -> std::optional<QString> {
    writeRemainderSettlement(PostingContext{conn, user, saveDay()}, tx, read, inCash);
    return std::nullopt;
  });
  EXPECT_EQ(race.done, 1);
  EXPECT_EQ(race.refusals, QStringList(3, receiptlisttext::changedByOthers()));
  EXPECT_TRUE(race.errors.isEmpty()) << race.errors.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(readCashBalance(db()), cash + 90);
  EXPECT_EQ(readPhotoReceiptHeader(db(), fid)->remainder(), 0);
  EXPECT_EQ(value(QStringLiteral("SELECT mondeh FROM mashkhas WHERE esm=?"), {saveCustomer()}), 0);
  books::expectBooksBalanced(db());
}

TEST_P(LaterSettlementTest, StoresThePicturesOfTheReceiptAsRead) {
  ScriptedMessages messages;
  const qint64 fid = saveWithRemainder(PhotoKind::Sale, PhotoFamily::Service, 0, false);
  const PhotoReceiptHeader read = listed(fid);
  ASSERT_TRUE(storeReceiptPictures(ctx(), read, QStringLiteral("/srv/photos/12.jpg"), QStringLiteral("/srv/photos"),
                                   caption()));
  const PhotoReceiptHeader stored = *readPhotoReceiptHeader(db(), fid);
  EXPECT_EQ(stored.pic, QStringLiteral("/srv/photos/12.jpg"));
  EXPECT_EQ(stored.makan, QStringLiteral("/srv/photos"));
  // The list's copy is now out of date.
  EXPECT_FALSE(storeReceiptPictures(ctx(), read, QString(), QString(), caption()));
  EXPECT_EQ(messages.last(), receiptlisttext::changedByOthers());
  EXPECT_EQ(readPhotoReceiptHeader(db(), fid)->pic, QStringLiteral("/srv/photos/12.jpg"));
  EXPECT_TRUE(storeReceiptPictures(ctx(), listed(fid), QString(), QString(), caption()));
  EXPECT_EQ(readPhotoReceiptHeader(db(), fid)->pic, QString());
}

// The rows of `table` dated before `moment`, each whole as a line, in one
// order: what a closed year holds of that table.
QStringList rowsBefore(Database& db, const QString& table, const QString& moment) {
  QStringList rows;
  QSqlQuery q = db.query(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE tarikh < ?"), {moment});
  while (q.next()) {
    QStringList values;
    for (int i = 0; i < q.record().count(); ++i) values << q.value(i).toString();
    rows << values.join(QLatin1Char('|'));
  }
  rows.sort();
  return rows;
}

}  // namespace

// A year switched as its window switches it, at today's date and the time of
// day: a receipt saved that morning with a remainder belongs to the year just
// closed. Its customer pays at pickup after the switch, in cash or by card,
// with a discount: the settlement is made in the new year, on the new year's
// moment. Its money, day-book, ledger and discount rows carry that moment;
// the closed year's rows (its day book, the person's ledger, its discount
// rows) and its profit stay exactly as they closed, while the person's
// balance and the new year's figures take the payment and the receipt's own
// settled columns change. The receipt's delete stays refused, from the list
// and from the settlement's own ledger row in the statement, and writes
// nothing. A receipt of the new year is settled and deleted as before.
TEST_P(LaterSettlementTest, AReceiptOfAClosedYearIsSettledInTheNewYearOnItsMoment) {
  registerPhotoStatementDeletes();
  const struct {
    const char* name;
    QuickPayKind pay;
    const char* at;  // the time of day of the settlement
  } cases[] = {{"in_cash_at_the_years_first_moment", QuickPayKind::Cash, "10:00:00"},
               {"by_card_later_that_day", QuickPayKind::CardTransfer, "11:15:00"}};
  clock = QStringLiteral("09:00:00");
  QMap<QString, qint64> receipts;
  for (const auto& c : cases)
    receipts.insert(QLatin1String(c.name), saveWithRemainder(PhotoKind::Sale, PhotoFamily::Service, 20, true));
  const QString closedYear = FiscalYearGuard::getActiveYearId(db());
  clock = QStringLiteral("10:00:00");
  switchFiscalYear(db(), QStringLiteral("1404"),
                   FiscalYearGuard::today() + QLatin1Char('-') + FiscalYearGuard::nowTime());
  const QString start = FiscalYearGuard::getCurrentYearStart(db());
  ASSERT_EQ(start, saveDay() + QStringLiteral("-10:00:00"));
  const QString newYear = FiscalYearGuard::getActiveYearId(db());

  auto closedFigures = [&] {
    ProfitCalculator closed(db(), FiscalYearGuard::getStartDate(db(), closedYear),
                            FiscalYearGuard::getEndDate(db(), closedYear), closedYear);
    closed.calculate();
    return QStringList{QString::number(closed.getProfit(), 'f', 3),
                       QString::number(closed.getTotalDiscountGive(), 'f', 3),
                       text(QStringLiteral("SELECT COALESCE(sum(mablagh),0) FROM hazineh WHERE kind=? AND tarikh<?"),
                            {words::expenseDiscount(), start})} +
           rowsBefore(db(), QStringLiteral("sandoogh"), start) + rowsBefore(db(), QStringLiteral("ashkhas"), start) +
           rowsBefore(db(), QStringLiteral("hazineh"), start);
  };
  auto newYearDiscounts = [&] {
    ProfitCalculator year(db(), start, FiscalYearGuard::getEndDate(db(), newYear), newYear);
    year.calculate();
    return year.getTotalDiscountGive();
  };
  const QStringList closedBefore = closedFigures();

  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clock = QLatin1String(c.at);
    const QString moment = saveDay() + QLatin1Char('-') + clock;
    const bool byCard = c.pay == QuickPayKind::CardTransfer;
    const qint64 fid = receipts.value(QLatin1String(c.name));
    const PhotoReceiptHeader read = listed(fid);
    ASSERT_EQ(read.remainder(), 100);
    ASSERT_LT(read.moment(), start);
    const double cash = readCashBalance(db());
    const double bank = value(QStringLiteral("SELECT moojodi FROM bank WHERE Esmbank=?"), {saveMellat()});
    const double person = value(QStringLiteral("SELECT mondeh FROM mashkhas WHERE esm=?"), {saveCustomer()});
    const double discounts = newYearDiscounts();
    const qint64 journal = lastJournalKey();
    const int ledgerRows = count(QStringLiteral("SELECT count(*) FROM ashkhas"));

    {
      ScriptedMessages messages;
      ASSERT_EQ(settleRemainderLater(ctx(), read, choice(c.pay, 10), caption()), LaterSettlement::Settled)
          << messages.shown().join('\n').toStdString();
      EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().join('\n').toStdString();
    }

    // The receipt's own settled columns.
    const PhotoReceiptHeader after = *readPhotoReceiptHeader(db(), fid);
    EXPECT_EQ(after.naghd, byCard ? 200 : 290);
    EXPECT_EQ(after.cheque, byCard ? 90 : 0);
    EXPECT_EQ(after.takhfif, 30);
    EXPECT_EQ(after.remainder(), 0);

    // The closed year's figures are those it closed with.
    EXPECT_EQ(closedFigures(), closedBefore);

    // Every row the settlement wrote carries the new year's moment.
    const QStringList journalMoments = [&] {
      QStringList m;
      QSqlQuery q = db().query(QStringLiteral("SELECT tarikh FROM sandoogh WHERE keylid > ?"), {journal});
      while (q.next()) m << q.value(0).toString();
      return m;
    }();
    EXPECT_EQ(journalMoments, QStringList(3, moment));
    EXPECT_EQ(text(QStringLiteral("SELECT tarikh FROM mashkhas WHERE esm=?"), {saveCustomer()}), moment);
    if (byCard) {
      EXPECT_EQ(text(QStringLiteral("SELECT tarikhvoorod FROM checkk WHERE kfakcode=?"), {fid}), moment);
    }
    // The discount: the closed year's row as it was, the settlement's own row
    // in the new year.
    QSqlQuery e = db().query(QStringLiteral("SELECT tarikh, mablagh, kind, pardar FROM hazineh WHERE code=? "
                                            "ORDER BY tarikh"),
                             {fid});
    ASSERT_TRUE(e.next());
    EXPECT_LT(e.value(0).toString(), start);
    EXPECT_EQ(e.value(1).toDouble(), 20);
    ASSERT_TRUE(e.next());
    EXPECT_EQ(e.value(0).toString(), moment);
    EXPECT_EQ(e.value(1).toDouble(), 10);
    EXPECT_EQ(e.value(2).toString(), words::expenseDiscount());
    EXPECT_EQ(e.value(3).toString(), words::paid());
    EXPECT_FALSE(e.next());
    e.finish();
    // The person's ledger: the closed year's row as it was, the settlement's
    // row in the new year, the balance down by the remainder.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ashkhas")), ledgerRows + 1);
    QSqlQuery l = db().query(QStringLiteral("SELECT tarikh, mondehf, st, sharh, esmcode FROM ashkhas "
                                            "WHERE kind='w' AND fchcode=? ORDER BY tarikh"),
                             {fid});
    ASSERT_TRUE(l.next());
    EXPECT_LT(l.value(0).toString(), start);
    EXPECT_EQ(l.value(1).toDouble(), 100);
    ASSERT_TRUE(l.next());
    EXPECT_EQ(l.value(0).toString(), moment);
    EXPECT_EQ(l.value(1).toDouble(), -100);
    EXPECT_EQ(l.value(2).toString(), saveDay());
    EXPECT_EQ(l.value(3).toString(), QStringLiteral("تسویه قبض ") + read.fnum);
    EXPECT_EQ(l.value(4).toString(), saveCustomer());
    EXPECT_FALSE(l.next());
    l.finish();
    EXPECT_EQ(value(QStringLiteral("SELECT mondeh FROM mashkhas WHERE esm=?"), {saveCustomer()}), person - 100);

    // The new year's figures take the payment and the discount.
    EXPECT_EQ(readCashBalance(db()), cash + (byCard ? 0 : 90));
    EXPECT_EQ(value(QStringLiteral("SELECT moojodi FROM bank WHERE Esmbank=?"), {saveMellat()}),
              bank + (byCard ? 90 : 0));
    EXPECT_EQ(newYearDiscounts(), discounts + 10);
    books::expectBooksBalanced(db());


    // The receipt's delete stays refused, and so does the statement's delete
    // of the settlement's ledger row: nothing is written.
    const QMap<QString, double> settled = state();
    const qint64 settledJournal = lastJournalKey();
    {
      ScriptedMessages messages;
      EXPECT_ANY_THROW(deletePhotoReceipt(ctx(), fid, true, false));
      EXPECT_TRUE(messages.wasShown(QStringLiteral("امکان حذف وجود ندارد")))
          << messages.shown().join('\n').toStdString();
    }
    {
      QSqlQuery q = db().query(QStringLiteral("SELECT ") + ledgerSelectColumns() +
                                   QStringLiteral(" FROM ashkhas WHERE kind=? AND fchcode=? AND tarikh=?"),
                               {words::entryPhotoReceipt(), fid, moment});
      ASSERT_TRUE(q.next());
      const StatementRow row = readStatementRow(q);
      q.finish();
      StatementBook book;
      book.person = saveCustomer();
      ScriptedMessages messages;
      messages.expect(persontext::deleteQuestion(), MR_YES);
      const StatementDeleteResult r = deleteStatementRows(ctx(), book, {row}, QStringLiteral("اشخاص"));
      EXPECT_EQ(r.deleted, 0);
      EXPECT_EQ(r.kept, 1);
      EXPECT_TRUE(messages.wasShown(QStringLiteral("امکان حذف وجود ندارد")))
          << messages.shown().join('\n').toStdString();
    }
    EXPECT_EQ(state(), settled);
    EXPECT_EQ(lastJournalKey(), settledJournal);
    EXPECT_EQ(closedFigures(), closedBefore);
  }

  // A receipt of the new year is settled on its discount row and its ledger
  // row as before, and its delete takes everything back.
  const QMap<QString, double> before = state();
  const qint64 open = saveWithRemainder(PhotoKind::Sale, PhotoFamily::Service, 20, true);
  ScriptedMessages messages;
  EXPECT_EQ(settleRemainderLater(ctx(), listed(open), choice(QuickPayKind::Cash, 10), caption()),
            LaterSettlement::Settled)
      << messages.shown().join('\n').toStdString();
  EXPECT_EQ(value(QStringLiteral("SELECT sum(mablagh) FROM hazineh WHERE code=?"), {open}), 30);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM hazineh WHERE code=?"), {open}), 1);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ashkhas WHERE fchcode=? AND kind='w' AND mondehf=0"), {open}),
            1);
  EXPECT_NO_THROW(deletePhotoReceipt(ctx(), open, true, false)) << messages.shown().join('\n').toStdString();
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM AFish WHERE FID = ?"), {open}), 0);
  EXPECT_EQ(state(), before);
  EXPECT_EQ(closedFigures(), closedBefore);
}

INSTANTIATE_ENGINES(LaterSettlementTest);
