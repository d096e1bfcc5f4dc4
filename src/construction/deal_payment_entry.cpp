/*
 * Keeps a deal's payment while it is being edited and loads a stored one back into that form.
 * Cheques, transfers and to-account amounts share one list in the order they were added, and
 * payment() sorts them into the separate lists the settlement takes. Loading goes through the same
 * add functions as new entries, so both kinds of line look alike afterwards.
 */
#include "construction/deal_payment_entry.h"

#include <QSqlQuery>

#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "foundation/text/values.h"

int DealPaymentEntry::addCheque(const formcheckh& part) {
  lines_ << DealPaymentLine{true, part, false, QString()};
  return static_cast<int>(lines_.size()) - 1;
}

int DealPaymentEntry::addTransfer(const formcheckh& part) {
  lines_ << DealPaymentLine{false, part, false, QString()};
  return static_cast<int>(lines_.size()) - 1;
}

int DealPaymentEntry::addToAccount(const QString& person, double amount, const QString& sharh) {
  const QString dash = QStringLiteral("-");
  DealPaymentLine line;
  line.cheque = false;
  line.toAccount = true;
  line.person = person;
  // The amount is kept as text like that of the other lines, and payment() turns it back into a
  // number. The bare person name is held separately, since the bank field carries a lead before
  // it.
  line.part = formcheckh{dash, QStringLiteral("به حساب ") + person, dash, sharh, dash, shortestDecimal(amount)};
  lines_ << line;
  return static_cast<int>(lines_.size()) - 1;
}

// Removing a line moves the later ones up by one, so row numbers given out earlier no longer fit
// them.
void DealPaymentEntry::remove(PaymentSelection selection, int row) {
  switch (selection) {
    case PaymentSelection::Cash:
      cash_ = 0;
      break;
    case PaymentSelection::NonCash:
      nonCash_ = 0;
      break;
    case PaymentSelection::Discount:
      discount_ = 0;
      break;
    case PaymentSelection::Line:
      if (row >= 0 && row < lines_.size()) lines_.removeAt(row);
      break;
    case PaymentSelection::None:
      break;
  }
}

DealPayment DealPaymentEntry::payment() const {
  DealPayment p;
  p.naghd = cash_;
  p.gn = nonCash_;
  p.takhfif = discount_;
  for (const DealPaymentLine& l : lines_) {
    // Tested first because a to-account line also has `cheque` false and would otherwise end up
    // among the transfers.
    if (l.toAccount)
      p.toAccount << ToAccountPart{l.person, toFloat(l.part.mablagh), l.part.sharh};
    else
      (l.cheque ? p.parts.cheques : p.parts.transfers) << l.part;
  }
  return p;
}

namespace {

// The stored cheque and transfer lines of the deal `key`; materials and
// expenses mark a bank transfer "v" as well.
void addStoredChequeLines(Database& db, DealPaymentEntry& e, qint64 key, bool vIsTransfer) {
  QSqlQuery q = db.query(QStringLiteral("SELECT tarikh, bank, shoomarehch, sharh, shhesab, mablaghch, status FROM checkk "
                                        "WHERE fakcode = ? ORDER BY code"),
                         {key});
  while (q.next()) {
    const formcheckh part{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                          q.value(3).toString(), q.value(4).toString(), shortestDecimal(q.value(5).toDouble())};
    const QString status = q.value(6).toString();
    // Without `vIsTransfer`, a line with status "v" is loaded as a cheque, as is one with any
    // other status but the transfer word.
    if (status == words::chequeTransfer() || (vIsTransfer && status == QStringLiteral("v")))
      e.addTransfer(part);
    else
      e.addCheque(part);
  }
}

}  // namespace

DealPaymentEntry storedLandPayment(Database& db, const LandDeal& deal) {
  DealPaymentEntry e = storedDealPayment(db, deal.fakcode, deal.total());
  e.setCash(deal.naghd);
  e.setNonCash(deal.gn);
  e.setDiscount(deal.takhfif);
  return e;
}

// Passes false, so "v" does not count as a transfer here.
DealPaymentEntry storedDealPayment(Database& db, qint64 key, double total) {
  DealPaymentEntry e(total);
  addStoredChequeLines(db, e, key, false);
  return e;
}

DealPaymentEntry storedDealPayment(Database& db, const DealHeader& deal) {
  DealPaymentEntry e(deal.total);
  e.setCash(deal.naghd);
  e.setNonCash(deal.gn);
  e.setDiscount(deal.takhfif);
  // The members with a to-account letter are the same ones that mark transfers with "v", so one
  // flag serves both.
  const bool toAccount = !deal.traits().toAccountLetter.isNull();
  addStoredChequeLines(db, e, deal.key, toAccount);
  if (toAccount) {
    const QString letter(deal.traits().toAccountLetter);
    // The posting's sign taken off: the amount as it was entered.
    const double sign = deal.direction().sign();
    // UNION ALL keeps equal rows, so two identical amounts for one person both come back. The sign
    // restores the entry: on a paid deal a stored -500 times -1 gives 500, and on a received one
    // 500 stays 500.
    QSqlQuery a = db.query(QStringLiteral("SELECT esmcode, sharh, mondehf FROM ashkhas WHERE fchcode = ? AND kind = ? "
                                          "UNION ALL SELECT esmcode, sharh, mondehf FROM bashkhas WHERE fchcode = ? "
                                          "AND kind = ?"),
                           {deal.key, letter, deal.key, letter});
    while (a.next()) e.addToAccount(a.value(0).toString(), a.value(2).toDouble() * sign, a.value(1).toString());
  }
  return e;
}
