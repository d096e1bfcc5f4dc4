/*
 * Works out the figures and texts for a statement's sum box, prints, receipts, weighted due date
 * and cheque review. Nearly all of it builds text from values passed in; dueDatesOfRows alone
 * queries the database. The side of an amount is put into words by two helpers that treat zero
 * differently: sideWordOf for the sum box, balanceWithSide for the print and receipt footers.
 */
#include "persons/statement_tools.h"

#include <QSqlQuery>
#include <cmath>

#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "foundation/text/dates.h"
#include "foundation/text/values.h"
#include "persons/statement_view_texts.h"

QString sideWordOf(const DebitCredit& s) {
  if (s.debit == s.credit) return QString();
  return s.debit > s.credit ? stmttext::debitWord() : stmttext::creditWord();
}

// Debit 700 and credit 500 give a line for each, the rule, then 200 with the debit word. Equal
// sums end in a zero without a side.
QString statementSumText(const DebitCredit& s) {
  const QString cr = QStringLiteral("\r");
  return formatAmount(s.debit) + stmttext::debitWord() + cr + formatAmount(s.credit) + stmttext::creditWord() + cr +
         stmttext::sumRule() + cr + formatAmount(std::abs(s.debit - s.credit)) + sideWordOf(s);
}

// The side word replaces the sign: -300 prints as 300 with the credit word. Zero counts as debit
// here.
QString balanceWithSide(double balance) {
  return balance >= 0 ? formatAmount(balance) + stmttext::debitWord() : formatAmount(-balance) + stmttext::creditWord();
}

QString statementPrintFooter(const QString& debitTotal, const QString& creditTotal, double balance) {
  return stmttext::footerDebit() + debitTotal + stmttext::footerCredit() + creditTotal + stmttext::footerBalance() +
         balanceWithSide(balance);
}

QString statementPrintTitle(bool fullView, const QString& namePrefix, const QString& person) {
  return (fullView ? stmttext::fullListTitle() : stmttext::wholeListTitle()) + namePrefix + QLatin1Char(' ') + person;
}

// One row of another kind refuses the whole receipt. An empty list sets neither flag and gives the
// cash text, so the caller has to test for emptiness.
std::optional<QString> receiptContents(const QList<StatementRow>& rows) {
  bool cash = false;
  bool cheque = false;
  for (const StatementRow& r : rows) {
    const QString kind = r.kind.left(1);
    if (kind == words::entryCash())
      cash = true;
    else if (kind == words::entryCheque() || kind == words::entrySpentCheque())
      cheque = true;
    else
      return std::nullopt;
  }
  if (cash && cheque) return stmttext::receiptCheque() + stmttext::receiptAnd() + stmttext::receiptCash();
  return cheque ? stmttext::receiptCheque() : stmttext::receiptCash();
}

QString receiptTitle(const QString& contents, const QString& person) {
  return stmttext::receiptTitle() + contents + stmttext::receiptNameDash() + person;
}

QString receiptFooter(double balance) { return stmttext::receiptFooter() + balanceWithSide(balance); }

QList<QPair<QString, double>> dueDatesOfRows(Database& db, const QList<StatementRow>& rows) {
  QList<QPair<QString, double>> due;
  for (const StatementRow& r : rows) {
    const QString kind = r.kind.left(1);
    QString date;
    // For these kinds the row's `fchcode` is looked up as the cheque's code, with one query per
    // row.
    if (kind == words::entryCheque() || kind == words::entryTransfer() || kind == words::entrySpentCheque() ||
        kind == words::entryTransferFromBank()) {
      QSqlQuery q = db.query(QStringLiteral("SELECT tarikh FROM checkk WHERE code = ?"), {r.fchcode});
      // The exception drops the dates gathered so far, so no average is built from part of the
      // rows.
      if (!q.next()) throw AppError(stmttext::chequeNotFound() + r.sharh);
      date = q.value(0).toString();
    } else {
      // Keeps the first ten characters, so a time after the date is dropped.
      date = r.tarikh.left(10);
    }
    // Without the sign, credit rows weigh the same way as debit rows.
    due << qMakePair(date, std::abs(r.amount));
  }
  return due;
}

QString weightedDueDateText(const QString& date, double total) {
  return stmttext::averageLead() + date + stmttext::averageSumLead() + formatAmount(total);
}

QString reviewFromDate(const QString& today, int days) { return shamsiMinusDays(today, days); }

QString reviewReceivedText(const OpenChequeSums& s, const QString& currencyWord) {
  return formatAmount(s.received) + currencyWord;
}

QString reviewPaidText(const OpenChequeSums& s, const QString& currencyWord) {
  return formatAmount(s.paid + s.spentToPerson) + currencyWord;
}

// Cheques passed on to the person count as paid. Received 900, paid 400 and passed on 200 give
// 900, 600, the rule, and 300 with the received words. When both sides are equal `closing` stays
// empty, and the last line is a bare zero without the currency.
QString reviewBothText(const OpenChequeSums& s, const QString& currencyWord) {
  const double paid = s.paid + s.spentToPerson;
  const double received = s.received;
  QString closing;
  if (paid > received)
    closing = currencyWord + stmttext::reviewPaidDocuments();
  else if (received > paid)
    closing = currencyWord + stmttext::reviewReceivedDocuments();
  const QString cr = QStringLiteral("\r");
  return formatAmount(received) + currencyWord + stmttext::reviewReceivedDocuments() + cr + formatAmount(paid) +
         currencyWord + stmttext::reviewPaidDocuments() + cr + stmttext::reviewRule() + cr +
         formatAmount(std::abs(paid - received)) + closing;
}
