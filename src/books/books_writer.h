#pragma once
// The one door of every write of the books: each INSERT, UPDATE and DELETE of
// a table of the main database goes through a TableWriter, and only an open
// transaction hands one out (each kind its own: BooksTransaction,
// YearAloneTransaction, ExclusiveTransaction, SchemaTransaction). Database
// refuses any other write of those tables (Database::guardWrites), so a writer
// cannot forget the door.
//
// The door judges each value by its column, by the one table of what each
// column holds (books/schema/schema.h: columnBounds, and through
// writtenValueFault of books/schema/column_values.h the same rule every
// restore road judges a file by): a number within its column's range or
// digits, a text within its width, in UTF-8 and without NUL, a date in its
// column's forms, a GUID where a GUID belongs; a whole number goes into a
// text column as its digits, and nothing else but a text does. A value
// beyond its column is refused before anything is written
// (ValueBeyondColumn, in Persian naming the field, the row and the bound),
// alike on both engines. What the database computes (updateComputed,
// addToRow, insertSelected) is judged by the same routine before it is
// written.
//
// A BooksTransaction's writer also asks the year of every row it writes or
// takes away:
// - a column that holds the row's moment (ColumnDef::moment) takes only a
//   moment this transaction's check gave (PostingMoment, asked again at the
//   write: a moment kept past its transaction, or one a year switch closed
//   meanwhile, is refused) or a note's moment (NoteMoment);
// - a row of a table whose rows belong to the year of their moment
//   (TableDef::yearRows) is deleted, or has a figure changed (an amount or
//   its moment, but a column the table carries into later years), only while
//   its stored moment lies in the active year: ClosedYearRefusal otherwise,
//   with the text of a delete or of a save. A row of the year with no moment
//   of its own (TableDef::yearOf: a receipt's line) is asked the moment of
//   the document it names, and so is a row inserted into such a document; an
//   insert that leaves a year row's moment out is refused.
// The writers of the other kinds copy stored rows with their stored moments
// (the year switch, the archive, compaction, the container's restore, the
// tables' default rows and key counters): their values are judged alike; they
// ask no year, which they hold alone or need not hold.

#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

#include "books/column_values.h"
#include "books/posting_moment.h"
#include "foundation/db/database.h"
#include "foundation/db/sql_builders.h"

class BooksTransaction;
struct DoorTableFacts;

// A condition in the program's own SQL ("fakcode = ? AND kind IN (?, ?)",
// "code IN (SELECT ...)"), with the values of its placeholders. Never a
// user's text: the values are bound.
struct RowFilter {
  QString sql;
  QVariantList values = {};
};

// A column set to an expression of the program's own over the row's columns
// (", ?" placeholders bound in order): "ghymat", "round(ghymat / ?, 3)".
struct ComputedAssignment {
  QString column;
  QString expression;
  QVariantList values = {};
};

// A moment as a bound value for a writer's row (the door binds its text, or
// its date and time for a table that keeps them apart).
QVariant momentValue(const PostingMoment& at);
QVariant momentValue(const NoteMoment& at);

class TableWriter {
 public:
  // Which transaction hands it out; the key is the transaction's own.
  enum class Kind { Books, YearAlone, Exclusive, Schema, Test };
  class Key {
   private:
    Key() {}
    friend class BooksTransaction;
    friend class YearAloneTransaction;
    friend class ExclusiveTransaction;
    friend class SchemaTransaction;
    friend class TestTransaction;  // the tests' support alone (one definition, checked)
  };
  TableWriter(const Key&, Transaction& tx, Kind kind, BooksTransaction* books = nullptr);
  ~TableWriter();
  TableWriter(const TableWriter&) = delete;
  TableWriter& operator=(const TableWriter&) = delete;

  Database& database() const { return db_; }
  Kind kind() const { return kind_; }

  // One row: the columns as a statement lists them ("fakcode,kind,faknum")
  // and the values bound in their order. `subject` names the row in a
  // refusal (an article, a person) where its field alone does not. Gives
  // the rows inserted.
  int insert(const QString& table, const QString& columns, const QVariantList& values,
             const QString& subject = QString());
  // The same, giving the key the database filled in `keyColumn`; with no
  // column, a row of the table's defaults (a key table's next key).
  qint64 insertReturningKey(const QString& table, const QString& columns, const QVariantList& values,
                            const QString& keyColumn, const QString& subject = QString());
  // One row where it is not there yet: a row its key or a unique index
  // refuses is left out quietly (a default row), under a savepoint of its
  // own. Gives whether it was inserted.
  bool tryInsert(const QString& table, const QString& columns, const QVariantList& values);
  // One row, or, when a row of the same `conflictColumns` (a unique key, or
  // the expressions of a unique index as the schema declares them) is there:
  // nothing (`updateColumns` empty), or those of its columns set to the
  // row's values. Gives the rows inserted or changed.
  int upsert(const QString& table, const QString& columns, const QVariantList& values, const QString& conflictColumns,
             const QString& updateColumns = QString(), const QString& subject = QString());

  // Sets columns of the rows the conditions pick; gives their number. At
  // least one condition. What no row, or more than one, means: `noRow`
  // (NoRow::Quiet any number; the others: exactly one row, or the refusal
  // of a row another user changed or deleted).
  int update(const QString& table, const QList<Assignment>& assignments, const QList<Condition>& where,
             NoRow exactlyOne = NoRow::Quiet, const QString& subject = QString());
  int update(const QString& table, const QList<Assignment>& assignments, const RowFilter& where,
             NoRow exactlyOne = NoRow::Quiet, const QString& subject = QString());
  // Sets columns to expressions of the row's own values: every row the
  // filter picks is written only when each result is a value its column
  // holds, judged as a value given to the door is (one read of the results
  // before the update); otherwise nothing is, and ValueBeyondColumn names the
  // first refused, with `subject`, or else the row's `namedBy` (a column or
  // expression of the row: an article's name). Gives the rows changed.
  int updateComputed(const QString& table, const QList<ComputedAssignment>& assignments, const RowFilter& where,
                     const QString& subject = QString(), const QString& namedBy = QString());
  // Moves numbers of the row `where` picks by signed amounts, with further
  // columns set to values (books/column_values.h, addToRow).
  int addToRow(const QString& table, const QList<ColumnMove>& moves, const QList<Condition>& where,
               const RowMove& rest = {});

  // Deletes the rows the conditions pick; gives their number. At least one
  // condition. With `mustExist`, no row is the refusal "رکورد مورد نظر حذف
  // شده است" (another user deleted it first).
  int remove(const QString& table, const QList<Condition>& where, bool mustExist = false);
  int remove(const QString& table, const RowFilter& where, bool mustExist = false);
  // The one row the conditions pick: none, or more than one, is the refusal
  // of a row another user changed or deleted, and the transaction rolls back.
  void removeOne(const QString& table, const QList<Condition>& where);
  // Every row of a table (the kinds that hold the books alone: a restore's
  // replacement of the tables, the deletion of all data).
  int removeAll(const QString& table);

  // The rows a select of the books gives, inserted as they come (a year's
  // closing rows, rows copied to and from an archive): every row is judged
  // by the columns it goes into before any is written. Not for a
  // BooksTransaction, whose rows carry the moments it checked.
  int insertSelected(const QString& table, const QString& columns, const QString& select,
                     const QVariantList& values = {});

  // The writer of the transaction open innermost on the connection; a write
  // of the books outside any transaction is refused (AppError).
  static TableWriter& of(Database& db);

 private:
  friend TableWriter* openWriterOf(Database& db);
  struct Plan;
  const Plan& plan(const QString& table, const QString& columns);
  QVariantList judged(const Plan& plan, const QVariantList& values, const QString& subject);
  QVariant judgedValue(const DoorTableFacts& table, int column, const QVariant& value, const QString& subject);
  // A value the database computed, as it gives it, judged as a given value.
  void judgedResult(const DoorTableFacts& table, int column, const QVariant& result, const QString& subject);
  void judgeAssignments(const QString& table, const QList<Assignment>& assignments, QVariantList& bound,
                        QStringList& sets, const QString& subject);
  // The year's question of the rows `where` picks, before they are deleted
  // or a figure of theirs changes.
  void askYearOfRows(const QString& table, const QString& whereSql, const QVariantList& whereValues, bool removal);
  bool changesFigure(const QString& table, const QStringList& columns) const;
  // The year's question of a row inserted: it carries its moment, or the
  // row whose year it belongs to lies in the active year.
  void askYearOfInsert(const Plan& plan, const QVariantList& bound);
  // The year's question of the document a row of `table` names by `link`.
  void askYearOfDocument(const DoorTableFacts& table, const QVariant& link);
  // A row written with a checked moment, which rows of other tables may name
  // as the row whose year they belong to: known as of the active year.
  void noteRowOfTheYear(const Plan& plan, const QVariantList& bound, const QString& keyColumn = QString(),
                        const QVariant& key = QVariant());
  static QString yearRowKey(const DoorTableFacts& table, const QVariant& value);
  void refuseEnded() const;

  Database& db_;
  Transaction& tx_;
  Kind kind_;
  BooksTransaction* books_;
  TableWriter* before_ = nullptr;
  // Rows (table and key) this transaction knows to be of the active year.
  QSet<QString> rowsOfTheYear_;
};

// Runs `work` with the writer of the transaction open on the connection, or,
// outside any, in a BooksTransaction of its own that it commits: a write of
// one statement that belongs to no larger piece of work (a setting of the
// books, a reminder). Gives what the work gives.
template <typename Work>
auto writeBooks(Database& db, Work&& work) -> decltype(work(std::declval<TableWriter&>()));
TableWriter* openWriterOf(Database& db);
void runInOwnBooksTransaction(Database& db, const std::function<void(TableWriter&)>& work);

template <typename Work>
auto writeBooks(Database& db, Work&& work) -> decltype(work(std::declval<TableWriter&>())) {
  if (TableWriter* open = openWriterOf(db)) return work(*open);
  using Result = decltype(work(std::declval<TableWriter&>()));
  if constexpr (std::is_void_v<Result>) {
    runInOwnBooksTransaction(db, [&](TableWriter& w) { work(w); });
  } else {
    std::optional<Result> result;
    runInOwnBooksTransaction(db, [&](TableWriter& w) { result.emplace(work(w)); });
    return std::move(*result);
  }
}

// The rows of a filter as a condition list gives them (" WHERE ..."), for
// the statements the door builds.
RowFilter filterOf(Database& db, const QList<Condition>& conditions);
