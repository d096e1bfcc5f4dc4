/*
 * Turns the filter into a select with bound values, reads the result into a compact table model
 * with its sums, and writes the settled state back. Rows keep references into a shared text store,
 * so rows and texts are emptied together. Settling comes in two forms: one sets the state of
 * chosen rows whatever it was, the other succeeds only on a row that is still open and can run
 * inside a payment's transaction. The remaining functions keep the user's last inputs in ini
 * files, some of them also in the start-up settings.
 */
#include "invoicing/installment_book.h"

#include <QBrush>
#include <QColor>
#include <QSqlQuery>

#include "books/fiscal_year.h"
#include "books/startup_settings.h"
#include "books/stored_words.h"
#include "foundation/db/changed_by_others.h"
#include "foundation/db/database.h"
#include "foundation/db/db_texts.h"
#include "foundation/list_routines.h"
#include "foundation/settings/data_folder.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/settings_files.h"
#include "foundation/text/values.h"
#include "invoicing/installment_texts.h"

namespace {

// The columns the sort fields order by, in the filter's order; a field
// outside them orders by due date.
const char* const kInstallmentSortColumns[] = {"tghest.tarikh", "tghest.shid", "tghest.nov", "tghest.state",
                                               "tghest.mablagh"};

QString installmentChoicesPath() { return dataPath(QStringLiteral("ghestinew.ini")); }

}  // namespace

InstallmentBookFilter unpaidInstallmentsFilter(const QString& today) {
  InstallmentBookFilter f;
  f.dueRange = true;
  // The bounds are compared as text, and this one sorts before every real date written year first.
  // The range includes both ends, so installments due today are listed.
  f.dueFrom = QStringLiteral("0000/00/00");
  f.dueTo = today;
  f.settled = false;
  f.open = true;
  return f;
}

// Values are appended in the order their question marks enter the text: the two dates, the person,
// the kind. A new condition has to add its mark and its value at the same place in that order.
InstallmentBookSelect installmentBookSelect(const InstallmentBookFilter& f) {
  QStringList where;
  InstallmentBookSelect s;
  if (f.dueRange) {
    where << QStringLiteral("tghest.tarikh BETWEEN ? AND ?");
    s.values << f.dueFrom << f.dueTo;
  }
  if (f.personOn) {
    where << QStringLiteral("tghest.shid = ?");
    s.values << f.personCode;
  }
  // Equal flags add no condition, so both boxes cleared lists the same rows as both ticked. The
  // state is a fixed number in the text and needs no bound value.
  if (f.settled != f.open) where << (f.settled ? QStringLiteral("tghest.state <> 0") : QStringLiteral("tghest.state = 0"));
  if (f.received != f.paid) {
    where << QStringLiteral("tghest.nov = ?");
    s.values << (f.received ? words::installmentReceive() : words::installmentPay());
  }
  // The left join keeps installments whose person is not in mashkhas; their name is then null.
  // fill reads these columns by position, so their order must match its value() indexes.
  s.sql = QStringLiteral(
      "SELECT tghest.Id, tghest.fakid, tghest.shid, tghest.tarikh, tghest.mablagh, tghest.state, tghest.nov, "
      "mashkhas.esm FROM tghest LEFT JOIN mashkhas ON mashkhas.code = tghest.shid");
  if (!where.isEmpty()) s.sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
  const int sort = static_cast<int>(f.sort);
  // The sort field is an index into kInstallmentSortColumns, which must keep the order of
  // InstallmentSort: Kind is 2 and picks tghest.nov. Column names cannot be bound, so only names
  // from that array reach the text.
  const bool known = sort >= 0 && sort < static_cast<int>(std::size(kInstallmentSortColumns));
  const QString dir = f.descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
  // The key follows in the same direction, so rows with equal sort values keep a fixed order from
  // one reading to the next.
  s.sql += QStringLiteral(" ORDER BY ") + QLatin1String(known ? kInstallmentSortColumns[sort] : kInstallmentSortColumns[0]) +
           dir + QStringLiteral(", tghest.Id") + dir;
  return s;
}

// A stored kind other than the receive word counts as paid, as it does in the sums of fill.
bool InstallmentBookRow::received() const { return kind == words::installmentReceive(); }

// ---------------------------------------------------------------- the model

InstallmentBookModel::InstallmentBookModel(QObject* parent) : QAbstractTableModel(parent) {}

void InstallmentBookModel::clear() {
  beginResetModel();
  rows_.clear();
  texts_.clear();
  receivedSum_ = paidSum_ = 0;
  endResetModel();
}

// Rebuilds the whole list inside one model reset and adds each amount to one of the two sums as it
// is read, so sums and rows come from the same result.
void InstallmentBookModel::fill(Database& db, const InstallmentBookFilter& filter) {
  const InstallmentBookSelect s = installmentBookSelect(filter);
  beginResetModel();
  rows_.clear();
  texts_.clear();
  receivedSum_ = paidSum_ = 0;
  try {
    QSqlQuery q = db.query(s.sql, s.values);
    q.setForwardOnly(true);
    const QString receivedWord = words::installmentReceive();
    while (q.next()) {
      Stored r{};
      r.id = q.value(0).toLongLong();
      r.fakid = q.value(1).toLongLong();
      r.shid = q.value(2).toLongLong();
      r.due = texts_.add(q.value(3));
      r.amount = q.value(4).toDouble();
      r.settled = q.value(5).toInt() != 0;
      r.kind = texts_.add(q.value(6));
      // The comparison is done once per row and kept, so data() can choose a colour without
      // comparing texts on each repaint.
      r.received = texts_.view(r.kind) == receivedWord;
      r.name = texts_.add(q.value(7));
      if (r.received) receivedSum_ += r.amount;
      else paidSum_ += r.amount;
      rows_.push_back(r);
    }
  } catch (...) {
    // The reset has to be closed on failure too, or attached views would wait for its end. Rows
    // and sums read before the failure stay in the model.
    endResetModel();
    throw;
  }
  // A kind left out of the filter shows no sum.
  if (filter.received != filter.paid) {
    if (!filter.received) receivedSum_ = 0;
    if (!filter.paid) paidSum_ = 0;
  }
  endResetModel();
}

// The index is not checked here: i must lie between 0 and rowCount() - 1. The texts are copied out
// of the store, so the result outlives the next fill.
InstallmentBookRow InstallmentBookModel::row(int i) const {
  const Stored& s = rows_[static_cast<size_t>(i)];
  InstallmentBookRow r;
  r.id = s.id;
  r.fakid = s.fakid;
  r.shid = s.shid;
  r.dueDate = texts_.text(s.due);
  r.personName = texts_.text(s.name);
  r.amount = s.amount;
  r.kind = texts_.text(s.kind);
  r.settled = s.settled;
  return r;
}

double InstallmentBookModel::sumOf(const QList<int>& rows) const {
  double sum = 0;
  for (int r : rows)
    if (r >= 0 && r < rowCount()) sum += amount(r);
  return sum;
}

int InstallmentBookModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int InstallmentBookModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kInstColumns; }

QString InstallmentBookModel::cellText(int row, int column) const {
  const Stored& s = rows_[static_cast<size_t>(row)];
  switch (column) {
    // This is the position in the current order, counted from 1; it changes with the sort, while
    // the stored Id does not.
    case kInstRow: return QString::number(row + 1);
    case kInstDue: return texts_.text(s.due);
    case kInstPersonCode: return QString::number(s.shid);
    case kInstPersonName: return texts_.text(s.name);
    case kInstAmount: return formatAmount(s.amount);
    case kInstKind: return texts_.text(s.kind);
    case kInstState: return s.settled ? insttext::settledWord() : insttext::openWord();
    default: return QString();
  }
}

QVariant InstallmentBookModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const Stored& s = rows_[static_cast<size_t>(index.row())];
  // The key is the same for every column, so a row can be found again by its Id after a refill has
  // moved it.
  if (role == kListRowKeyRole) return s.id;
  if (role == Qt::DisplayRole) return cellText(index.row(), index.column());
  if (role == Qt::ForegroundRole) {
    if (index.column() == kInstKind) return QBrush(s.received ? QColor(Qt::red) : QColor(Qt::blue));
    if (index.column() == kInstState) return QBrush(s.settled ? QColor(Qt::darkGreen) : QColor(Qt::darkRed));
  }
  if (role == Qt::TextAlignmentRole && index.column() == kInstAmount)
    return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
  return {};
}

QVariant InstallmentBookModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
  switch (section) {
    case kInstRow: return insttext::rowColumn();
    case kInstDue: return insttext::bookDueColumn();
    case kInstPersonCode: return insttext::personCodeColumn();
    case kInstPersonName: return insttext::personNameColumn();
    case kInstAmount: return insttext::amountColumn();
    case kInstKind: return insttext::kindColumn();
    case kInstState: return insttext::stateColumn();
    default: return {};
  }
}

// ---------------------------------------------------------------- writes

void setInstallmentsSettled(Database& db, const QList<qint64>& ids, bool settled) {
  BooksTransaction tx(db);
  for (qint64 id : ids) {
    try {
      // NoRow::ChangedByOthers turns an update that finds no row into a DbError of kind
      // RowChanged. It is translated below into the exception carrying the user's text; leaving
      // the loop this way skips the commit for the earlier ids too.
      tx.writer().update(QStringLiteral("tghest"), {setTo(QStringLiteral("state"), settled ? 1 : 0)},
                         {eq(QStringLiteral("Id"), id)}, NoRow::ChangedByOthers);
    } catch (const DbError& e) {
      if (e.kind() == DbError::Kind::RowChanged) throw ChangedByOthers(dbtext::rowChangedOrDeleted());
      throw;
    }
  }
  tx.commit();
}

// Repeats the columns of installmentBookSelect in the same order for a single key, bypassing the
// model, so the caller sees the stored state and not the list's copy.
std::optional<InstallmentBookRow> readInstallment(Database& db, qint64 id) {
  QSqlQuery q = db.query(QStringLiteral("SELECT tghest.Id, tghest.fakid, tghest.shid, tghest.tarikh, tghest.mablagh, "
                                        "tghest.state, tghest.nov, mashkhas.esm FROM tghest LEFT JOIN mashkhas ON "
                                        "mashkhas.code = tghest.shid WHERE tghest.Id = ?"),
                         {id});
  if (!q.next()) return std::nullopt;
  InstallmentBookRow r;
  r.id = q.value(0).toLongLong();
  r.fakid = q.value(1).toLongLong();
  r.shid = q.value(2).toLongLong();
  r.dueDate = q.value(3).toString();
  r.amount = q.value(4).toDouble();
  r.settled = q.value(5).toInt() != 0;
  r.kind = q.value(6).toString();
  r.personName = q.value(7).toString();
  return r;
}

void markInstallmentSettled(Database& db, qint64 id) {
  BooksTransaction tx(db);
  // The condition decides between computers: on PostgreSQL a second update
  // waits for the first one's commit and then finds the row settled; SQLite
  // writes one transaction at a time.
  if (tx.writer().update(QStringLiteral("tghest"), {setTo(QStringLiteral("state"), 1)},
                         {eq(QStringLiteral("Id"), id), eq(QStringLiteral("state"), 0)}) != 1) {
    // No match means either that the row is gone or that its state is no longer 0. Looking the Id
    // up without the state tells the two apart and picks the message.
    const bool gone = !db.scalar(QStringLiteral("SELECT Id FROM tghest WHERE Id = ?"), {id}).isValid();
    throw ChangedByOthers(gone ? dbtext::rowChangedOrDeleted() : insttext::alreadySettled());
  }
  tx.commit();
}

PostingContext installmentSettlingContext(const PostingContext& ctx, qint64 id) {
  // Works on a copy, so the caller's context stays usable for other postings. The id is captured
  // by value because the function runs later, when the payment is posted.
  PostingContext settling = ctx;
  settling.alongside = [id](Database& db) { markInstallmentSettled(db, id); };
  return settling;
}

qint64 openInstallmentsDue(Database& db, const QString& today) {
  // The day itself counts as due. A null due date is not counted, since its comparison is never
  // true.
  return db.scalar(QStringLiteral("SELECT count(Id) FROM tghest WHERE tarikh <= ? AND state = 0"), {today})
      .toLongLong();
}

// A missing invoice or person is no error: its values stay empty while the labels still appear, so
// the layout of the text does not change.
InstallmentDetails installmentDetails(Database& db, const InstallmentBookRow& row) {
  InstallmentDetails d;
  QString number, date;
  QSqlQuery invoice =
      db.query(QStringLiteral("SELECT faknum, tarikh FROM faktorl WHERE fakcode = ? ORDER BY mrowid"), {row.fakid});
  if (invoice.next()) {
    number = invoice.value(0).toString();
    // Ten characters hold a date such as 1400/01/01; whatever follows it in the stored text is cut
    // off.
    date = invoice.value(1).toString().left(10);
  }
  d.caption = insttext::detailsLead() + number + insttext::detailsDate() + date;
  QString phone, guarantor, address, description;
  QSqlQuery person =
      db.query(QStringLiteral("SELECT phone, ezamen, address, tozihat FROM mashkhas WHERE code = ?"), {row.shid});
  if (person.next()) {
    phone = person.value(0).toString();
    guarantor = person.value(1).toString();
    address = person.value(2).toString();
    description = person.value(3).toString();
  }
  const QString crlf = QStringLiteral("\r\n");
  d.text = phone + crlf + insttext::guarantorLine() + crlf + guarantor + crlf + insttext::addressLine() + crlf +
           address + crlf + insttext::descriptionLine() + crlf + description;
  return d;
}

// ---------------------------------------------------------------- remembered choices

CalculatorMemory readCalculatorMemory() {
  IniFile ini(programIniPath());
  const QString other = QStringLiteral("other");
  CalculatorMemory m;
  // The struct's own value is passed as the default, so a missing key leaves the rate at 2.5.
  m.rate = ini.readFloat(other, QStringLiteral("BahreGhesti"), m.rate);
  m.months = ini.readFloat(other, QStringLiteral("frmbahrehMahGhesti"), m.months);
  return m;
}

void writeCalculatorMemory(const CalculatorMemory& memory) {
  IniFile ini(programIniPath());
  const QString other = QStringLiteral("other");
  // Section and keys must stay the same as in readCalculatorMemory, or the remembered values would
  // not be found again.
  ini.writeFloat(other, QStringLiteral("BahreGhesti"), memory.rate);
  ini.writeFloat(other, QStringLiteral("frmbahrehMahGhesti"), memory.months);
  ini.save();
}

InterestChoices readInterestChoices() {
  IniFile ini(installmentChoicesPath());
  const QString ghest = QStringLiteral("ghest");
  InterestChoices c;
  // These choices have a file of their own beside the data, apart from the program's ini file used
  // by the calculator.
  c.spread = ini.readBool(ghest, QStringLiteral("pakhsh"), c.spread);
  c.addRow = ini.readBool(ghest, QStringLiteral("add"), c.addRow);
  return c;
}

void writeInterestChoices(const InterestChoices& choices) {
  IniFile ini(installmentChoicesPath());
  const QString ghest = QStringLiteral("ghest");
  ini.writeBool(ghest, QStringLiteral("pakhsh"), choices.spread);
  ini.writeBool(ghest, QStringLiteral("add"), choices.addRow);
  ini.save();
}

void rememberInstallmentInputs(double rate, double months, double period) {
  StartupSettings& s = startupSettings();
  // The start-up settings are changed along with the file, so the running program has the new
  // values without reading the file again.
  s.installmentInterest = rate;
  s.installmentMonths = months;
  s.installmentInterval = period;
  IniFile ini(programIniPath());
  const QString section = QStringLiteral("secghestnew");
  ini.writeFloat(section, QStringLiteral("bahrehTasFrm"), rate);
  ini.writeFloat(section, QStringLiteral("tedadmahTasFrm"), months);
  ini.writeFloat(section, QStringLiteral("intervalTasFrm"), period);
  ini.save();
}

void rememberInstallmentPrint(bool print) {
  startupSettings().printInstallments = print;
  IniFile ini(programIniPath());
  ini.writeBool(QStringLiteral("other"), QStringLiteral("prnGhest"), print);
  ini.save();
}

void rememberAutoInstallmentCheck(bool on) {
  StartupSettings& s = startupSettings();
  s.autoInstallmentCheck = on;
  // The timer needs both the choice and installments in use. With `on` true and useInstallments
  // false it stays off, yet the file below still records the choice as true.
  s.installmentTimer = on && s.useInstallments;
  IniFile ini(programIniPath());
  ini.writeBool(QStringLiteral("other"), QStringLiteral("timer_ghest"), on);
  ini.save();
}
