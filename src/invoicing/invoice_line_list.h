#pragma once
// The invoice-line list ("daily sale and instant profit"): the choices of its
// filter, sort and group dialog (kept in the settings group "kalalist",
// records 0 to 33), the select they make over the invoice rows (placeholders
// and bound values only; columns, operators, groupings and sort fields only
// from the dialog's fixed lists), and the table model of the rows or groups
// with the instant profit of each line and the footer's totals computed while
// it fills.

#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariantList>
#include <functional>
#include <vector>

#include "foundation/row_store.h"
#include "invoicing/invoice_filter.h"

class Database;
class QSqlQuery;

// What the dialog fills: the list, or the archive window's list from
// `bfaktorl`.
enum class InvoiceLineTarget { List, Archive };

// The views of the list: one line per invoice row, or one per group.
enum class InvoiceLineView { Plain, ByWarehouse, ByPersonAndGoods, ByGoods };

// The choices of the dialog: the shared records 0 to 21 and the grouping,
// goods, person, groups and warehouse of records 22 to 33. Sort fields: انبار,
// تاریخ, ترتیب ورود, تعداد, شماره فاكتور, نام شخص, نام كالا, نوع فاكتور, واحد;
// compared fields: تاریخ, تعداد, جز, شماره انبار, شماره فاكتور, قیمت خرید,
// قیمت فروش; text fields: نام شخص, نام كالا, واحد.
struct InvoiceLineChoices : InvoiceFilterBasics {
  bool groupOn = false;
  int groupIndex = 0;  // انبار, نام شخص (person and goods), نام كالا
  bool goodsOn = false;
  QString goods;  // "name-انبار<warehouse>" or a name
  bool personOn = false;
  QString person;
  bool personGroupOn = false;
  QString personGroup;
  bool goodsGroupOn = false;
  QString goodsGroup;
  bool warehouseOn = false;
  QString warehouse;
  bool showVat = false;  // the rows of the VAT pseudo-article too (not stored)
  bool operator==(const InvoiceLineChoices&) const = default;

  InvoiceLineView view() const;
};

InvoiceLineChoices loadInvoiceLineFilter(Database& prefDb);
void saveInvoiceLineFilter(Database& prefDb, const InvoiceLineChoices& c);
bool invoiceLineAutoShow(Database& prefDb);

// The goods name of a goods item: the text before its last "-", or the whole
// text without one.
QString goodsNameOfItem(const QString& item);

struct InvoiceLineQuery {
  QString sql;
  QVariantList values;
};
// The rows (or groups) the choices select, ordered; groups by their quantity,
// largest first, then by their name in the chosen direction. The archive
// option joins the archived rows with UNION ALL: equal group lines of the two
// tables stay two lines. A number that is no number raises AppError with the
// system's text about unreadable digits.
InvoiceLineQuery buildInvoiceLineQuery(const InvoiceLineChoices& c, InvoiceLineTarget target);

// The list's columns, in order.
enum InvoiceLineColumn {
  kLnColCode = 0,
  kLnColProfit = 1,
  kLnColDiscount = 2,
  kLnColSale = 3,
  kLnColBuy = 4,
  kLnColPerson = 5,
  kLnColWarehouse = 6,
  kLnColRatio = 7,
  kLnColUnit = 8,
  kLnColQuantity = 9,
  kLnColArticleCode = 10,
  kLnColDescription = 11,
  kLnColArticle = 12,
  kLnColNumber = 13,
  kLnColKind = 14,
  kLnColDate = 15,
  kLnColRow = 16,
  kLnColGroup = 17,
  kLnColWage = 18,
  kLnColWagePercent = 19,
  kLnColVatPercent = 20,
  kLnColVatIncluded = 21,
  kLnColVat = 22,
  kInvoiceLineColumnCount = 23,
};
QList<int> invoiceLineDefaultWidths();

// The sign a row's discount takes in the footer by its kind: a sale +1, a
// sales return -1, every other kind 0.
int rowDiscountSign(QStringView kind);

// One line: an invoice row, or a group of rows.
struct LineListEntry {
  bool group = false;
  qint64 fakcode = 0;
  QString kind;
  QString person;  // esm
  QString warehouse;
  QString article;
  QString unit;
  QString description;
  QString goodsGroup;
  QString dateTime;
  qint64 number = 0;
  qint64 articleCode = 0;
  qint64 rowKey = 0;  // mrowid, a row's own key (0 for a group)
  double quantity = 0;  // of the row; a group's sum of quantity x ratio
  double ratio = 0;
  double buy = 0;  // the row's buy price; a group's sum of buy x quantity
  double sale = 0;  // the row's price; a group's sum of price x quantity
  double discount = 0;  // the row's discount; a group's sum
  double wage = 0;
  double wagePercent = 0;
  double vatPercent = 0;
  int vatIncluded = 0;
  double vat = 0;

  double profit() const { return group ? sale - buy : quantity * (sale - buy); }
  // First units in, out of stock: a row's quantity x ratio, a group's sum.
  double units() const { return group ? quantity : quantity * ratio; }
  // A goods row (not of a group that keeps no stock) with a buy price of 0
  // or less: its profit is unsure.
  bool zeroBuyPrice() const;
};

// The footer of the list.
struct InvoiceLineTotals {
  double buy = 0;
  double sale = 0;
  double discount = 0;  // the sales' row discounts less the sales returns'
  double in = 0;
  double out = 0;
  double profit() const { return sale - buy - discount; }
  double balance() const { return in - out; }
  void add(const LineListEntry& line);
  // The same for a line given by its kind and amounts.
  void add(bool group, QStringView kind, double quantity, double ratio, double buy, double sale, double discount);
};

// The colour of a line whose buy price is 0.
QColor zeroBuyPriceColour();

class InvoiceLineModel : public QAbstractTableModel {
 public:
  explicit InvoiceLineModel(QObject* parent = nullptr);

  void clear();
  // Runs the select of the view and appends its lines, the totals taking them
  // in. `step` runs every 256 rows with the count read; false stops the fill,
  // keeping what was read.
  void append(Database& db, const InvoiceLineQuery& query, InvoiceLineView view,
              const std::function<bool(int)>& step = {});

  InvoiceLineView view() const { return view_; }
  bool grouped() const { return view_ != InvoiceLineView::Plain; }
  const InvoiceLineTotals& totals() const { return totals_; }
  // Some goods line has a buy price of 0 (the warning panel shows).
  bool zeroBuyPriceSeen() const { return zeroBuyPrice_; }
  // The line as its values (its texts made for the caller).
  LineListEntry line(int i) const;
  // A line's instant profit, read without making its texts.
  double profit(int i) const;
  // Adds line i to the totals, without making its texts.
  void addTo(InvoiceLineTotals& totals, int i) const;
  QString cellText(int row, int column) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  // A line as the list keeps it: its numbers, and its texts in `texts_`.
  struct StoredLine {
    qint64 fakcode = 0;
    qint64 number = 0;
    qint64 articleCode = 0;
    qint64 rowKey = 0;
    double quantity = 0;
    double ratio = 0;
    double buy = 0;
    double sale = 0;
    double discount = 0;
    double wage = 0;
    double wagePercent = 0;
    double vatPercent = 0;
    double vat = 0;
    int vatIncluded = 0;
    bool group = false;
    bool zeroBuyPrice = false;
    TextStore::Ref kind;
    TextStore::Ref person;
    TextStore::Ref warehouse;
    TextStore::Ref article;
    TextStore::Ref unit;
    TextStore::Ref description;
    TextStore::Ref goodsGroup;
    TextStore::Ref dateTime;
  };
  StoredLine readPlain(const QSqlQuery& q);
  StoredLine readGroup(const QSqlQuery& q, InvoiceLineView view);

  RowStore<StoredLine> lines_;
  TextStore texts_;
  InvoiceLineTotals totals_;
  InvoiceLineView view_ = InvoiceLineView::Plain;
  bool zeroBuyPrice_ = false;
};

// Fills the list for the choices: emptied, then the lines of their view.
// Raises the query's errors, the lines read so far staying.
void fillInvoiceLines(Database& db, InvoiceLineModel& model, const InvoiceLineChoices& c,
                      InvoiceLineTarget target = InvoiceLineTarget::List, const std::function<bool(int)>& step = {});

// The sum button's text: the instant profit of the selected lines (of every
// line when fewer than two are selected), before the row discounts.
QString profitSumText(const InvoiceLineModel& model, const QList<int>& selected, const QString& currencyWord);
// The totals of the given lines.
InvoiceLineTotals invoiceLineTotals(const InvoiceLineModel& model, const QList<int>& rows);
// The print's footer: the sales' row discounts, five blanks, the instant
// profit, each followed by the money word.
QString invoiceLinePrintFooter(const InvoiceLineTotals& totals, const QString& currency);

// The items the dialog's group and warehouse boxes offer: the goods groups
// and the persons groups by name, the warehouses of the goods.
struct InvoiceLineFilterLists {
  QStringList goodsGroups;
  QStringList personGroups;
  QStringList warehouses;
};
InvoiceLineFilterLists invoiceLineFilterLists(Database& db);
// The goods item of a goods row: its name, "-انبار" and its warehouse.
QString goodsItemText(const QString& name, const QString& warehouse);
