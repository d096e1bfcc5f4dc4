#pragma once
// The invoice list: the choices of its filter and sort dialog (kept in the
// settings group "faktor", slots 0 to 21), the select they make (placeholders
// and bound values only; columns, operators and sort fields only from the
// dialog's fixed lists), the table model of the headers with the purchase and
// sale totals computed while it fills, and the sums of its sum buttons.

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringView>
#include <QVariantList>
#include <functional>
#include <optional>
#include <vector>

#include "foundation/row_store.h"
#include "invoicing/invoice_filter.h"
#include "invoicing/invoice_kind.h"
#include "invoicing/invoice_rows.h"

class Database;
class QSqlQuery;

// What the dialog fills: the invoice list, or the archive window's list from
// `bfaktor01`.
enum class InvoiceListTarget { List, Archive };

// The choices of the dialog: the shared records 0 to 21. Sort fields: تاریخ,
// ترتیب ورود, شماره, مانده فاكتور, مبلغ فاكتور, نام شخص, نوع فاكتور; compared
// fields: تاریخ, شماره, مانده فاكتور, مبلغ فاكتور; text fields: توضیحات, نام شخص.
struct InvoiceListChoices : InvoiceFilterBasics {};

// The stored choices of group "faktor" (a missing record reads "0").
InvoiceListChoices loadInvoiceListFilter(Database& prefDb);
void saveInvoiceListFilter(Database& prefDb, const InvoiceListChoices& c);
// Whether the list opens with the dialog shown.
bool invoiceListAutoShow(Database& prefDb);

// What showing the dialog makes of the choices: the date range on, from 30
// days before `today` to `today`. In picker mode only temporary invoices,
// shown automatically, sorted by date ascending, no number range and the
// advanced part closed.
void prepareInvoiceListFilter(InvoiceListChoices& c, const QString& today, bool picker);

// A select with its bound values.
struct InvoiceListQuery {
  QString sql;
  QVariantList values;
};
// The headers the choices select, ordered; never the archive marker row. The
// archive option joins the archived headers to the live ones; the archive
// target reads `bfaktor01` alone. A number that is no number raises AppError
// with the system's text about unreadable digits.
InvoiceListQuery buildInvoiceListQuery(const InvoiceListChoices& c, InvoiceListTarget target);

// One header of the list.
struct InvoiceListRow {
  qint64 fakcode = 0;
  QString description;
  double remainder = 0;  // mondehfkh
  double total = 0;  // ghymatkolyfkh
  QString person;
  qint64 number = 0;
  QString dateTime;
  QString kind;
  double cash = 0;  // naghd
  double nonCash = 0;  // gn
  bool isMarker() const { return fakcode == -1; }
};

// The list's columns, in order; other parts read rows by these positions.
enum InvoiceListColumn {
  kIlColCode = 0,
  kIlColDescription = 1,
  kIlColRemainder = 2,
  kIlColTotal = 3,
  kIlColPerson = 4,
  kIlColNumber = 5,
  kIlColDate = 6,
  kIlColKind = 7,
  kIlColRow = 8,
  kIlColCash = 9,
  kIlColNonCash = 10,
  kInvoiceListColumnCount = 11,
};
// The widths "default column widths" restores.
QList<int> invoiceListDefaultWidths();

// The purchase and sale totals: purchases minus purchase returns, sales minus
// sales returns; other kinds count in neither.
struct InvoiceListTotals {
  double purchase = 0;
  double sale = 0;
  void add(QStringView kind, double amount);
};
// A total's label and amount: zero or more the positive word and the amount,
// below zero the negative word and the amount without its sign.
struct LabelledTotal {
  QString label;
  QString amount;
};
LabelledTotal purchaseTotalText(double purchase);
LabelledTotal saleTotalText(double sale);

class InvoiceListModel : public QAbstractTableModel {
 public:
  explicit InvoiceListModel(QObject* parent = nullptr);

  void clear();
  // Appends the archive marker row of `faktor01`, when it stands.
  void appendMarker(Database& db);
  // Runs the select and appends its rows, the totals taking them in. `step`
  // runs every 256 rows with the count read; false stops the fill, keeping
  // what was read.
  void append(Database& db, const InvoiceListQuery& query, const std::function<bool(int)>& step = {});

  const InvoiceListTotals& totals() const { return totals_; }
  // The row as its values (its texts made for the caller).
  InvoiceListRow row(int i) const;
  // A row's kind, total and remainder, read without making its texts.
  QStringView kind(int i) const { return texts_.view(rows_[i].kind); }
  double total(int i) const { return rows_[i].total; }
  double remainder(int i) const { return rows_[i].remainder; }
  QString cellText(int row, int column) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  // A row as the list keeps it: its numbers, and its texts in `texts_`.
  struct StoredRow {
    qint64 fakcode = 0;
    qint64 number = 0;
    double remainder = 0;
    double total = 0;
    double cash = 0;
    double nonCash = 0;
    qint64 identity = 0;  // invIden, 0 when none is stored
    TextStore::Ref description;
    TextStore::Ref person;
    TextStore::Ref dateTime;
    TextStore::Ref kind;
  };
  // Reads the rows of a select into the list, the totals taking them in.
  void read(QSqlQuery& q, const std::function<bool(int)>& step);

  RowStore<StoredRow> rows_;
  TextStore texts_;
  InvoiceListTotals totals_;
};

// Fills the invoice list for the choices: emptied, the marker row first,
// then the selected headers. Raises the query's errors to the caller, the
// rows read so far staying.
void fillInvoiceList(Database& db, InvoiceListModel& model, const InvoiceListChoices& c,
                     InvoiceListTarget target = InvoiceListTarget::List, const std::function<bool(int)>& step = {});

// The rows the sum buttons take: every row when at most one is selected.
QList<int> rowsToSum(const QList<int>& selected, int rowCount);
// The sum button's text: sales minus sales returns, then purchases minus
// purchase returns, each named by its sign.
QString invoiceSumText(const InvoiceListModel& model, const QList<int>& selected);
// The remainder sum's text: the remainders of the four kinds apart.
QString remainderSumText(const InvoiceListModel& model, const QList<int>& selected);
// The purchase and sale totals of the given rows.
InvoiceListTotals invoiceListTotals(const InvoiceListModel& model, const QList<int>& rows);
// The print's footer: the purchase total, eight blanks, the sale total, each
// named by its sign and followed by the money word.
QString invoiceListPrintFooter(const InvoiceListTotals& totals, const QString& currency);

// A stored invoice (as a rule a temporary one) retrieved into an open invoice
// window of kind `ownerKind`: its rows as that window holds them and the
// header's description, total, number and person. A row's price is its sale
// price (`ghymat_2`) for sales, purchase returns and temporary rows, else its
// buy price; a VAT-inclusive price is grossed up again and rounded whole, ties
// to even. The cost price is the buy price for a sale or sales return window,
// else the sale price.
struct RetrievedInvoice {
  std::vector<InvoiceLine> lines;
  QString description;
  double total = 0;
  qint64 number = 0;
  QString person;
  bool fromConvertor = false;  // the mobile-order converter made it
  // The marketer, when the invoice has one and the user takes it over.
  bool withMarketer = false;
  qint64 marketerId = -1;
  QString marketerName;
  int calcKind = 1;
  double wageAmount = 0;  // whole, without its sign
};
// Asks whether the marketer comes too when the invoice has one; the rows'
// wages come only with it. Nothing when no header has the key.
std::optional<RetrievedInvoice> retrieveStoredInvoice(Database& db, qint64 fakcode, InvoiceKind ownerKind);
