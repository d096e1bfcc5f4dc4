/*
 * Works out what is still open on a receipt and settles it with one quick payment. The two pay
 * functions find the open amount and pass it to payQuickDue, which books it as cash or as one new
 * payment line. They change only the settlement they are given; the quick-pay defaults are read
 * and written separately through PrefMngStore.
 */
#include "photo/receipt_settlement.h"

#include "books/fiscal_year.h"
#include "foundation/db/database.h"
#include "foundation/settings/settings_pref_mng.h"

namespace {

const QString kQuickPayKindKey = QStringLiteral("PCPhotoPayKind");
const QString kQuickPayDetailKey = QStringLiteral("PCPhotoPayDet");
const QString kQuickPayBankKey = QStringLiteral("PhotoBank");

}  // namespace

double PhotoSettlement::linesTotal() const {
  double sum = 0;
  for (const PhotoPaymentLine& p : payments) sum += p.mablagh;
  return sum;
}

double PhotoSettlement::remainder(double total) const { return total - linesTotal() - naghd - gn - takhfif; }

// Unlike in remainder, the discount does not count: with a prepayment of 100, cash of 30 and lines
// of 50, 20 is short. Zero or less means it is covered.
double PhotoSettlement::prepaymentShort(double prepayment) const { return prepayment - naghd - gn - linesTotal(); }

void payQuickDue(PhotoSettlement& settlement, const QuickPayChoice& choice, double due, bool paying) {
  // Without this a settled receipt would get an empty line, and an overpaid one a negative amount.
  if (due <= 0) return;
  if (choice.kind == QuickPayKind::Cash) {
    settlement.naghd += due;
    return;
  }
  PhotoPaymentLine line;
  line.sanadnum = choice.number;
  line.bank = choice.bankName;
  line.tarikh = choice.date;
  line.mablagh = due;
  line.type = QLatin1Char('h');
  line.sharh = choice.sharh;
  line.shhesab = choice.accountNumber;
  if (paying) line.paidFromBank = choice.bankCode;
  settlement.payments << line;
}

bool applyPrepaymentPay(PhotoSettlement& settlement, double prepayment, const std::optional<QuickPayChoice>& choice,
                        bool paying) {
  double discount = 0;
  if (choice) {
    discount = choice->discount;
    payQuickDue(settlement, *choice, settlement.prepaymentShort(prepayment), paying);
  }
  // Asked again after the payment; without a choice nothing was booked, so a short prepayment is
  // refused and the settlement stays as it was.
  if (settlement.prepaymentShort(prepayment) > 0) return false;
  settlement.takhfif = discount;
  return true;
}

void applyFullPay(PhotoSettlement& settlement, double total, const QuickPayChoice& choice, bool paying) {
  // Must come before remainder is asked, which subtracts it: a total of 500 with a discount of 50
  // and nothing paid books 450.
  settlement.takhfif = choice.discount;
  payQuickDue(settlement, choice, settlement.remainder(total), paying);
}

QuickPaySettings readQuickPaySettings(Database& db) {
  PrefMngStore store(db);
  QuickPaySettings s;
  s.kind = store.readInt(kQuickPayKindKey, 0);
  s.showDetail = store.readBoolean(kQuickPayDetailKey, false);
  s.bank = store.readInt(kQuickPayBankKey, -1);
  return s;
}

void writeQuickPaySettings(Database& db, const QuickPaySettings& settings) {
  BooksTransaction tx(db);
  PrefMngStore store(db);
  // Other kinds leave these two entries alone, so the last card transfer choices are still there
  // when that kind is picked again.
  if (settings.kind == static_cast<int>(QuickPayKind::CardTransfer)) {
    store.writeBoolean(kQuickPayDetailKey, settings.showDetail);
    store.writeInt(kQuickPayBankKey, static_cast<int>(settings.bank));
  }
  store.writeInt(kQuickPayKindKey, settings.kind);
  tx.commit();
}
