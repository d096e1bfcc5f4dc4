#pragma once
// The cheques and transfers of `checkk` (and its archive twin `bcheckk`) as
// the register lists them: one record per row with its columns typed, the
// register's tabs, the list model with its running row numbers and due-date
// colours, and the short texts the messages name a cheque by.

#include <QAbstractTableModel>
#include <QColor>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <optional>

#include "banking/cheque_writers.h"
#include "foundation/row_store.h"

class Database;
class QSqlQuery;

// A stored row: its code and its columns.
struct ChequeRecord : ChequeRow {
  qint64 code = 0;
  QString tarikhvoorod;  // the stored entry moment

  bool isTransfer() const;
  bool isPaid() const;  // kind "پرداختی"
  bool isPlaceholder() const { return code == -1; }
  // The party's ledger table, "ashkhas" when none is stored.
  QString ledgerTable() const;
  QString masterTable() const { return QStringLiteral("m") + ledgerTable(); }
  // The journal's word of the party's book, that of its ledger table when
  // none is stored.
  QString bookWord() const;
};

// The columns every read of a cheque table selects, in the table's order.
QString chequeSelectColumns();
// The record at the query's position (selected with chequeSelectColumns()).
ChequeRecord readChequeRecord(const QSqlQuery& query);
// The row of `code` in `table` ("checkk" or "bcheckk").
std::optional<ChequeRecord> readCheque(Database& db, const QString& table, qint64 code);
// The row of `code` in `checkk`, else in the archive `bcheckk` (then
// `archived` is set: it is only shown).
std::optional<ChequeRecord> readLiveOrArchivedCheque(Database& db, qint64 code, bool* archived);

// How the messages of the register name a cheque: bank + "-" + number + "-" +
// due date.
QString chequeLine(const ChequeRow& row);
// How the cheque and transfer dialogs and the statement name it: bank + "-" +
// due date + "-" + number.
QString chequeDueLine(const ChequeRow& row);

// The register's tabs.
enum ChequeTab : int {
  kTabReceived = 0,
  kTabPaid = 1,
  kTabSpent = 2,
  kTabTransfersReceived = 3,
  kTabTransfersPaid = 4,
  kTabAll = 5,
  kChequeTabCount = 6,
};
bool isTransferTab(int tab);
bool isChequeTab(int tab);  // tabs 0, 1 and 2
// Record of the tab's column widths in the width file.
int chequeTabWidthRecord(int tab);
// The widths the tab's columns take by default.
QList<int> chequeTabDefaultWidths(int tab);

// The list's columns, in the layout every action reads by position.
enum ChequeColumn : int {
  kChqCode = 0,
  kChqFakcode,
  kChqFaknum,
  kChqAmount,
  kChqStatus,
  kChqBankhesab,
  kChqPerson,
  kChqSharh,
  kChqAccount,
  kChqBank,
  kChqNumber,
  kChqDue,
  kChqEntryDate,
  kChqKind,
  kChqRow,
  kChqLedgerTable,
  kChqBook,
  kChqPhoto,
  kChequeColumnCount,
};

// The brush of a row: open and deposited cheques due on or before today are
// red, up to five days after today yellow, later blue; every other row keeps
// the list's colours (an invalid colour). Dates compare as texts.
QColor chequeRowColour(QStringView status, QStringView due, QStringView today, QStringView todayPlus5);

class ChequeListModel : public QAbstractTableModel {
 public:
  explicit ChequeListModel(QObject* parent = nullptr);

  void clear();
  // The "all" tab shows a transfer as "حواله" and "ـ" for its empty cells.
  void setAllTab(bool all);
  bool allTab() const { return allTab_; }
  // The dates the colours compare with.
  void setDueDates(const QString& today, const QString& todayPlus5);

  // Appends the select's rows; the row numbers go on from the rows listed.
  // `step` runs every 256 rows with the count read so far; false stops the
  // fill, keeping the rows read.
  bool append(Database& db, const QString& sql, const QVariantList& values,
              const std::function<bool(int)>& step = {});
  void appendRecord(const ChequeRecord& record);

  // The row as its values (its texts made for the caller).
  ChequeRecord record(int row) const;
  // The row's number as listed (the first row is 1).
  int number(int row) const { return row + 1; }
  // The status the list shows ("حواله" for a transfer on the "all" tab).
  QString shownStatus(int row) const;
  QString cellText(int row, int column) const;
  QColor rowColour(int row) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  // A row as the list keeps it: its numbers, and its texts in `texts_`.
  struct StoredRow {
    qint64 code = 0;
    qint64 fakcode = 0;
    qint64 faknum = 0;
    qint64 kfakcode = 0;
    double mablaghch = 0;
    bool transfer = false;  // its status marks a transfer
    TextStore::Ref esmcode;
    TextStore::Ref kind;
    TextStore::Ref shoomarehch;
    TextStore::Ref bank;
    TextStore::Ref tarikh;
    TextStore::Ref sharh;
    TextStore::Ref shhesab;
    TextStore::Ref tarikhvoorod;
    TextStore::Ref bankhesab;
    TextStore::Ref status;
    TextStore::Ref ashkhasTable;
    TextStore::Ref fAshkhasTable;
  };
  void push(const StoredRow& row);

  RowStore<StoredRow> rows_;
  TextStore texts_;
  bool allTab_ = false;
  QString today_;
  QString todayPlus5_;
};

// The tables the register shows: a change to one of them refreshes it.
QStringList chequeRegisterTables();

// The captions of the register's bank menu items, one per bank in order: an
// access key "&" before the first character of each name that no earlier item
// took (letters beyond the single-byte range always count as free; a blank
// or "-" never takes it). A "&" in a name stays a "&".
QStringList bankMenuCaptions(const QStringList& names);
