#pragma once
// The receipt lines report: the choices of its search dialog, the one bound
// select over the receipt lines (`VTranskala`) they make (columns and orders
// only from fixed lists, every value bound), and the table model of the lines
// with the counts out and in, the net count and the profit computed while it
// fills; the VAT sums by receipt kind and the print's footer.

#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <QString>
#include <QStringView>
#include <QVariantList>

#include "foundation/row_store.h"

class Database;
class QSqlQuery;

// A range of dates of the search, both ends included.
struct ReceiptLineDates {
  bool on = false;
  QString from;
  QString to;
  bool operator==(const ReceiptLineDates&) const = default;
};

// What the search dialog holds.
struct ReceiptLineChoices {
  int sortIndex = 0;  // تاریخ ورود, تاریخ انجام, تاریخ تحویل
  ReceiptLineDates enter;  // tarikhv
  ReceiptLineDates action;  // tanjam
  ReceiptLineDates deliver;  // tarikht
  bool articleOn = false;
  QString article;  // the article's name
  bool typeOn = false;
  QString type;  // bw
  bool sizeOn = false;
  QString size;  // andazeh
  bool groupOn = false;
  QString group;  // the goods group
  bool buy = true;
  bool sell = true;
  bool buyReturn = true;
  bool sellReturn = true;
  bool operator==(const ReceiptLineChoices&) const = default;
};

// The search the report opens with: the entry dates from today less 93 days
// to today plus 62 days, every kind.
ReceiptLineChoices defaultReceiptLineChoices(const QString& today);
// The refusal of the choices, in the dialog's order, or an empty text: an
// article, a type or a size switched on but empty, no kind ticked.
QString receiptLineRefusal(const ReceiptLineChoices& c);

struct ReceiptLineQuery {
  QString sql;
  QVariantList values;
};
// The lines the choices select, in the chosen date order then by line key.
// The kinds add no condition when all four are ticked.
ReceiptLineQuery buildReceiptLineQuery(const ReceiptLineChoices& c);

// The list's columns, in the order of the grid.
enum ReceiptLineColumn {
  kRlColRow = 0,
  kRlColDate,  // tarikhv
  kRlColNumber,  // fnum
  kRlColFamily,  // perother
  kRlColKind,  // khf
  kRlColPerson,  // shakhs
  kRlColArticleCode,  // kalaid
  kRlColArticle,  // kala
  kRlColType,  // bw
  kRlColSize,  // andazeh
  kRlColCount,  // tedad
  kRlColUnit,  // vahed
  kRlColParts,  // joz
  kRlColBuy,  // ghymat
  kRlColSell,  // ghymat2
  kRlColProfit,  // sood
  kRlColVat,  // VATVal
  kRlColVatPercent,  // VATPercentL
  kRlColGroup,  // gooroh
  kRlColActionDate,  // tanjam
  kRlColActionTime,  // sanjam
  kRlColDeliverDate,  // tarikht
  kRlColDeliverTime,  // saatt
  kReceiptLineColumnCount,
};
// The columns the grid hides at first.
QList<int> receiptLineHiddenColumns();

// One line as its values.
struct ReceiptLineEntry {
  qint64 fdid = 0;
  qint64 fid = 0;
  QString fnum;
  QString tarikhv;
  QString saatv;
  QString perother;
  QString khf;
  QString shakhs;
  qint64 kalaid = 0;
  QString kala;
  QString bw;
  QString andazeh;
  double tedad = 0;
  QString vahed;
  double joz = 0;
  double ghymat = 0;
  double ghymat2 = 0;
  double sood = 0;
  double vatVal = 0;
  double vatPercent = 0;
  QString gooroh;
  QString tanjam;
  QString sanjam;
  QString tarikht;
  QString saatt;
};

// The counts and the profit of some lines: items x units per item of the
// purchases and sales returns in, of every other kind out; the profit the
// plain sum of the lines' profit whatever their kind.
struct ReceiptLineTotals {
  double in = 0;
  double out = 0;
  double profit = 0;
  double net() const { return in - out; }
  void add(QStringView kind, double tedad, double joz, double sood);
};

// The VAT of some lines by receipt kind; lines of another kind are left out.
struct ReceiptLineVatSums {
  double sale = 0;
  double saleReturn = 0;
  double purchase = 0;
  double purchaseReturn = 0;
};
// The information text of the sums.
QString receiptLineVatText(const ReceiptLineVatSums& sums);

// The colour of the profit cell of a line at a loss.
QColor lossColour();

class ReceiptLineModel : public QAbstractTableModel {
 public:
  explicit ReceiptLineModel(QObject* parent = nullptr);

  void clear();
  // Empties the model and fills it from the select, the totals taking each
  // line in. Raises the query's errors.
  void fill(Database& db, const ReceiptLineQuery& query);

  const ReceiptLineTotals& totals() const { return totals_; }
  ReceiptLineEntry line(int i) const;
  qint64 lineKey(int i) const { return lines_[i].fdid; }
  double profit(int i) const { return lines_[i].sood; }
  // The line's row of the model by its key, -1 when it is not there.
  int rowOfKey(qint64 fdid) const;
  QString cellText(int row, int column) const;

  // The totals and the VAT sums of the given rows.
  ReceiptLineTotals totalsOf(const QList<int>& rows) const;
  ReceiptLineVatSums vatSumsOf(const QList<int>& rows) const;
  double profitOf(const QList<int>& rows) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  // Qt::UserRole gives the value a title click sorts by (numbers as numbers).
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  struct StoredLine {
    qint64 fdid = 0;
    qint64 fid = 0;
    qint64 kalaid = 0;
    double tedad = 0;
    double joz = 0;
    double ghymat = 0;
    double ghymat2 = 0;
    double sood = 0;
    double vatVal = 0;
    double vatPercent = 0;
    TextStore::Ref fnum;
    TextStore::Ref tarikhv;
    TextStore::Ref saatv;
    TextStore::Ref perother;
    TextStore::Ref khf;
    TextStore::Ref shakhs;
    TextStore::Ref kala;
    TextStore::Ref bw;
    TextStore::Ref andazeh;
    TextStore::Ref vahed;
    TextStore::Ref gooroh;
    TextStore::Ref tanjam;
    TextStore::Ref sanjam;
    TextStore::Ref tarikht;
    TextStore::Ref saatt;
  };
  StoredLine read(const QSqlQuery& q);

  RowStore<StoredLine> lines_;
  TextStore texts_;
  ReceiptLineTotals totals_;
};

// Fills the report for the choices.
void fillReceiptLines(Database& db, ReceiptLineModel& model, const ReceiptLineChoices& c);

// The print's footer of the totals.
QString receiptLinePrintFooter(const ReceiptLineTotals& t);
// The texts of the totals' fields: the counts as plain numbers, the profit
// as an amount.
QString receiptLineCountText(double value);

// The items of the dialog's type, size and group boxes.
QStringList receiptLineTypes(Database& db);
QStringList receiptLineSizes(Database& db);
QStringList receiptLineGroups(Database& db);
