#pragma once
// Journal rows as the day book reads them (`sandoogh` and its archive twin
// `bsandoogh`), and the books the day book shows: the nine ledger tabs and
// the fourteen books its filter offers.

#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

class Database;

// One journal row. `amount` is signed: 0 or more is a debit of the book.
struct JournalRow {
  qint64 keylid = 0;
  double moojodi = 0;
  QString tarikh;
  QString amal;
  QString sharh;
  double amount = 0;
  QString nov;  // book
  QString karkard;
  QString user;  // code_karbar
  QString other;  // B_darsad_other: on bank rows the bank
};

// The select list every journal read uses, in the order readJournalRow()
// takes the values.
QString journalColumns();
// The row the query stands on.
JournalRow readJournalRow(const QSqlQuery& q);

// ---- ledger tabs

constexpr int kLedgerTabCount = 9;
constexpr int kLedgerCashTab = 0;
constexpr int kLedgerBankTab = 3;
// The caption of tab n (from 0).
QString ledgerTabCaption(int tab);
// The book whose rows tab n lists: its caption, except the seventh tab
// ("دارایی"), which lists the capital book ("سرمایه"), the book its
// carry-forward row carries and the capital postings write.
QString ledgerTabBook(int tab);

// ---- the books of the filter dialog, in the order of its clause

// "صندوق", "متفرقه", "قبض", "پروژه", "غیر نقدی", "بن", "بانك", "چك", "اشخاص",
// "سرمایه", "انبار", "فاكتور", "هزینه", "گروه".
const QStringList& filterBooks();
constexpr int kFilterBookCount = 14;
