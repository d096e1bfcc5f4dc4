#include "invoicing/settlement_checks.h"

#include "books/column_values.h"
#include "books/fiscal_year.h"
#include "books/stored_words.h"
#include "books/vat_rates.h"
#include "foundation/db/database.h"
#include "foundation/messages.h"
#include "foundation/settings/settings_new_pref.h"
#include "foundation/text/dates.h"
#include "foundation/text/values.h"
#include "invoicing/auto_rows.h"
#include "invoicing/distribution_discount.h"
#include "invoicing/invoice_rows.h"
#include "invoicing/invoice_store.h"
#include "invoicing/invoice_texts.h"

namespace {

CheckResult stopSettlement(EntryFocus focus) { return CheckResult{false, focus, false}; }

// The person rules of a new invoice without a defined person. Gives false
// (after its message) when the invoice may not go on.
bool personRules(SettlementRoad road, const InvoiceOptions& options, InvoiceDraft& draft) {
  const QString caption = kindInfo(draft.kind).word;
  QString message;
  // No name at all, or a name typed that is no person (whatever the box's
  // code says: a name left as typed keeps the code of an empty box).
  if (draft.personText.trimmed().isEmpty()) {
    message = itext::noPersonName();
  } else {
    message = itext::personNotDefined();
    if (!draft.personText.endsWith(QLatin1Char('_'))) draft.personText += QLatin1Char('_');
  }
  if (goodsGoOut(draft.kind) && !options.allowUnnamedInvoice) {
    warn(caption, message);
    return false;
  }
  // The advanced road asks; the quick road goes on at once.
  if (road == SettlementRoad::Advanced &&
      !confirm(caption, message + QLatin1Char('\r') + itext::goOnShort(), DefaultAnswer::Yes, {.fontSize = 12}))
    return false;
  // No defined person: the invoice is booked to the reserved person.
  draft.personText = words::personDefault();
  draft.personCode = QStringLiteral("0");
  return true;
}

bool numberUsedLately(Database& db, const InvoiceOptions& options, const InvoiceDraft& draft) {
  const qint64 number = invoiceNumberValue(draft.number);
  if (number <= 0) return false;
  const QString from = shamsiMinusDays(FiscalYearGuard::today(), options.duplicateNumberDays);
  return db.scalar(QStringLiteral("SELECT count(*) FROM faktor01 WHERE tarikh>=? AND kind=? AND faknum=?"),
                   {from, kindInfo(draft.kind).word, number})
             .toInt() > 0;
}

}  // namespace

bool checkReservedPerson(const QString& personText, const QString& caption) {
  if (personText != itext::reservedPersonName() && personText != words::personOpeningStock()) return true;
  fail(caption, itext::reservedPerson());
  return false;
}

bool checkRefuse(Database& db, InvoiceKind kind, const QString& personCode, double total, const QString& date) {
  if (isTTMSRepDisabled() || total < getVATLimit(db, date)) return true;
  const QString caption = kindInfo(kind).word;
  if (!isDefinedPersonCode(personCode)) {
    warn(caption, itext::personRequired());
    return false;
  }
  const QString nationalCode =
      db.scalar(QStringLiteral("SELECT nationalCode FROM PersonExtraInfo WHERE personId=?"), {personCode.toLongLong()})
          .toString();
  if (!nationalCode.trimmed().isEmpty()) return true;
  if (kind == InvoiceKind::Sale || kind == InvoiceKind::SalesReturn) {
    if (confirm(caption, itext::nationalCodeMissingAsk(), DefaultAnswer::No)) return true;
    warn(caption, itext::enterNationalCode());
    return false;
  }
  warn(caption, itext::nationalCodeRequired() + itext::enterNationalCode());
  return false;
}

QString firstInstallmentDate(const QString& invoiceDate) {
  const int month = invoiceDate.mid(5, 2).toInt();
  return shamsiPlusDays(invoiceDate, month >= 1 && month <= 6 ? 31 : 30);
}

CheckResult checkBeforeSettlement(Database& db, SettlementRoad road, const InvoiceOptions& options, InvoiceDraft& draft,
                                  InvoiceRows& rows) {
  const QString caption = kindInfo(draft.kind).word;
  try {
    FiscalYearGuard::canInsert_Edit(db, draft.date);
  } catch (const AppError& e) {
    fail(caption, e.text());
    return stopSettlement(EntryFocus::None);
  }
  if (!checkReservedPerson(draft.personText, caption)) return stopSettlement(EntryFocus::Person);
  if (draft.distributeBeforeSettlement) {
    try {
      askDistributionDiscount(rows, draft.kind);
    } catch (const AppError& e) {
      warn(caption, e.text());
      return stopSettlement(EntryFocus::None);
    }
  }
  // The advanced road asks for the extra footer before its checks, the quick
  // roads after them.
  if (road == SettlementRoad::Advanced && draft.askExtraFooter) draft.askExtraFooter(draft.choices.extraFooter);
  // A counter that has given its last number is told before anything else
  // of the number (the box it left empty is no bad number).
  if (draft.newInvoice && !draft.manualNumber && !invoiceCounterGoesOn(db, draft.kind))
    return stopSettlement(EntryFocus::Number);
  if (road == SettlementRoad::Advanced && draft.number.trimmed().isEmpty()) {
    warn(caption, itext::badInvoiceNumber());
    return stopSettlement(EntryFocus::Number);
  }
  // A typed number is taken only when it is a whole number of digits from 1
  // on and the numbers after it still fit.
  if (draft.newInvoice && draft.manualNumber && !typedInvoiceNumberFits(db, draft.kind, draft.number))
    return stopSettlement(EntryFocus::Number);
  if (draft.newInvoice && !isDefinedPersonCode(draft.personCode) && !personRules(road, options, draft))
    return stopSettlement(EntryFocus::Person);
  // A total the books cannot hold is told before the settlement begins; the
  // save refuses it all the same.
  try {
    requireColumnFits(QStringLiteral("faktor01"), QStringLiteral("ghymatkolyfkh"), rows.total());
  } catch (const ValueBeyondColumn& e) {
    warn(caption, e.text());
    return stopSettlement(EntryFocus::Article);
  }
  if (rows.total() <= 0 && !confirm(caption, itext::totalNotPositive())) return stopSettlement(EntryFocus::Article);
  if (draft.newInvoice && options.duplicateNumberCheck && numberUsedLately(db, options, draft) &&
      !confirm(caption, itext::duplicateNumberHead() + draft.number + itext::duplicateNumberTail() + QLatin1Char('\r') +
                           itext::goOnShort())) {
    if (draft.manualNumber) return stopSettlement(EntryFocus::Number);
    CheckResult r = stopSettlement(EntryFocus::Number);
    r.setManualNumber = true;
    return r;
  }
  if (!addAutoItemsForSettlement(db, draft.kind, rows, draft.autoRowsDisabled)) return stopSettlement(EntryFocus::None);
  if (!checkRefuse(db, draft.kind, draft.personCode, rows.total(), draft.date)) return stopSettlement(EntryFocus::None);
  if (road != SettlementRoad::Advanced && draft.askExtraFooter) draft.askExtraFooter(draft.choices.extraFooter);
  return CheckResult{true, EntryFocus::None, false};
}

SettlementRequest settlementRequest(SettlementRoad road, const InvoiceDraft& draft, const InvoiceRows& rows) {
  SettlementRequest r;
  r.road = road;
  r.kind = draft.kind;
  r.newInvoice = draft.newInvoice;
  r.number = draft.number;
  r.manualNumber = draft.manualNumber;
  r.date = draft.date;
  r.person = draft.personText;
  r.personCode = draft.personCode;
  r.personDefined = isDefinedPersonCode(draft.personCode);
  r.description = draft.description;
  r.total = rows.total();
  r.rows = rows.lines();
  r.rowDiscountByAmount = !isPercentDiscountMode(rows.displayOptions().rowDiscountMode);
  r.firstInstallmentDate = firstInstallmentDate(draft.date);
  r.installments = draft.installments;
  r.marketer = draft.marketer;
  r.choices = draft.choices;
  return r;
}
