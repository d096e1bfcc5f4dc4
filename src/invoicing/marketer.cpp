/*
 * Works out a marketer's wage on an invoice and books it. rowWage finds a row's percent by
 * calcKind, computeInvoiceWages puts the wages into the rows, and wageForCalcKind settles the
 * invoice's wage and percent for storing. A posting then takes the discount's share off and writes
 * the marketer's row, ledger, balance, journal and expense. The saving steps take the wages as
 * they find them, so these must be worked out first. The chosen group of marketers is kept apart
 * from this, in the stored preferences.
 */
#include "invoicing/marketer.h"

#include <QSqlQuery>
#include <cmath>

#include "books/column_values.h"
#include "books/keys.h"
#include "books/stored_words.h"
#include "books/vat_rates.h"
#include "foundation/db/database.h"
#include "foundation/messages.h"
#include "foundation/settings/settings_pref_mng.h"
#include "foundation/text/values.h"
#include "invoicing/invoice_rows.h"
#include "invoicing/settlement_texts.h"

namespace {

const QString kGroupsKey = QStringLiteral("PCMarketerGroups");

// The percent of the first row the condition finds.
std::optional<double> percentWhere(Database& db, const QString& where, const QVariantList& values) {
  QSqlQuery q = db.query(QStringLiteral("SELECT percent FROM M_Marketer_Percent WHERE ") + where, values);
  // Nothing means that no row matched; a stored 0 is a percent like any other and keeps rowWage
  // from falling back.
  if (!q.next()) return std::nullopt;
  return q.value(0).toDouble();
}

std::optional<double> defaultPercent(Database& db) {
  return percentWhere(db, QStringLiteral("articleId IS NULL AND marketerId IS NULL"), {});
}
std::optional<double> goodsPercent(Database& db, qint64 articleId) {
  // Without the NULL test, a percent agreed with one marketer could be taken for the article's
  // general one.
  return percentWhere(db, QStringLiteral("articleId = ? AND marketerId IS NULL"), {articleId});
}

bool useDefaultValue(Database& db) {
  return PrefMngStore(db).readBoolean(QStringLiteral("CUseMarketerDefVal"), false);
}

}  // namespace

// The percent comes from the general default for kind 2, the marketer for 3, the article for 4 and
// the pair of both for 5. VAT earns no wage: an amount of 1090 with 90 VAT at 5 percent gives
// (1090 - 90) * 5 / 100 = 50. Kind 1 is a fixed amount for the invoice, so its rows get an empty
// wage.
RowWage rowWage(Database& db, const MarketerChoice& m, qint64 articleId, double amount, double vat) {
  if (!m.isSet() || m.calcKind == 1) return {};
  std::optional<double> p;
  switch (m.calcKind) {
    case 2:
      p = defaultPercent(db);
      break;
    case 3:
      p = percentWhere(db, QStringLiteral("articleId IS NULL AND marketerId = ?"), {m.id});
      if (!p && useDefaultValue(db)) p = defaultPercent(db);
      break;
    case 4:
      p = goodsPercent(db, articleId);
      break;
    case 5:
      p = percentWhere(db, QStringLiteral("articleId = ? AND marketerId = ?"), {articleId, m.id});
      // The fallback stops at the article's percent and does not go on to the general default; if
      // that is missing too, the error below is thrown.
      if (!p && useDefaultValue(db)) p = goodsPercent(db, articleId);
      break;
    default:
      throw AppError(settletext::marketerKindMissing());
  }
  if (!p) throw AppError(settletext::marketerPercentMissing());
  return RowWage{roundHalfEven((amount - vat) * *p / 100), *p};
}

double computeInvoiceWages(Database& db, const MarketerChoice& m, InvoiceRows& rows) {
  if (!m.isSet()) return 0;
  if (m.calcKind == 1) {
    // The fixed amount belongs to the whole invoice, so wages left in the rows by another kind are
    // cleared.
    resetInvoiceWages(rows);
    return m.wageAmount;
  }
  // Every row first, so that a missing percent changes none.
  QList<RowWage> wages;
  for (int i = 0; i < rows.count(); ++i) {
    const InvoiceLine& l = rows.line(i);
    wages << rowWage(db, m, l.code, l.amount, l.vat);
  }
  double sum = 0;
  for (int i = 0; i < rows.count(); ++i) {
    rows.setWage(i, wages.at(i).amount, wages.at(i).percent);
    sum += wages.at(i).amount;
  }
  return sum;
}

// Uses the percent each row already holds, so changed amounts get new wages without a database
// lookup. Each wage is rounded before it is added, so the sum agrees with the rows.
double recomputeWagesFromPercent(InvoiceRows& rows) {
  double sum = 0;
  for (int i = 0; i < rows.count(); ++i) {
    const InvoiceLine& l = rows.line(i);
    const double wage = roundHalfEven((l.amount - l.vat) * l.wagePercent / 100);
    rows.setWage(i, wage, l.wagePercent);
    sum += wage;
  }
  return sum;
}

void resetInvoiceWages(InvoiceRows& rows) {
  for (int i = 0; i < rows.count(); ++i) rows.setWage(i, 0, 0);
}

double totalInvoiceWage(const MarketerChoice& m, const InvoiceRows& rows) {
  // Kind 1 has its amount in the choice and zeros in the rows, so a sum over the rows would miss
  // it.
  if (m.calcKind == 1) return m.wageAmount;
  double sum = 0;
  for (const InvoiceLine& l : rows.lines()) sum += l.wageAmount;
  return sum;
}

// percent goes in as a row's percent and comes out as the one to store. Kinds 4 and 5 may have a
// different percent in each row, so 0 is stored for them, as for the fixed kind 1.
double wageForCalcKind(const MarketerChoice& m, double& percent, double rowWageSum) {
  if (!m.isSet()) return 0;
  if (m.calcKind == 1) {
    percent = 0;
    return m.wageAmount;
  }
  if (m.calcKind == 4 || m.calcKind == 5) percent = 0;
  return rowWageSum;
}

// The wage bears the invoice discount in proportion to its part of the total: discount 100, wage
// 55 and total 1000 give 5.5, cut to 5. A zero total returns early, as it cannot be divided by.
double discountShare(int calcKind, double discount, double wage, double total) {
  if (calcKind == 1 || total == 0) return 0;
  return std::trunc(discount * wage / total);
}

// With the figures above this gives 55 - 5 = 50; a fixed wage has no share taken off.
double netCommission(int calcKind, double wage, double discount, double total) {
  return roundHalfEven(wage - discountShare(calcKind, discount, wage, total));
}

QString marketerLineText(const MarketerChoice& m, double wage, double discount, double total) {
  // The line shows what the save posts, worked out as the save works it out.
  return m.name + QStringLiteral("\r\n") + formatAmount(netCommission(m.calcKind, wage, discount, total));
}

void saveInvoiceMarketer(Database& db, qint64 fakcode, qint64 marketerId, int calcKind, double signedWage,
                         double percent) {
  insertCheckedRow(db, QStringLiteral("M_Invoice_Marketer"),
                   QStringLiteral("invoiceId,marketerId,wageAmount,wagePercent,calcKind"),
                   {fakcode, marketerId, signedWage, roundTo(percent, 3), calcKind});
}

void saveTemporaryMarketer(Database& db, qint64 fakcode, const MarketerChoice& m, bool received,
                           const InvoiceRows& rows) {
  if (!m.isSet()) return;
  double sum = 0;
  double percent = 0;
  for (const InvoiceLine& l : rows.lines()) {
    sum += l.wageAmount;
    // The last row's percent stays. For kinds 2 and 3 one percent applies to the whole invoice,
    // and for the others wageForCalcKind sets it to 0.
    percent = l.wagePercent;
  }
  const double wage = roundHalfEven(wageForCalcKind(m, percent, sum));
  saveInvoiceMarketer(db, fakcode, m.id, m.calcKind, received ? wage : -wage, percent);
}

// For a commission of 50 on a received invoice, same is 50: the marketer's row and the expense's
// cash row get +50, the ledger, the balance and the marketer's cash row -50, so the two cash rows
// cancel out. When money is paid the signs turn round. No transaction is opened here, so the
// caller's has to hold these writes together. The result is c without that turn.
double postMarketerCommission(Database& db, const MarketerPosting& p) {
  const MarketerChoice& m = p.marketer;
  double percent = p.lastRowPercent;
  const double wage = wageForCalcKind(m, percent, p.rowWageSum);
  const double c = netCommission(m.calcKind, wage, p.discount, p.total);
  const double same = p.received ? c : -c;  // F followed by C
  saveInvoiceMarketer(db, p.fakcode, m.id, m.calcKind, same, percent);
  LedgerRow ledger;
  ledger.fchcode = p.fakcode;
  ledger.kind = QStringLiteral("d");
  ledger.esmcode = m.name;
  ledger.sharh = settletext::marketerLedgerLead() + p.kindWord + p.number + QLatin1Char(' ') + p.person;
  ledger.amount = -same;
  insertLedgerRow(db, words::ledgerPersons(), p.invoiceDateTime, ledger);
  updateBalance(db, QStringLiteral("mashkhas"), m.name, -same, p.dateTime);
  insertCashRow(db, p.dateTime, {p.amal,
                     (settletext::marketerJournalLead() + p.number + settletext::marketerBy() + m.name).left(255), -same,
                     words::bookPersons(), words::noDirection(), p.user, {}});
  const QString expense = settletext::marketerLedgerLead() + p.kindWord + p.number + settletext::marketerBy() + m.name;
  ExpenseRow e;
  e.code = nextHazinehID(db).toLongLong();
  e.kind = words::expenseMarketer();
  e.fakcode = p.fakcode;
  e.mablagh = c;
  // One text serves two rows of different length: cut to 200 characters here and to 255 in the
  // cash row below.
  e.sharh = expense.left(200);
  // The direction is opposite to the invoice's: money received on the invoice means a commission
  // paid out.
  e.pardar = p.received ? words::paid() : words::received();
  insertExpenseRow(db, QStringLiteral("hazineh"), p.invoiceDateTime, e);
  insertCashRow(db, p.dateTime, {p.amal, expense.left(255), same, words::bookExpense(), words::noDirection(), p.user, {}});
  return c;
}

QString marketerName(Database& db, qint64 code) {
  return db.scalar(QStringLiteral("SELECT esm FROM mashkhas WHERE code = ?"), {code}).toString();
}

bool marketerExists(Database& db, qint64 code, const QString& name) {
  // Code and name must both match, so a person renamed since being chosen no longer counts.
  return db.scalar(QStringLiteral("SELECT count(*) FROM mashkhas WHERE code = ? AND esm = ?"), {code, name}).toInt() > 0;
}

QString marketerGroup(Database& db) { return PrefMngStore(db).readString(kGroupsKey, QString()); }

void clearMarketerGroup(Database& db) { PrefMngStore(db).writeString(kGroupsKey, QString()); }

// Returns true once a group is stored. An empty answer changes nothing and says nothing; a name
// that gooroh does not hold as a group of persons is told to the user, and the stored group stays.
bool askMarketerGroup(Database& db) {
  InputBoxRequest r;
  r.caption = settletext::marketerCaption();
  r.prompt = settletext::groupPrompt();
  r.defaultText = marketerGroup(db);
  r.decimalsAllowed = false;
  const QString answer = inputBox(r).trimmed();
  if (answer.isEmpty()) return false;
  if (db.scalar(QStringLiteral("SELECT count(*) FROM gooroh WHERE kind = ? AND esm = ?"),
                {words::groupPersons(), answer})
          .toInt() == 0) {
    inform(settletext::marketerCaption(), settletext::groupNotFound());
    return false;
  }
  PrefMngStore(db).writeString(kGroupsKey, answer);
  return true;
}
