#pragma once
// A person's statement: the ledger rows of one person in one book with their
// running balance, the debit, credit and balance totals, and the three
// balances without the cheques still open. The rows are read once, as typed
// values; the cells are their display texts.

#include <QAbstractTableModel>
#include <QString>
#include <functional>

#include "books/stored_words.h"
#include "foundation/db/query_routines.h"
#include "foundation/row_store.h"
#include "persons/statement_filter.h"

class Database;

// Whose account a statement shows and in which book.
struct StatementBook {
  QString person;  // the master row's `esm`, the `esmcode` of every ledger row
  QString ledgerTable = QStringLiteral("ashkhas");  // or "ashkhas2"
  QString bookWord = QStringLiteral("اشخاص");  // `nov` of the person-side day-book rows
  qint64 projectId = -1;  // a construction project's statement, -1 none
  QString pk = words::sourceDocument();  // partnership kind given to new entries

  QString masterTable() const { return QStringLiteral("m") + ledgerTable; }
  QString archiveTable() const { return QStringLiteral("b") + ledgerTable; }
  bool isProjectStatement() const { return projectId != -1; }
};

// The book word of a ledger table: "اشخاص" for ashkhas, "سرمایه" for ashkhas2.
QString bookWordOf(const QString& ledgerTable);

// One ledger row as the statement lists it.
struct StatementRow {
  qint64 fchcode = 0;
  QString kind;
  QString esmcode;
  QString tarikh;  // date-time as stored
  QString sharh;
  double amount = 0;  // signed: > 0 the person owes more
  qint64 pid = -1;
  QString pk;
  QString st;
  // Set by the fill.
  double balance = 0;  // running balance after this row
  int number = 0;  // row number, from 1

  double debit() const { return amount >= 0 ? amount : 0; }
  double credit() const { return amount < 0 ? -amount : 0; }
  // The credit cell as the statement shows it: the amount, or "0" for a debit.
  QString creditCell() const;
};

class QSqlQuery;
// The row at the query's position, read from the ledger columns in order
// (ledgerSelectColumns()); the fill's balance and number are left at 0.
StatementRow readStatementRow(const QSqlQuery& query);

// The cells of a statement row, in this order.
enum StatementColumn : int {
  kStmtCode = 0,
  kStmtKind,
  kStmtBalance,
  kStmtCredit,
  kStmtDebit,
  kStmtDescription,
  kStmtDate,
  kStmtNumber,
  kStmtPid,
  kStmtPk,
  kStmtSt,
  kStatementColumns,
};
QStringList statementColumnCaptions();
// The widths "اندازه پيش فرض ستون ها" restores.
QList<int> statementDefaultColumnWidths();

// The sums of the person's cheques due from three days before today on that
// the balances without documents leave out.
struct OpenChequeSums {
  QString from;  // three days before today
  double received = 0;  // received cheques open, deposited or spent
  double paid = 0;  // paid cheques still open
  double spentToPerson = 0;  // received cheques spent to the person

  double m1(double balance) const { return balance + received; }
  double m2(double balance) const { return balance - (paid + spentToPerson); }
  double m3(double balance) const { return m1(balance) + m2(balance) - balance; }
};
OpenChequeSums readOpenChequeSums(Database& db, const QString& person, const QString& today);
// The same sums of the cheques due from `from` on.
OpenChequeSums readOpenChequeSumsFrom(Database& db, const QString& person, const QString& from);

// A fill's step: runs every 256 rows with the count read so far; false stops
// the fill, keeping the rows read.
using FillStep = std::function<bool(int)>;

class StatementModel : public QAbstractTableModel {
 public:
  explicit StatementModel(QObject* parent = nullptr);

  // Empties the list and starts the balance from 0.
  void clear();
  // Appends the rows of the select, continuing the running balance and the
  // row numbers; the debit and credit totals restart from the balance the
  // list had. Gives false when the step stopped it.
  bool append(Database& db, const SqlFilter& select, const FillStep& step = {});

  // The rows as their values (their texts made for the caller).
  RowRange<StatementModel, StatementRow> rows() const { return RowRange<StatementModel, StatementRow>(this); }
  StatementRow row(int i) const;
  double balance() const { return balance_; }
  double debitTotal() const { return debit_; }
  // Shown positive.
  double creditTotal() const { return -credit_; }

  QString cellText(int row, int column) const;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  // Rows are dragged onto the window's buttons (listRowsMimeData).
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QModelIndexList& indexes) const override;

 private:
  // A row as the list keeps it: its numbers, and its texts in `texts_`.
  struct StoredRow {
    qint64 fchcode = 0;
    qint64 pid = -1;
    double amount = 0;
    double balance = 0;
    int number = 0;
    TextStore::Ref kind;
    TextStore::Ref esmcode;
    TextStore::Ref tarikh;
    TextStore::Ref sharh;
    TextStore::Ref pk;
    TextStore::Ref st;
  };

  RowStore<StoredRow> rows_;
  TextStore texts_;
  double balance_ = 0;
  double debit_ = 0;
  double credit_ = 0;  // negative
};

// The colour a total takes: -1 red below 0, 0 black, 1 blue above 0.
int totalColourSign(double value);

// What the statement's filter run did.
struct StatementFillResult {
  enum Status {
    NoKind,  // no kind box ticked: the warning was shown, nothing ran
    Failed,  // the select failed: its message was shown
    Filled,
    Cancelled,  // the step stopped the fill: the rows read stay
  };
  Status status = Filled;
  bool archiveEnabled = true;  // false while archived rows are listed
  OpenChequeSums sums;
};

// The filter's confirm on a statement: checks the kind boxes, lists the
// archive summary row first when asked (not with archived rows), appends the
// person's rows, reads the open cheque sums and saves the choices when asked
// to (`prefDb` may be null). `today` is today's date text.
StatementFillResult fillStatement(Database& db, Database* prefDb, const StatementBook& book,
                                  const StatementFilterChoices& choices, const QString& today, StatementModel& model,
                                  const FillStep& step = {});
