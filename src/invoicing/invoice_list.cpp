/*
 * Turns the filter choices into a select over the live table faktor01, the archive table bfaktor01
 * or both, and shows the headers it finds in a table model. fillInvoiceList drives this: it builds
 * the query, empties the model, puts the marker row first and appends the selected rows, and the
 * totals grow with each row read. Rows keep references into the model's text store, so rows and
 * texts live and go together. The sum functions then word totals for selected rows or the whole
 * list. Separately, retrieveStoredInvoice loads one invoice with its lines and recomputes their
 * prices for an open window.
 */
#include "invoicing/invoice_list.h"

#include <QSqlQuery>
#include <algorithm>
#include <cmath>

#include "books/action_rules.h"
#include "books/stored_words.h"
#include "books/vat_rates.h"
#include "foundation/db/database.h"
#include "foundation/db/query_routines.h"
#include "foundation/db/row_reader.h"
#include "foundation/list_routines.h"
#include "foundation/messages.h"
#include "foundation/settings/settings_pref_db.h"
#include "foundation/text/dates.h"
#include "foundation/text/digits.h"
#include "foundation/text/values.h"
#include "invoicing/invoice_list_texts.h"

namespace {

// InvoiceListChoices::sortField is an index into this table, and listtext::invoiceSortFields holds
// the names the user sees in the same order. An entry moved in one and not in the other sorts by a
// column the user did not pick.
const char* const kInvoiceSortColumns[] = {"tarikh",        "fakcode", "faknum", "mondehfkh",
                                           "ghymatkolyfkh", "esmcode", "kind"};
const QString kInvoiceListGroup = QStringLiteral("faktor");
// InvoiceListModel::read takes these columns by position, so a change here needs the same change
// in its readRow call. Both tables are selected with this one list, which also keeps the two
// halves of the union alike.
const QString kColumns =
    QStringLiteral("fakcode,tozihat,mondehfkh,ghymatkolyfkh,esmcode,faknum,tarikh,kind,naghd,gn,invIden");

SqlFilter headerSelect(const InvoiceListChoices& c, const QString& table) {
  SqlFilter f(QStringLiteral("SELECT ") + kColumns + QStringLiteral(" FROM ") + table);
  // The archive marker row has code -1. It is kept out here because appendMarker brings it in on
  // its own, untouched by filter and order.
  f.appendWhere(QStringLiteral("fakcode<>-1"));
  appendFilterBasics(f, c);
  // Same order as listtext::invoiceValueFields: valueField 2, for example, compares mondehfkh.
  static const char* const valueColumns[] = {"tarikh", "faknum", "mondehfkh", "ghymatkolyfkh"};
  appendAdvancedPart(f, c, {QStringLiteral("tozihat"), QStringLiteral("esmcode")}, pickFixed(valueColumns, c.valueField),
                     c.comparesDate());
  const QString column = pickFixed(kInvoiceSortColumns, c.sortField);
  // A column name or a direction cannot be a bound value in SQL, so both go into the text, and
  // both come from fixed words. Direction 1 is descending and every other value ascending.
  f.appendText(QStringLiteral(" order by ") + column + (c.sortDirection == 1 ? QStringLiteral(" desc") : QStringLiteral(" asc")));
  // Settles ties, so that invoices of the same date or person keep one order from fill to fill.
  // The code ascends even when the chosen column descends.
  if (column != QLatin1String("fakcode")) f.appendText(QStringLiteral(", fakcode asc"));
  return f;
}

LabelledTotal labelled(double sum, const QString& positive, const QString& negative) {
  return sum >= 0 ? LabelledTotal{positive, formatAmount(sum)} : LabelledTotal{negative, formatAmount(-sum)};
}

// A stored number as a whole number, as the list shows invoice numbers.
qint64 storedInvoiceNumber(const QVariant& v) { return static_cast<qint64>(v.toDouble()); }

// A row of faktorl as retrieveStoredInvoice selects it: the line's own
// columns and those its prices and wage are made of.
struct RetrievedLineRow : InvoiceLine {
  // These fields serve only while a line is worked out; copying the row into a plain InvoiceLine
  // leaves them behind.
  QString kind;
  double buy = 0;
  double sale = 0;
  double storedWage = 0;
  double storedWagePercent = 0;
  double storedVat = 0;
};

// "lead" and the amount, or the negative lead and the amount without sign.
QString signedLine(double sum, const QString& positiveLead, const QString& negativeLead) {
  return sum >= 0 ? positiveLead + formatAmount(sum) : negativeLead + formatAmount(-sum);
}

}  // namespace

InvoiceListChoices loadInvoiceListFilter(Database& prefDb) {
  InvoiceListChoices c;
  loadFilterBasics(PrefGroup(prefDb, kInvoiceListGroup), c, todayShamsi());
  return c;
}

void saveInvoiceListFilter(Database& prefDb, const InvoiceListChoices& c) {
  PrefGroup g(prefDb, kInvoiceListGroup);
  saveFilterBasics(g, c);
}

bool invoiceListAutoShow(Database& prefDb) { return listFilterShowsFirst(prefDb, kInvoiceListGroup, kFilterAutoShowRecord); }

void prepareInvoiceListFilter(InvoiceListChoices& c, const QString& today, bool picker) {
  if (picker) {
    // The kinds are cleared before temporary is set, so the picker's one kind stands whatever
    // setEveryKind covers.
    c.setEveryKind(false);
    c.temporary = true;
    c.autoShow = true;
    c.advancedOpen = false;
    // Field 0 is tarikh in kInvoiceSortColumns and direction 0 is ascending in headerSelect; the
    // picker's order depends on both staying so.
    c.sortField = 0;
    c.sortDirection = 0;
    c.numberRangeOn = false;
  }
  prepareFilterDates(c, today);
}

InvoiceListQuery buildInvoiceListQuery(const InvoiceListChoices& c, InvoiceListTarget target) {
  if (target == InvoiceListTarget::Archive) {
    const SqlFilter f = headerSelect(c, QStringLiteral("bfaktor01"));
    return {f.sql(), f.values()};
  }
  const SqlFilter live = headerSelect(c, QStringLiteral("faktor01"));
  if (!c.archive) return {live.sql(), live.values()};
  // The archived part's order orders the whole union.
  const SqlFilter archived = headerSelect(c, QStringLiteral("bfaktor01"));
  // SQL allows an ORDER BY only after the last select of a union, so the live one is cut off. The
  // placeholders are filled by position, hence the live values first: with three bound values per
  // select, the first three belong to faktor01 and the next three to bfaktor01. "union all" keeps
  // rows that are equal in both tables.
  return {removeOrderBy(live.sql()) + QStringLiteral(" union all ") + archived.sql(), live.values() + archived.values()};
}

// One width for each InvoiceListColumn, in that order. The zeros fall on the code, cash and
// non-cash columns, which so take no room by default.
QList<int> invoiceListDefaultWidths() { return {0, 103, 83, 83, 100, 45, 70, 60, 35, 0, 0}; }

// A total may fall below zero: a purchase of 200 and a purchase return of 500 leave -300, which
// purchaseTotalText then shows as 300 under the return's word.
void InvoiceListTotals::add(QStringView kind, double amount) {
  if (kind == words::invoicePurchase()) purchase += amount;
  else if (kind == words::invoicePurchaseReturn()) purchase -= amount;
  else if (kind == words::invoiceSale()) sale += amount;
  else if (kind == words::invoiceSalesReturn()) sale -= amount;
}

LabelledTotal purchaseTotalText(double purchase) {
  return labelled(purchase, words::invoicePurchase(), words::invoicePurchaseReturn());
}

LabelledTotal saleTotalText(double sale) {
  return labelled(sale, words::invoiceSale(), words::invoiceSalesReturn());
}

InvoiceListModel::InvoiceListModel(QObject* parent) : QAbstractTableModel(parent) {}

// Rows hold references into texts_, so neither may be emptied without the other. The totals start
// again too, because read only adds to them.
void InvoiceListModel::clear() {
  beginResetModel();
  rows_.clear();
  texts_.clear();
  totals_ = {};
  endResetModel();
}

// Appends and clears nothing, so the marker row read first stays on top when the selected rows
// follow.
void InvoiceListModel::read(QSqlQuery& q, const std::function<bool(int)>& step) {
  // The rows go straight into the list, which the views take up at the
  // reset's end; the step's events see the list as it was.
  beginResetModel();
  int n = 0;
  // The texts go into the list's text store; kColumns in order.
  auto text = [this](const QVariant& v) { return texts_.add(v); };
  using R = StoredRow;
  while (q.next()) {
    StoredRow r;
    // The targets stand in the order of kColumns. The texts are stored first and the row keeps
    // only their references.
    readRow(q, r, &R::fakcode, readWith(&R::description, text), &R::remainder, &R::total, readWith(&R::person, text),
            readWith(&R::number, storedInvoiceNumber), readWith(&R::dateTime, text), readWith(&R::kind, text), &R::cash,
            &R::nonCash, &R::identity);
    totals_.add(texts_.view(r.kind), r.total);
    rows_.push_back(r);
    ++n;
    // The low eight bits of n are zero at 256, 512 and so on, so a fill of 100 rows does not call
    // step at all. The break comes after the row is stored and totalled, and still passes
    // endResetModel, which the views need to take up the rows.
    if (step && (n & 255) == 0 && !step(n)) break;
  }
  endResetModel();
}

void InvoiceListModel::appendMarker(Database& db) {
  QSqlQuery q = db.query(QStringLiteral("SELECT ") + kColumns + QStringLiteral(" FROM faktor01 WHERE fakcode=-1 LIMIT 1"));
  read(q, {});
}

void InvoiceListModel::append(Database& db, const InvoiceListQuery& query, const std::function<bool(int)>& step) {
  QSqlQuery q = db.query(query.sql, query.values);
  read(q, step);
}

InvoiceListRow InvoiceListModel::row(int i) const {
  const StoredRow& s = rows_[i];
  InvoiceListRow r;
  r.fakcode = s.fakcode;
  r.description = texts_.text(s.description);
  r.remainder = s.remainder;
  r.total = s.total;
  r.person = texts_.text(s.person);
  r.number = s.number;
  r.dateTime = texts_.text(s.dateTime);
  r.kind = texts_.text(s.kind);
  r.cash = s.cash;
  r.nonCash = s.nonCash;
  return r;
}

QString InvoiceListModel::cellText(int i, int column) const {
  const StoredRow& r = rows_[i];
  switch (column) {
    case kIlColCode: return QString::number(r.fakcode);
    case kIlColDescription: return texts_.text(r.description);
    case kIlColRemainder: return formatAmount(r.remainder);
    case kIlColTotal: return formatAmount(r.total);
    case kIlColPerson: return texts_.text(r.person);
    case kIlColNumber: return QString::number(r.number);
    case kIlColDate: return texts_.text(r.dateTime);
    case kIlColKind: return texts_.text(r.kind);
    // The row number is the position in the list and is not stored; the marker row, when present,
    // is number 1.
    case kIlColRow: return QString::number(i + 1);
    case kIlColCash: return shortestDecimal(r.cash);
    case kIlColNonCash: return shortestDecimal(r.nonCash);
    default: return QString();
  }
}

int InvoiceListModel::rowCount(const QModelIndex& parent) const {
  // A table has no child rows, so Qt expects zero for any valid parent.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int InvoiceListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kInvoiceListColumnCount;
}

QVariant InvoiceListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return QVariant();
  if (role == kListRowKeyRole) {
    // The invoice's identity, which a change keeps (the change saves it
    // again under a new code); a header without one, by its code.
    const StoredRow& r = rows_[index.row()];
    // The letter keeps the two kinds of number apart: identity 7 gives "i7" and code 7 gives "c7",
    // so they cannot be taken for the same row.
    return r.identity != 0 ? QStringLiteral("i%1").arg(r.identity) : QStringLiteral("c%1").arg(r.fakcode);
  }
  if (role == Qt::DisplayRole) return ltrNumberText(cellText(index.row(), index.column()));
  if (role == Qt::TextAlignmentRole && (index.column() == kIlColRemainder || index.column() == kIlColTotal))
    return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
  return QVariant();
}

QVariant InvoiceListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // value() gives an empty title for a section outside the list, where indexing would be an error.
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole) return listtext::invoiceListColumns().value(section);
  return QAbstractTableModel::headerData(section, orientation, role);
}

void fillInvoiceList(Database& db, InvoiceListModel& model, const InvoiceListChoices& c, InvoiceListTarget target,
                     const std::function<bool(int)>& step) {
  // Built before the list is emptied: when a typed number cannot be read, the error leaves here
  // and the old rows stay on screen.
  const InvoiceListQuery query = buildInvoiceListQuery(c, target);
  model.clear();
  if (target == InvoiceListTarget::List) model.appendMarker(db);
  model.append(db, query, step);
}

QList<int> rowsToSum(const QList<int>& selected, int rowCount) {
  // One selected row does not narrow the sum. Of five rows, the selection {2} gives 0 to 4, while
  // {1, 3} gives just those two.
  if (selected.size() > 1) return selected;
  QList<int> all;
  all.reserve(rowCount);
  for (int i = 0; i < rowCount; ++i) all << i;
  return all;
}

QString invoiceSumText(const InvoiceListModel& model, const QList<int>& selected) {
  InvoiceListTotals t;
  // Added up again from the rows, since the model's own totals cover the whole list and not a
  // selection.
  for (int i : rowsToSum(selected, model.rowCount())) t.add(model.kind(i), model.total(i));
  return signedLine(t.sale, listtext::saleLead(), listtext::salesReturnLead()) + QStringLiteral("\r\n") +
         signedLine(t.purchase, listtext::purchaseLead(), listtext::purchaseReturnLead());
}

InvoiceListTotals invoiceListTotals(const InvoiceListModel& model, const QList<int>& rows) {
  InvoiceListTotals t;
  for (int i : rows)
    if (i >= 0 && i < model.rowCount()) t.add(model.kind(i), model.total(i));
  return t;
}

QString invoiceListPrintFooter(const InvoiceListTotals& totals, const QString& currency) {
  const LabelledTotal buy = purchaseTotalText(totals.purchase);
  const LabelledTotal sell = saleTotalText(totals.sale);
  return buy.label + QLatin1Char(':') + buy.amount + QLatin1Char(' ') + currency + QString(8, QLatin1Char(' ')) +
         sell.label + QLatin1Char(':') + sell.amount + QLatin1Char(' ') + currency;
}

// Unlike invoiceSumText, nothing is netted here: each kind has its own line, and a negative sum
// keeps its sign. Rows of other kinds, temporary ones included, are left out.
QString remainderSumText(const InvoiceListModel& model, const QList<int>& selected) {
  double sale = 0, salesReturn = 0, purchase = 0, purchaseReturn = 0;
  for (int i : rowsToSum(selected, model.rowCount())) {
    const QStringView kind = model.kind(i);
    const double remainder = model.remainder(i);
    if (kind == words::invoiceSale()) sale += remainder;
    else if (kind == words::invoiceSalesReturn()) salesReturn += remainder;
    else if (kind == words::invoicePurchase()) purchase += remainder;
    else if (kind == words::invoicePurchaseReturn()) purchaseReturn += remainder;
  }
  const QString crlf = QStringLiteral("\r\n");
  return listtext::remaindersCaption() + crlf + listtext::saleLead() + formatAmount(sale) + crlf +
         listtext::salesReturnLead() + formatAmount(salesReturn) + crlf + listtext::purchaseLead() +
         formatAmount(purchase) + crlf + listtext::purchaseReturnLead() + formatAmount(purchaseReturn);
}

// Reads the header, then the converter mark, then the marketer with its question, and the lines
// last, because the user's answer decides whether they carry wages. A missing header ends it
// before any question.
std::optional<RetrievedInvoice> retrieveStoredInvoice(Database& db, qint64 fakcode, InvoiceKind ownerKind) {
  QSqlQuery h = db.query(QStringLiteral("SELECT tozihat,ghymatkolyfkh,faknum,esmcode FROM faktor01 WHERE fakcode=?"),
                         {fakcode});
  if (!h.next()) return std::nullopt;
  RetrievedInvoice r;
  using H = RetrievedInvoice;
  readRow(h, r, &H::description, &H::total, readWith(&H::number, storedInvoiceNumber), &H::person);
  h.finish();
  r.fromConvertor =
      db.scalar(QStringLiteral("SELECT count(*) FROM ConvertorDocs WHERE DocID=? AND Kind='k'"), {fakcode}).toInt() > 0;
  QSqlQuery m = db.query(
      QStringLiteral("SELECT marketerId,calcKind,wageAmount FROM M_Invoice_Marketer WHERE invoiceId=? ORDER BY aKey"),
      {fakcode});
  // Only the first marketer by aKey is taken. Its values are copied and the select finished before
  // the question, so no read stays open while the user decides.
  if (m.next()) {
    struct StoredMarketer {
      qint64 id = 0;
      int calcKind = 0;
      double wage = 0;
    } marketer;
    readRow(m, marketer, &StoredMarketer::id, &StoredMarketer::calcKind, &StoredMarketer::wage);
    m.finish();
    if (ask(listtext::retrieveCaption(), listtext::retrieveMarketerQuestion())) {
      r.withMarketer = true;
      r.marketerId = marketer.id;
      r.calcKind = marketer.calcKind;
      // Half a unit rounds away from zero here: -1250.5 becomes 1251.
      r.wageAmount = std::round(std::abs(marketer.wage));
      r.marketerName = db.scalar(QStringLiteral("SELECT esm FROM mashkhas WHERE code=?"), {marketer.id}).toString();
    }
  }
  // The cost price follows the kind of the window, the price the kind of the stored row. A
  // temporary row brought into a sale window takes its price from ghymat_2 and its cost from
  // ghymat; in a purchase window both come from ghymat_2.
  const bool costIsBuyPrice = ownerKind == InvoiceKind::Sale || ownerKind == InvoiceKind::SalesReturn;
  QSqlQuery q = db.query(QStringLiteral("SELECT kind,tedad,ghymat,ghymat_2,joz,vahed,anbarnum,kala,kalacode,gooroh,"
                                        "rowDiscount,rowDesc,rowWage,rowWagePercent,VATPercentL,VATIncludedL,VATVal "
                                        "FROM faktorl WHERE fakcode=? ORDER BY mrowid"),
                         {fakcode});
  using L = RetrievedLineRow;
  while (q.next()) {
    RetrievedLineRow row;
    readRow(q, row, &L::kind, &L::quantity, &L::buy, &L::sale, &L::ratio, &L::unit, &L::warehouse, &L::name, &L::code,
            &L::group, &L::discount, &L::description, &L::storedWage, &L::storedWagePercent, &L::vatPercent,
            readWith(&L::vatIncluded, [](const QVariant& v) { return v.toInt() != 0; }), &L::storedVat);
    const QString& kind = row.kind;
    const bool salePrice = kind == words::invoiceSale() || kind == words::invoicePurchaseReturn() ||
                           kind == words::invoiceTemporary();
    const double buy = row.buy;
    const double sale = row.sale;
    const double price = salePrice ? sale : buy;
    InvoiceLine l = row;
    const double vat = row.storedVat;
    // A VAT-inclusive price is kept without its VAT; the window shows it gross.
    auto gross = [&](double p) { return l.vatIncluded ? roundHalfEven(p + p * l.vatPercent / 100) : p; };
    // Uses the price without VAT and adds the stored VAT once: 3 times 1000, less 100 discount,
    // plus 261 VAT is 3161. The grossed price from the next line would count the VAT twice.
    l.amount = l.quantity * price - l.discount + vat;
    l.price = gross(price);
    l.costPrice = gross(costIsBuyPrice ? buy : sale);
    // A grossed price already holds the VAT, so the line shows none beside it.
    l.vat = l.vatIncluded ? 0 : vat;
    if (r.withMarketer) {
      // The wages were read into fields of their own, so without the marketer the line keeps its
      // default wage values.
      l.wageAmount = row.storedWage;
      l.wagePercent = row.storedWagePercent;
    }
    r.lines.push_back(std::move(l));
  }
  return r;
}
