/*
 * Fills the statement's table model from ledger selects and reads the sums of open cheques beside
 * it. fillStatement() drives a run: it builds the select, clears the model, appends the archive
 * summary row when asked and then the person's rows, so the second append carries on from the
 * balance the first one left. The rows keep numbers and references into one shared text store, and
 * row(), cellText() and data() turn these back into strings on demand. Captions, widths and cell
 * texts all follow the order of StatementColumn and have to change together.
 */
#include "persons/statement.h"

#include <QSqlQuery>

#include "books/postings.h"
#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "foundation/failures.h"
#include "foundation/list_routines.h"
#include "foundation/messages.h"
#include "foundation/text/dates.h"
#include "foundation/text/values.h"
#include "persons/person_texts.h"

// Only the capital ledger's name, in any letter case, gives the capital word; every other table
// name falls to the persons' word.
QString bookWordOf(const QString& ledgerTable) {
  return ledgerTable.compare(words::ledgerCapital(), Qt::CaseInsensitive) == 0 ? words::bookCapital()
                                                                                : words::bookPersons();
}

// One caption per StatementColumn value, in that order, since headerData() indexes this list by
// section. Code and kind have empty captions, and the default widths give them 0, as they do PID,
// PK and st.
QStringList statementColumnCaptions() {
  return {QString(),           QString(),           persontext::colBalance(), persontext::colCredit(),
          persontext::colDebit(), persontext::colDescription(), persontext::colDate(), persontext::colNumber(),
          QStringLiteral("PID"), QStringLiteral("PK"), QStringLiteral("st")};
}

// The date column holds the time too.
QList<int> statementDefaultColumnWidths() { return {0, 0, 85, 83, 83, 200, 150, 40, 0, 0, 0}; }

OpenChequeSums readOpenChequeSums(Database& db, const QString& person, const QString& today) {
  return readOpenChequeSumsFrom(db, person, shamsiMinusDays(today, 3));
}

// The sums feed m1() to m3(). With a balance of 1000, received 200, paid 50 and spentToPerson 30,
// m1 is 1200, m2 is 920 and m3 is 1120.
OpenChequeSums readOpenChequeSumsFrom(Database& db, const QString& person, const QString& from) {
  OpenChequeSums s;
  s.from = from;
  // SUM over no rows is NULL in SQL, so a person without such cheques gets 0.
  auto sum = [&](const QString& where, const QVariantList& values) {
    const QVariant v = db.scalar(QStringLiteral("SELECT sum(mablaghch) FROM checkk WHERE ") + where, values);
    return v.isNull() ? 0.0 : v.toDouble();
  };
  s.received = sum(QStringLiteral("kind=? AND esmcode=? AND tarikh>=? AND status IN (?,?,?)"),
                   {words::received(), person, s.from, words::chequeNotPassed(), words::chequeDeposited(),
                    words::chequeSpent()});
  s.paid = sum(QStringLiteral("kind=? AND esmcode=? AND tarikh>=? AND status=?"),
               {words::paid(), person, s.from, words::chequeNotPassed()});
  // Here the person is matched in bankhesab, not in esmcode as in the two sums above: the cheque
  // came from someone else and was spent to this person.
  s.spentToPerson = sum(QStringLiteral("kind=? AND bankhesab=? AND tarikh>=? AND status=?"),
                        {words::received(), person, s.from, words::chequeSpent()});
  return s;
}

// Reads by position, so it depends on the column order of ledgerSelectColumns().
// StatementModel::append() reads the same positions in its own loop; a change of the columns has
// to reach all three.
StatementRow readStatementRow(const QSqlQuery& q) {
  StatementRow r;
  r.fchcode = q.value(0).toLongLong();
  r.kind = q.value(1).toString();
  r.esmcode = q.value(2).toString();
  r.tarikh = q.value(3).toString();
  r.sharh = q.value(4).toString();
  r.amount = q.value(5).toDouble();
  r.pid = q.value(6).toLongLong();
  r.pk = q.value(7).toString();
  r.st = q.value(8).toString();
  return r;
}

// ---------------------------------------------------------------- model

StatementModel::StatementModel(QObject* parent) : QAbstractTableModel(parent) {}

// Rows and texts go together, because the rows hold references into texts_.
void StatementModel::clear() {
  beginResetModel();
  rows_.clear();
  texts_.clear();
  balance_ = debit_ = credit_ = 0;
  endResetModel();
}

// The select is opened before the model reset begins, so an error thrown while opening it leaves
// the list as it was.
bool StatementModel::append(Database& db, const SqlFilter& select, const FillStep& step) {
  QSqlQuery q = select.open(db);
  q.setForwardOnly(true);
  // The totals restart from the balance the list had.
  debit_ = balance_ >= 0 ? balance_ : 0;
  // From here on debit_ + credit_ equals balance_, with credit_ kept at or below 0. After a
  // summary row of -500, the rows +200 and -100 give running balances of -300 and -400, a debit
  // total of 200 and a credit total of -600.
  credit_ = balance_ < 0 ? balance_ : 0;
  beginResetModel();
  // Numbering goes on from the rows already listed: after one summary row the first ledger row is
  // number 2.
  int number = static_cast<int>(rows_.size());
  int read = 0;
  bool finished = true;
  while (q.next()) {
    // The ledger columns in the order readStatementRow() takes them.
    StoredRow r;
    r.fchcode = q.value(0).toLongLong();
    r.kind = texts_.add(q.value(1));
    r.esmcode = texts_.add(q.value(2));
    r.tarikh = texts_.add(q.value(3));
    r.sharh = texts_.add(q.value(4));
    r.amount = q.value(5).toDouble();
    r.pid = q.value(6).toLongLong();
    r.pk = texts_.add(q.value(7));
    r.st = texts_.add(q.value(8));
    balance_ += r.amount;
    if (r.amount >= 0)
      debit_ += r.amount;
    else
      credit_ += r.amount;
    r.balance = balance_;
    r.number = ++number;
    rows_.push_back(r);
    ++read;
    // True at 256, 512 and so on, counting this call's rows only. The row is already stored and
    // added to the totals, so a stop here leaves list and totals in agreement.
    if (step && (read & 255) == 0 && !step(read)) {
      finished = false;
      break;
    }
  }
  endResetModel();
  return finished;
}

namespace {

// Used by both StatementRow::creditCell() and the model's credit cell, so the two show the same
// text. An amount of 0 counts as a debit and gives "0" here.
QString creditCellText(double amount) { return amount < 0 ? formatAmount(-amount) : QStringLiteral("0"); }

}  // namespace

QString StatementRow::creditCell() const { return creditCellText(amount); }

// Does not check i, which must lie between 0 and rowCount() - 1. The same holds for cellText();
// data() checks the row before calling it.
StatementRow StatementModel::row(int i) const {
  const StoredRow& s = rows_[i];
  StatementRow r;
  r.fchcode = s.fchcode;
  r.kind = texts_.text(s.kind);
  r.esmcode = texts_.text(s.esmcode);
  r.tarikh = texts_.text(s.tarikh);
  r.sharh = texts_.text(s.sharh);
  r.amount = s.amount;
  r.pid = s.pid;
  r.pk = texts_.text(s.pk);
  r.st = texts_.text(s.st);
  r.balance = s.balance;
  r.number = s.number;
  return r;
}

QString StatementModel::cellText(int i, int column) const {
  const StoredRow& r = rows_[i];
  switch (column) {
    case kStmtCode: return QString::number(r.fchcode);
    case kStmtKind: return texts_.text(r.kind);
    // The balance keeps its sign, while the credit cell below drops the minus.
    case kStmtBalance: return formatAmount(r.balance);
    case kStmtCredit: return creditCellText(r.amount);
    case kStmtDebit: return r.amount >= 0 ? formatAmount(r.amount) : QStringLiteral("0");
    case kStmtDescription: return texts_.text(r.sharh);
    case kStmtDate: return texts_.text(r.tarikh);
    case kStmtNumber: return QString::number(r.number);
    case kStmtPid: return QString::number(r.pid);
    case kStmtPk: return texts_.text(r.pk);
    case kStmtSt: return texts_.text(r.st);
    default: return QString();
  }
}

// A table has no child rows, so a valid parent gets 0, as Qt expects of a flat model.
int StatementModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int StatementModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kStatementColumns; }

QVariant StatementModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return QVariant();
  if (role == kListRowKeyRole) {
    // A ledger row by its kind and time: the ledger has no key of its own,
    // and a changed entry is posted again under a new document code at the
    // time it had. Rows alike in both are told apart by their order.
    const StoredRow& r = rows_[index.row()];
    return compositeListKey({texts_.text(r.kind), texts_.text(r.tarikh)});
  }
  if (role == Qt::DisplayRole) return cellText(index.row(), index.column());
  // Right-aligned on the screen whatever the view's direction: the archive
  // window shows these rows right to left, the statement left to right.
  if (role == Qt::TextAlignmentRole) return QVariant(Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter);
  return QVariant();
}

QVariant StatementModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // The range check comes before at(), which must not be given an index outside the list. Vertical
  // headers and other roles go to the base class.
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < kStatementColumns)
    return statementColumnCaptions().at(section);
  return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags StatementModel::flags(const QModelIndex& index) const {
  return QAbstractTableModel::flags(index) | (index.isValid() ? Qt::ItemIsDragEnabled : Qt::NoItemFlags);
}

QStringList StatementModel::mimeTypes() const { return listRowsMimeTypes(); }

QMimeData* StatementModel::mimeData(const QModelIndexList& indexes) const { return listRowsMimeData(this, indexes); }

int totalColourSign(double value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

// ---------------------------------------------------------------- the filter's confirm

StatementFillResult fillStatement(Database& db, Database* prefDb, const StatementBook& book,
                                  const StatementFilterChoices& choices, const QString& today, StatementModel& model,
                                  const FillStep& step) {
  StatementFillResult result;
  // Checked before anything is touched, so the model keeps its old rows when no kind is chosen.
  if (!choices.anyKindChosen()) {
    warn(persontext::filterWarningCaption(), persontext::noKindChosen());
    result.status = StatementFillResult::NoKind;
    return result;
  }
  result.archiveEnabled = !choices.archived;
  try {
    // Built before the model is cleared: a project code that is no number throws here, and the old
    // list stays on the screen.
    const SqlFilter select = buildStatementListQuery(choices, book.person, book.ledgerTable);
    model.clear();
    // The summary row goes in first so that its amount opens the running balance. It is left out
    // with archived rows, whose own amounts are then listed.
    if (!choices.archived && choices.summaryRow) model.append(db, buildSummaryRowQuery(book.person, book.ledgerTable));
    const bool finished = model.append(db, select, step);
    result.status = finished ? StatementFillResult::Filled : StatementFillResult::Cancelled;
    result.sums = readOpenChequeSums(db, book.person, today);
  } catch (const AppError& e) {
    fail(persontext::filterWarningCaption(), e.text());
    result.status = StatementFillResult::Failed;
    return result;
  } catch (const std::exception& e) {
    showQueryError(e, QueryRunner::Select);
    result.status = StatementFillResult::Failed;
    return result;
  }
  // Also reached after a cancelled fill. A failed save is shown but leaves the result's status as
  // the fill set it.
  if (choices.save && prefDb) {
    try {
      saveStatementFilter(*prefDb, choices);
    } catch (const std::exception& e) {
      failWith(persontext::errorCaption(), QString(), e);
    }
  }
  return result;
}
