/*
 * Reads cheque rows from `checkk` or `bcheckk` and serves them to item views. Two ways in share
 * one column order: readChequeRecord() fills a typed record, while ChequeListModel::append() puts
 * the columns straight into stored rows whose texts live in one TextStore. record() and
 * appendRecord() convert between the two forms through copyChequeFields(). data() works out cells
 * and colours on request, so they follow the tab flag and due dates set at that moment. The free
 * functions around the model give tab widths, colours and menu captions and keep no state.
 */
#include "banking/cheques.h"

#include <QSqlQuery>

#include "banking/cheque_texts.h"
#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "foundation/db/row_reader.h"
#include "foundation/db/sql_builders.h"
#include "foundation/list_routines.h"
#include "foundation/text/values.h"
#include "persons/statement.h"

bool ChequeRecord::isTransfer() const { return status == words::chequeTransfer(); }
bool ChequeRecord::isPaid() const { return kind == words::paid(); }
QString ChequeRecord::ledgerTable() const { return ashkhasTable.isEmpty() ? words::ledgerPersons() : ashkhasTable; }
// With both columns empty this falls back twice: ledgerTable() gives the persons' ledger, and the
// word follows from that.
QString ChequeRecord::bookWord() const { return fAshkhasTable.isEmpty() ? bookWordOf(ledgerTable()) : fAshkhasTable; }

// The order is a contract: readChequeRecord() lists its members in it and
// ChequeListModel::append() reads by position, from code at 0 to kfakcode at 16. A column moved or
// added here must be moved or added in both.
QString chequeSelectColumns() {
  return QStringLiteral(
      "code,fakcode,faknum,esmcode,kind,shoomarehch,bank,tarikh,sharh,shhesab,mablaghch,tarikhvoorod,bankhesab,status,"
      "ashkhas_table,f_ashkhas_table,kfakcode");
}

ChequeRecord readChequeRecord(const QSqlQuery& q) {
  using R = ChequeRecord;
  R r;
  readRow(q, r, &R::code, &R::fakcode, &R::faknum, &R::esmcode, &R::kind, &R::shoomarehch, &R::bank, &R::tarikh,
          &R::sharh, &R::shhesab, &R::mablaghch, &R::tarikhvoorod, &R::bankhesab, &R::status, &R::ashkhasTable,
          &R::fAshkhasTable, &R::kfakcode);
  return r;
}

std::optional<ChequeRecord> readCheque(Database& db, const QString& table, qint64 code) {
  // A table name cannot be a bound value, so it is joined into the SQL through
  // checkedIdentifier(), while the code is bound.
  QSqlQuery q = db.query(QStringLiteral("SELECT ") + chequeSelectColumns() + QStringLiteral(" FROM ") +
                             checkedIdentifier(table) + QStringLiteral(" WHERE code=?"),
                         {code});
  if (!q.next()) return std::nullopt;
  return readChequeRecord(q);
}

// `*archived` also ends up true when neither table holds the code, so look at the optional first.
// The pointer is written without a check and must not be null.
std::optional<ChequeRecord> readLiveOrArchivedCheque(Database& db, qint64 code, bool* archived) {
  *archived = false;
  if (std::optional<ChequeRecord> live = readCheque(db, QStringLiteral("checkk"), code)) return live;
  *archived = true;
  return readCheque(db, QStringLiteral("bcheckk"), code);
}

QString chequeLine(const ChequeRow& row) {
  return row.bank + QLatin1Char('-') + row.shoomarehch + QLatin1Char('-') + row.tarikh;
}

QString chequeDueLine(const ChequeRow& row) {
  return row.bank + QLatin1Char('-') + row.tarikh + QLatin1Char('-') + row.shoomarehch;
}

bool isTransferTab(int tab) { return tab == kTabTransfersReceived || tab == kTabTransfersPaid; }
bool isChequeTab(int tab) { return tab == kTabReceived || tab == kTabPaid || tab == kTabSpent; }

// A tab outside 0 to 5 takes the first entry, so -1 gives 50 just as tab 0 does.
int chequeTabWidthRecord(int tab) {
  static const int records[kChequeTabCount] = {50, 68, 85, 102, 119, 136};
  return records[tab >= 0 && tab < kChequeTabCount ? tab : 0];
}

QList<int> chequeTabDefaultWidths(int tab) {
  // Columns 3 (amount) to 14 (row number); the keys and the hidden columns
  // before and after them take no room.
  static const int widths[kChequeTabCount][12] = {
      {85, 57, 75, 55, 85, 65, 100, 60, 75, 75, 0, 35},  {85, 57, 0, 55, 110, 65, 150, 60, 75, 75, 0, 35},
      {85, 0, 75, 55, 85, 65, 100, 60, 75, 75, 0, 35},   {85, 0, 0, 55, 85, 65, 100, 60, 75, 75, 0, 35},
      {85, 0, 0, 55, 240, 0, 0, 60, 75, 75, 0, 35},      {85, 57, 75, 55, 85, 65, 100, 60, 75, 75, 50, 35}};
  const int t = tab >= 0 && tab < kChequeTabCount ? tab : 0;
  // Three zeros, the twelve widths and three more zeros make 18 entries, one for each
  // ChequeColumn, so the first width lands on column 3. A new column means changing the table or
  // this padding.
  QList<int> all{0, 0, 0};
  for (int w : widths[t]) all << w;
  all << 0 << 0 << 0;
  return all;
}

// Text order matches date order only for year-first, zero-padded dates. With today 1403/05/10 and
// todayPlus5 1403/05/15, a due date of 1403/05/10 is red, 1403/05/12 yellow and 1403/05/16 blue.
// An empty due date sorts before the others and so is red.
QColor chequeRowColour(QStringView status, QStringView due, QStringView today, QStringView todayPlus5) {
  if (status != words::chequeNotPassed() && status != words::chequeDeposited()) return QColor();
  if (due <= today) return QColor(255, 130, 130);
  if (due <= todayPlus5) return QColor(255, 255, 151);
  return QColor(183, 183, 255);
}

// ---------------------------------------------------------------- list model

ChequeListModel::ChequeListModel(QObject* parent) : QAbstractTableModel(parent) {}

// Rows hold references into `texts_`, so both are emptied within one reset; a row that outlived
// its texts would refer to nothing.
void ChequeListModel::clear() {
  beginResetModel();
  rows_.clear();
  texts_.clear();
  endResetModel();
}

// Status, bank and account cells of transfer rows read differently after the switch, so the views
// are made to fetch everything again.
void ChequeListModel::setAllTab(bool all) {
  beginResetModel();
  allTab_ = all;
  endResetModel();
}

// The rows themselves stay, so dataChanged is enough and views keep their selection, which a reset
// would lose. An empty list has no last row to build an index from and emits nothing.
void ChequeListModel::setDueDates(const QString& today, const QString& todayPlus5) {
  today_ = today;
  todayPlus5_ = todayPlus5;
  if (!rows_.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, kChequeColumnCount - 1));
}

// append() and appendRecord() both add their rows through here, so the transfer flag is set either
// way. The status must already be in `texts_`. The stored flag spares cellText() a text comparison
// per cell.
void ChequeListModel::push(const StoredRow& row) {
  StoredRow r = row;
  r.transfer = texts_.view(r.status) == words::chequeTransfer();
  rows_.push_back(r);
}

bool ChequeListModel::append(Database& db, const QString& sql, const QVariantList& values,
                             const std::function<bool(int)>& step) {
  // Run before the reset begins, so an error raised by the query leaves no reset open.
  QSqlQuery q = db.query(sql, values);
  // The rows go straight into the list, which the views take up at the
  // reset's end; the step's events see the list as it was. The columns are
  // those of chequeSelectColumns(), as readChequeRecord() takes them.
  beginResetModel();
  int read = 0;
  bool finished = true;
  while (q.next()) {
    StoredRow r;
    r.code = q.value(0).toLongLong();
    r.fakcode = q.value(1).toLongLong();
    r.faknum = q.value(2).toLongLong();
    r.esmcode = texts_.add(q.value(3));
    r.kind = texts_.add(q.value(4));
    r.shoomarehch = texts_.add(q.value(5));
    r.bank = texts_.add(q.value(6));
    r.tarikh = texts_.add(q.value(7));
    r.sharh = texts_.add(q.value(8));
    r.shhesab = texts_.add(q.value(9));
    r.mablaghch = q.value(10).toDouble();
    r.tarikhvoorod = texts_.add(q.value(11));
    r.bankhesab = texts_.add(q.value(12));
    r.status = texts_.add(q.value(13));
    r.ashkhasTable = texts_.add(q.value(14));
    r.fAshkhasTable = texts_.add(q.value(15));
    r.kfakcode = q.value(16).toLongLong();
    push(r);
    ++read;
    // A select of 600 rows calls `step` after 256 and 512, but not for the last 88. The count
    // starts at 0 in each call, whatever the list already holds.
    if (step && read % 256 == 0 && !step(read)) {
      finished = false;
      break;
    }
  }
  // A stopped fill comes here too, because the loop is left by `break`: the views need the end of
  // the reset to match its start.
  endResetModel();
  return finished;
}

namespace {

// Copies a cheque's fields between the register's record and the list's stored
// row, either way: the numbers as they are, the texts through `text`.
template <typename To, typename From, typename Text>
void copyChequeFields(To& to, const From& from, const Text& text) {
  // The `transfer` flag is not copied: push() derives it for a stored row, and a record works it
  // out from its status.
  to.code = from.code;
  to.fakcode = from.fakcode;
  to.faknum = from.faknum;
  to.esmcode = text(from.esmcode);
  to.kind = text(from.kind);
  to.shoomarehch = text(from.shoomarehch);
  to.bank = text(from.bank);
  to.tarikh = text(from.tarikh);
  to.sharh = text(from.sharh);
  to.shhesab = text(from.shhesab);
  to.mablaghch = from.mablaghch;
  to.tarikhvoorod = text(from.tarikhvoorod);
  to.bankhesab = text(from.bankhesab);
  to.status = text(from.status);
  to.ashkhasTable = text(from.ashkhasTable);
  to.fAshkhasTable = text(from.fAshkhasTable);
  to.kfakcode = from.kfakcode;
}

}  // namespace

void ChequeListModel::appendRecord(const ChequeRecord& record) {
  // The new row's index equals the count before it is added. beginInsertRows() takes an inclusive
  // first and last, so a single row passes the same number twice.
  const int first = rowCount();
  beginInsertRows(QModelIndex(), first, first);
  StoredRow r;
  copyChequeFields(r, record, [this](const QString& text) { return texts_.add(text); });
  push(r);
  endInsertRows();
}

// `row` is not checked here; it must lie between 0 and rowCount() - 1.
ChequeRecord ChequeListModel::record(int row) const {
  ChequeRecord r;
  copyChequeFields(r, rows_[row], [this](TextStore::Ref ref) { return texts_.text(ref); });
  return r;
}

QString ChequeListModel::shownStatus(int row) const {
  const StoredRow& r = rows_[row];
  if (allTab_ && r.transfer) return chqtext::transferShown();
  return texts_.text(r.status);
}

QString ChequeListModel::cellText(int row, int column) const {
  const StoredRow& r = rows_[row];
  // The "all" tab tells a transfer by its shown status and marks its empty cells.
  const bool transferShown = allTab_ && r.transfer;
  // The bank alone decides for two cells: a transfer without one shows the mark under both bank
  // and account, even if an account number is stored. The kChqBankhesab cell is marked for a
  // transfer whatever it holds.
  const bool noBank = texts_.view(r.bank).isEmpty();
  switch (column) {
    case kChqCode: return QString::number(r.code);
    case kChqFakcode: return QString::number(r.fakcode);
    case kChqFaknum: return QString::number(r.faknum);
    case kChqAmount: return formatAmount(r.mablaghch);
    case kChqStatus: return shownStatus(row);
    case kChqBankhesab: return transferShown ? chqtext::emptyShown() : texts_.text(r.bankhesab);
    case kChqPerson: return texts_.text(r.esmcode);
    case kChqSharh: return texts_.text(r.sharh);
    case kChqAccount: return transferShown && noBank ? chqtext::emptyShown() : texts_.text(r.shhesab);
    case kChqBank: return transferShown && noBank ? chqtext::emptyShown() : texts_.text(r.bank);
    case kChqNumber: return texts_.text(r.shoomarehch);
    case kChqDue: return texts_.text(r.tarikh);
    // Keeps the first ten characters, the length of a date such as 1403/05/10, and drops what
    // follows.
    case kChqEntryDate: return texts_.view(r.tarikhvoorod).left(10).toString();
    case kChqKind: return texts_.text(r.kind);
    case kChqRow: return QString::number(number(row));
    case kChqLedgerTable: return texts_.text(r.ashkhasTable);
    case kChqBook: return texts_.text(r.fAshkhasTable);
    case kChqPhoto: return QString::number(r.kfakcode);
    default: return QString();
  }
}

QColor ChequeListModel::rowColour(int row) const {
  const StoredRow& r = rows_[row];
  return chequeRowColour(texts_.view(r.status), texts_.view(r.tarikh), today_, todayPlus5_);
}

int ChequeListModel::rowCount(const QModelIndex& parent) const {
  // The table is flat, so a valid parent has no children and gives 0, as Qt expects.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ChequeListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kChequeColumnCount; }

QVariant ChequeListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  switch (role) {
    case kListRowKeyRole: return rows_[index.row()].code;
    case Qt::DisplayRole: return cellText(index.row(), index.column());
    case Qt::BackgroundRole: {
      const QColor c = rowColour(index.row());
      // An invalid colour becomes an empty QVariant, which leaves the background to the view.
      return c.isValid() ? QVariant(c) : QVariant();
    }
    case Qt::ForegroundRole:
      // Dark text on the light brushes, whatever the style's colours.
      return rowColour(index.row()).isValid() ? QVariant(QColor(Qt::black)) : QVariant();
    case Qt::TextAlignmentRole:
      if (index.column() == kChqAmount) return int(Qt::AlignVCenter | Qt::AlignLeft);
      return {};
    default: return {};
  }
}

QVariant ChequeListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
  const QStringList captions = chqtext::columnCaptions();
  return section >= 0 && section < captions.size() ? captions.at(section) : QString();
}

Qt::ItemFlags ChequeListModel::flags(const QModelIndex& index) const {
  return QAbstractTableModel::flags(index) | Qt::ItemIsDragEnabled;
}

QStringList chequeRegisterTables() { return {QStringLiteral("checkk"), QStringLiteral("bcheckk")}; }

// `taken` keeps its keys in lower case, so "Mellat" gives "&Mellat" and takes m, and a following
// "Melli" gives "M&elli". A name with no free character gets no access key.
QStringList bankMenuCaptions(const QStringList& names) {
  QStringList captions;
  QString taken;
  for (const QString& name : names) {
    QString caption;
    bool placed = false;
    for (QChar c : name) {
      if (!placed && c != QLatin1Char(' ') && c != QLatin1Char('-') && c != QLatin1Char('&')) {
        const QChar key = c.toLower();
        if (c.unicode() > 0xFF || !taken.contains(key)) {
          if (c.unicode() <= 0xFF) taken += key;
          caption += QLatin1Char('&');
          placed = true;
        }
      }
      caption += c;
      // Menus read a single "&" as the key marker, so one from the name is doubled: "A&B" becomes
      // "&A&&B".
      if (c == QLatin1Char('&')) caption += QLatin1Char('&');
    }
    captions << caption;
  }
  return captions;
}
