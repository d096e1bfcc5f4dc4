#pragma once
// The photo receipts list: the choices of its search dialog (three ranges of
// dates, the family, the four kinds and the order), the select they make
// (every value bound, the order from a fixed list), the table model of the
// receipts with the four totals taken in while it fills, the searches the
// list and the upcoming works open with, and the print's title and footer.

#include <QAbstractTableModel>
#include <QString>
#include <QStringView>
#include <QVariantList>
#include <vector>

#include "foundation/row_store.h"
#include "photo/photo_receipt.h"

class Database;
class QSqlQuery;

// A range of dates of the search, both ends included, used when `on`.
struct ReceiptDateRange {
  bool on = false;
  QString from;
  QString to;
};

// What the search dialog holds.
struct ReceiptSearchChoices {
  // The order: 0 entry date and time, 1 action date and time, 2 delivery
  // date and time.
  int sort = 0;
  ReceiptDateRange entry;  // tarikhv
  ReceiptDateRange action;  // tanjam
  ReceiptDateRange delivery;  // tarikht
  // Only one family: 0 the personnel receipts, 1 the service receipts.
  bool familyOn = false;
  int family = 0;
  bool buy = true;
  bool sell = true;
  bool buyReturn = true;
  bool sellReturn = true;

  bool everyKind() const { return buy && sell && buyReturn && sellReturn; }
  bool anyKind() const { return buy || sell || buyReturn || sellReturn; }
};

// The list's search as the dialog opens: entry dates from `today` less 93
// days to `today` plus 62 days, every kind, by entry date.
ReceiptSearchChoices receiptSearchPreset(const QString& today);
// The upcoming works: action dates from `today` to `today` plus 31 days, by
// action date; the entry dates off.
ReceiptSearchChoices upcomingWorksPreset(const QString& today);
// Why the choices cannot run (no kind ticked), the system's text; empty when
// they can.
QString receiptSearchRefusal(const ReceiptSearchChoices& c);

// A select with its bound values.
struct ReceiptListQuery {
  QString sql;
  QVariantList values;
};
// The receipts the choices select, in their order (the receipt's key last,
// so that receipts of one moment keep one order).
ReceiptListQuery buildReceiptListQuery(const ReceiptSearchChoices& c);

// The four totals: purchases less purchase returns and their remainders,
// sales less sales returns and theirs; other kinds count in none.
struct ReceiptListTotals {
  double purchases = 0;
  double purchasesRemainder = 0;
  double sales = 0;
  double salesRemainder = 0;
  void add(QStringView kind, double amount, double remainder);
};
// The print's footer: "مجموع فروش: ", "مانده فروش: ", "مجموع خرید: " and
// "مانده خرید: " with the totals, a line each.
QString receiptListPrintFooter(const ReceiptListTotals& totals);
// The print's title: the upcoming works' while their panel shows, else the
// list's.
QString receiptListPrintTitle(bool upcomingWorks);

// The list's columns, in order.
enum ReceiptListColumn {
  kRlRow = 0,
  kRlDate,
  kRlTime,
  kRlKind,
  kRlFamily,
  kRlNumber,
  kRlPerson,
  kRlPhone,
  kRlAmount,
  kRlRemainder,
  kRlActionDate,
  kRlActionTime,
  kRlDeliveryDate,
  kRlDeliveryTime,
  kRlArchive,
  kRlDescription,
  kReceiptListColumnCount,
};

class ReceiptListModel : public QAbstractTableModel {
 public:
  explicit ReceiptListModel(QObject* parent = nullptr);

  void clear();
  // Empties the list, runs the select and reads its rows, the totals taking
  // them in. The query's errors go to the caller with the list empty.
  void fill(Database& db, const ReceiptListQuery& query);

  const ReceiptListTotals& totals() const { return totals_; }
  // The receipt of a row as it was read.
  PhotoReceiptHeader row(int i) const;
  qint64 fid(int i) const { return stored(i).fid; }
  double remainder(int i) const;
  // The row of a receipt; -1 when it is not listed.
  int rowOfFid(qint64 fid) const;
  // Orders the rows by a column, ascending (a sort that keeps rows of one
  // value in their order); the row numbers follow the new order. The row
  // number column orders nothing.
  void sortBy(int column);
  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

  QString cellText(int row, int column) const;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  struct StoredRow {
    qint64 fid = 0;
    double ghymatkol = 0;
    double pish = 0;
    double naghd = 0;
    double gn = 0;
    double cheque = 0;
    double takhfif = 0;
    TextStore::Ref fnum, tarikhv, saatv, shakhs, khf, tarikht, saatt, tanjam, sanjam, makan, pic, tozihat, perother,
        telMob, archiveNo;
  };
  const StoredRow& stored(int i) const { return rows_[order_[i]]; }
  QStringView textOf(const StoredRow& r, int column) const;

  RowStore<StoredRow> rows_;
  TextStore texts_;
  // The rows in the order shown: places in `rows_`.
  std::vector<quint32> order_;
  ReceiptListTotals totals_;
};

// Fills the receipts list for the choices with its four totals.
void fillReceiptList(Database& db, ReceiptListModel& model, const ReceiptSearchChoices& c);

// The list's "نمايش اتوماتيک عکس" (`Aks.ini` [general] repautoshow, on when
// missing).
bool receiptListAutoShowPicture();
void saveReceiptListAutoShowPicture(bool on);
