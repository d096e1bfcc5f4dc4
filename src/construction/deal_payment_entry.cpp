#include "construction/deal_payment_entry.h"

#include <QSqlQuery>

#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "foundation/text/values.h"

int DealPaymentEntry::addCheque(const formcheckh& part) {
  lines_ << DealPaymentLine{true, part};
  return static_cast<int>(lines_.size()) - 1;
}

int DealPaymentEntry::addTransfer(const formcheckh& part) {
  lines_ << DealPaymentLine{false, part};
  return static_cast<int>(lines_.size()) - 1;
}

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
  for (const DealPaymentLine& l : lines_) (l.cheque ? p.parts.cheques : p.parts.transfers) << l.part;
  return p;
}

DealPaymentEntry storedLandPayment(Database& db, const LandDeal& deal) {
  DealPaymentEntry e = storedDealPayment(db, deal.fakcode, deal.total());
  e.setCash(deal.naghd);
  e.setNonCash(deal.gn);
  e.setDiscount(deal.takhfif);
  return e;
}

DealPaymentEntry storedDealPayment(Database& db, qint64 key, double total) {
  DealPaymentEntry e(total);
  QSqlQuery q = db.query(QStringLiteral("SELECT tarikh, bank, shoomarehch, sharh, shhesab, mablaghch, status FROM checkk "
                                        "WHERE fakcode = ? ORDER BY code"),
                         {key});
  while (q.next()) {
    const formcheckh part{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                          q.value(3).toString(), q.value(4).toString(), shortestDecimal(q.value(5).toDouble())};
    if (q.value(6).toString() == words::chequeTransfer())
      e.addTransfer(part);
    else
      e.addCheque(part);
  }
  return e;
}
