#pragma once
// The members of the deal family (land, materials, project expenses, unit
// invoices) as their settlement and reversal see them: one header of the
// values every deal row has, and one table of what differs per member (the
// table, the ledger letters, where a paid transfer goes, whether a remainder
// needs a defined person, the descriptions of the postings). The settlement
// (deal_settlement.h) and the reversal (deal_reversal.h) run one code path
// over this table.

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

#include "construction/deal_direction.h"
#include "construction/doc_numbers.h"

enum class DealMember { Land, Materials, Expense, Unit };

struct DealMemberTraits {
  DealMember member;
  QString table;
  QString keyColumn;
  QChar letter;  // the party's ledger kind: "i", "p", "q", "r"
  QChar toAccountLetter;  // the to-account lines' ledger kind: "x", "m"; null when the member has none
  // A paid transfer goes through the cash box (land, units); otherwise through
  // the bank it names, or the cash box when it names none.
  bool paidTransfersThroughCash = true;
  // A remainder needs a defined person with a group (all but expenses).
  bool remainderNeedsPerson = true;
  // Keys from `nextHazinehID` (negative), else `nextFakID`.
  bool expenseKey = false;
  DocCounter counter = DocCounter::Land;
};
const DealMemberTraits& dealMemberTraits(DealMember member);

class Database;
class QSqlQuery;
class TableWriter;

// What every member's record stores alike: the project, the person's code,
// the dates and the settled amounts.
struct DealRecord {
  qint64 pid = 0;
  qint64 code = -1;  // the person's code; -1 when the name is no defined person
  QString tarikh;  // the deal's date
  QString tarikhv;  // entry date-time
  double naghd = 0, gn = 0, takhfif = 0, mondeh = 0;
  // The deal as stored when it was read for a change (storedDealState):
  // a change or delete refuses when the stored deal is no longer this.
  // Empty for a new deal.
  QVariantList asStored;
};
// The record's eight values from column `first` of `q` on, in the order
// above (a null code is -1).
void readDealRecord(const QSqlQuery& q, int first, DealRecord& record);
// The record's columns for a select, the person's code named `codeColumn`.
QString dealRecordColumns(const QString& codeColumn = QStringLiteral("code"));

// Writes a member's row of `table` through the save's writer: inserted when
// new, updated by its key on a change (exactly one row). `columns` and
// `values` pair up, the key last.
void writeDealRow(TableWriter& w, const QString& table, const QStringList& columns, const QVariantList& values,
                  bool change);

// What every deal row holds, as the postings read it.
struct DealHeader : DealRecord {
  DealMember member = DealMember::Land;
  qint64 key = 0;  // 0 while new
  QString kind;  // the deal's kind; expenses: `pardar`
  QString name;  // expenses: the expense's name
  double number = 0;  // the document number
  QString party;  // the person's name
  double total = 0;  // before the discount

  const DealMemberTraits& traits() const { return dealMemberTraits(member); }
  DealDirection direction() const;
  // S: kind + " زمین" / " مصالح" / " واحد ساختمانی", or "هزینه " + name.
  QString subject() const;
  QString numberText() const;
};

// The stored deal of a member by its key; nothing when there is none.
// `lock` holds its row for the caller's transaction (FOR UPDATE on
// PostgreSQL; SQLite's write transaction holds the whole file already).
std::optional<DealHeader> readDealHeader(Database& db, DealMember member, qint64 key, bool lock = false);

// The deal as stored, to tell whether another computer changed it since it
// was read: every column of its row, then a materials deal's lines or the
// units a unit invoice holds. Nothing when the row is gone.
std::optional<QVariantList> storedDealState(Database& db, DealMember member, qint64 key, bool lock = false);

// The stored deal locked for the caller's transaction, before anything of it
// is reversed: raises ChangedByOthers (the system's "changed or deleted by
// another user") when it is gone or no longer `asRead` (an empty `asRead` is
// not compared: the caller read nothing).
DealHeader lockDealAsRead(Database& db, DealMember member, qint64 key, const QVariantList& asRead);

// The descriptions of a deal's postings (P the project's name, E the party).
// The deal's journal row: S-T-سند N-پروژه P-E.
QString dealDocumentText(const DealHeader& deal, const QString& projectName);
// The party's ledger row: S-سند N-پروژه P.
QString dealLedgerText(const DealHeader& deal, const QString& projectName);
// The lead of the settlement's remainder, cash, non-cash and discount rows:
// S-E; expenses S-پروژه P-E.
QString dealPartText(const DealHeader& deal, const QString& projectName);
// The lead of the reversal's remainder, cash, non-cash and discount rows: S-E.
QString dealReversalPrefix(const DealHeader& deal);
// The discount's expense row: "تخفیف " S-E; materials add "-" P.
QString dealDiscountExpenseText(const DealHeader& deal, const QString& projectName);
// The journal row of an amount put on another person's account.
QString dealToAccountText(const DealHeader& deal, const QString& projectName, const QString& other);

// The description a new payment line starts with.
enum class DealLineKind { Cheque, ReceivedTransfer, PaidTransfer, ToAccount };
QString dealLineText(const DealHeader& deal, const QString& projectName, DealLineKind line);
