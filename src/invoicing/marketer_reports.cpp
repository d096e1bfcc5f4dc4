/*
 * Builds two marketer reports, one by invoice and one by goods row, and serves them as Qt table
 * models. The user's choices become a select through a condition shared by both reports; fill()
 * checks the right, runs the select, reads the rows into a local list and swaps that list in under
 * a model reset. From then on data() and the sums work from the held lines without going back to
 * the database. Reading goes by position, so the column order of each select and the member order
 * in its fill() must change together.
 */
#include "invoicing/marketer_reports.h"

#include <QColor>
#include <QSet>
#include <QSqlQuery>

#include "books/session.h"
#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "foundation/db/query_routines.h"
#include "foundation/db/row_reader.h"
#include "foundation/filter_parts.h"
#include "foundation/list_routines.h"
#include "foundation/messages.h"
#include "foundation/text/values.h"
#include "invoicing/marketer_texts.h"

namespace {

// Amounts as the reports show them: two decimals at most, separators, a
// minus in front of the digits.
QString marketerAmountText(double v) { return ltrNumberText(formatAmount(roundTo(v, 2))); }
QString reportPercent(double v) { return ltrNumberText(shortestDecimal(roundTo(v, 2))) + QLatin1Char('%'); }

// The balance painted light red when negative, light blue when positive.
QVariant balanceColour(double balance) {
  // A balance of exactly 0 gives an invalid QVariant, which leaves the cell its normal background.
  if (balance < 0) return QColor(255, 128, 128);
  if (balance > 0) return QColor(191, 191, 255);
  return {};
}

// Begins with a space and the alias `a` so that it can follow either table name. The inner joins
// drop invoices without a marketer row and marketers missing from mashkhas, and an invoice with
// two marketer rows comes out twice.
const QString kMarketerJoins = QStringLiteral(
    " a INNER JOIN M_Invoice_Marketer b ON a.fakcode = b.invoiceId INNER JOIN mashkhas c ON b.marketerId = c.code");

// A null `rows` sums all lines, while an empty list gives 0; row numbers outside the lines are
// skipped. `value` runs once for each row taken, in order, which invoiceWageSum depends on.
template <typename Line, typename Value>
double sumOver(const QList<Line>& lines, const QList<int>* rows, Value value) {
  double sum = 0;
  if (!rows) {
    for (const Line& l : lines) sum += value(l);
  } else {
    for (int r : *rows)
      if (r >= 0 && r < lines.size()) sum += value(lines.at(r));
  }
  return sum;
}

QVariant alignedNumber() { return QVariant(Qt::AlignLeft | Qt::AlignVCenter); }

}  // namespace

QString marketerReportTitle(const QString& lead, const MarketerReportChoices& c) {
  QString title = lead;
  if (c.marketerId != -1) title += mktext::titleMarketer() + c.marketerName;
  if (c.hasRange()) title += mktext::titleFrom() + c.fromDate + mktext::titleTo() + c.toDate;
  return title;
}

QString marketerPrintTitle(const QString& lead, const MarketerReportChoices& c) {
  // The name follows the lead directly, without a label and without looking at marketerId, so the
  // lead must bring its own separator.
  QString title = lead + c.marketerName;
  if (c.hasRange()) title += mktext::printFrom() + c.fromDate + mktext::titleTo() + c.toDate;
  return title;
}

// Turns unsigned amounts into a net figure: a sale of 500 and a sales return of 120 add up to 380.
// Kinds not named here give 0 and so drop out of the amount sums. The goods report also picks its
// price column by this sign.
int amountSign(const QString& kind) {
  if (kind == words::invoiceSale() || kind == words::invoiceTemporary()) return 1;
  if (kind == words::invoiceSalesReturn()) return -1;
  return 0;
}

void requireMarketerReportsRight() {
  if (!Session::instance().hasRight(QStringLiteral("b7"))) throw AppError(mktext::reportsRefused());
}

// Serves both selects, so it may use only aliases and columns that exist in each: `b` is the
// marketer row, while `a` is faktor01 in one and faktorl in the other, both with tarikh and kind.
// Values are bound to placeholders, not joined into the text.
void appendMarketerReportCondition(SqlFilter& f, const MarketerReportChoices& c) {
  if (c.marketerId != -1) f.appendWhere(QStringLiteral("b.marketerId = ?"), {c.marketerId});
  if (c.hasRange()) appendDayRange(f, QStringLiteral("a.tarikh"), c.fromDate, c.toDate);
  if (c.hideTemporary) f.appendWhere(QStringLiteral("a.kind <> ?"), {words::invoiceTemporary()});
}

SqlFilter marketerInvoiceSelect(const MarketerReportChoices& c) {
  SqlFilter f(QStringLiteral("SELECT a.fakcode, a.kind, a.faknum, a.esmcode, a.tarikh, a.ghymatkolyfkh, b.marketerId, "
                             "c.esm, b.wageAmount, b.wagePercent, c.mondeh, c.phone, c.address, c.tozihat, a.tozihat "
                             "FROM faktor01") +
              kMarketerJoins);
  appendMarketerReportCondition(f, c);
  // Appended after the conditions because ORDER BY must follow WHERE. The last key, b.aKey, gives
  // a fixed order to the marketer rows of one invoice.
  f.appendText(QStringLiteral(" ORDER BY a.tarikh, a.fakcode, b.aKey"));
  return f;
}

SqlFilter marketerGoodsSelect(const MarketerReportChoices& c) {
  SqlFilter f(QStringLiteral("SELECT a.fakcode, a.tarikh, a.kind, a.faknum, a.esm, a.kala, a.kalacode, a.gooroh, "
                             "a.anbarnum, a.tedad, a.vahed, a.joz, a.ghymat, a.ghymat_2, a.rowDiscount, a.rowDesc, "
                             "b.marketerId, c.esm, a.rowWage, a.rowWagePercent, b.wageAmount, c.mondeh, c.phone, "
                             "c.address, c.tozihat FROM faktorl") +
              kMarketerJoins);
  appendMarketerReportCondition(f, c);
  f.appendText(QStringLiteral(" ORDER BY a.tarikh, a.mrowid, b.aKey"));
  return f;
}

// The tables read by the two selects; a join to a further table belongs in this list as well.
QStringList marketerReportTables() {
  return {QStringLiteral("faktor01"), QStringLiteral("faktorl"), QStringLiteral("M_Invoice_Marketer"),
          QStringLiteral("mashkhas")};
}

// ---------------------------------------------------------------- invoices

void MarketerInvoiceModel::fill(Database& db, const MarketerReportChoices& c) {
  requireMarketerReportsRight();
  const SqlFilter f = marketerInvoiceSelect(c);
  // Filled apart from `lines_`, so an exception while reading leaves the model showing its
  // previous rows.
  QList<MarketerInvoiceLine> lines;
  QSqlQuery q = f.open(db);
  using R = MarketerInvoiceLine;
  while (q.next()) {
    MarketerInvoiceLine l;
    // Two of the columns are both called tozihat, the marketer's and then the invoice's; their
    // position alone tells marketerNote from invoiceNote.
    readRow(q, l, &R::fakcode, &R::kind, &R::number, &R::person, &R::date, &R::amount, &R::marketerId, &R::marketerName,
            &R::wage, &R::wagePercent, &R::balance, &R::phone, &R::address, &R::marketerNote, &R::invoiceNote);
    lines << std::move(l);
  }
  beginResetModel();
  lines_ = std::move(lines);
  endResetModel();
}

// A valid parent gives 0 because the table is flat; otherwise a view could take each cell for a
// node with children.
int MarketerInvoiceModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : lines_.size(); }
int MarketerInvoiceModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kMarketerInvoiceColumnCount;
}

QVariant MarketerInvoiceModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= lines_.size()) return {};
  const MarketerInvoiceLine& l = lines_.at(index.row());
  const int c = index.column();
  if (role == kListRowKeyRole) return l.fakcode;
  if (role == Qt::BackgroundRole) return c == kMiBalance ? balanceColour(l.balance) : QVariant();
  if (role == Qt::TextAlignmentRole) {
    switch (c) {
      case kMiAmount:
      case kMiWage:
      case kMiWagePercent:
      case kMiBalance:
        return alignedNumber();
      default:
        return {};
    }
  }
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  // EditRole hands out the unrounded number and DisplayRole its text: an amount of 1234.567 stays
  // so in the first and is rounded to 1234.57 for the second.
  const bool raw = role == Qt::EditRole;
  switch (c) {
    case kMiRow:
      return index.row() + 1;
    case kMiKind:
      return l.kind;
    case kMiNumber:
      return l.number;
    case kMiPerson:
      return l.person;
    case kMiDate:
      return l.date;
    case kMiAmount:
      return raw ? QVariant(l.amount) : QVariant(marketerAmountText(l.amount));
    case kMiMarketerCode:
      return l.marketerId;
    case kMiMarketerName:
      return l.marketerName;
    case kMiWage:
      return raw ? QVariant(l.wage) : QVariant(marketerAmountText(l.wage));
    case kMiWagePercent:
      return raw ? QVariant(l.wagePercent) : QVariant(reportPercent(l.wagePercent));
    case kMiBalance:
      return raw ? QVariant(l.balance) : QVariant(marketerAmountText(l.balance));
    case kMiPhone:
      return l.phone;
    case kMiAddress:
      return l.address;
    case kMiMarketerNote:
      return l.marketerNote;
    case kMiInvoiceNote:
      return l.invoiceNote;
    default:
      return {};
  }
}

QVariant MarketerInvoiceModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // value() gives an empty title for a section beyond the list, where at() would assert. The
  // titles must stand in the order of the column constants.
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole) return mktext::invoiceColumns().value(section);
  return QAbstractTableModel::headerData(section, orientation, role);
}

// No amountSign here, unlike in amountSum: the commission is stored already signed by the
// invoice's direction, and a second sign would turn deductions into additions.
double MarketerInvoiceModel::wageSum(const QList<int>* rows) const {
  return sumOver(lines_, rows, [](const MarketerInvoiceLine& l) { return l.wage; });
}

double MarketerInvoiceModel::amountSum(const QList<int>* rows) const {
  return sumOver(lines_, rows, [](const MarketerInvoiceLine& l) { return amountSign(l.kind) * l.amount; });
}

// ------------------------------------------------------------------- goods

void MarketerGoodsModel::fill(Database& db, const MarketerReportChoices& c) {
  requireMarketerReportsRight();
  const SqlFilter f = marketerGoodsSelect(c);
  QList<MarketerGoodsLine> lines;
  {
    QSqlQuery q = f.open(db);
    using R = MarketerGoodsLine;
    while (q.next()) {
      MarketerGoodsLine l;
      // The two prices (columns 12 and 13) are read apart: the kind says which one is the line's.
      readRow(q, l, &R::fakcode, &R::date, &R::kind, &R::number, &R::person, &R::goods, &R::goodsCode, &R::group,
              &R::warehouse, &R::quantity, &R::unit, &R::part, kSkipColumn, kSkipColumn, &R::discount, &R::rowNote,
              &R::marketerId, &R::marketerName, &R::wage, &R::wagePercent, &R::invoiceWage, &R::balance, &R::phone,
              &R::address, &R::marketerNote);
      // Needs `l.kind`, so it comes after readRow. Sales and temporary invoices take ghymat_2
      // (column 13); the other kinds, sales returns included, take ghymat (column 12). The indexes
      // are fixed numbers and move with any column inserted before them in marketerGoodsSelect.
      l.price = amountSign(l.kind) == 1 ? q.value(13).toDouble() : q.value(12).toDouble();
      lines << std::move(l);
    }
  }
  beginResetModel();
  lines_ = std::move(lines);
  endResetModel();
}

int MarketerGoodsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : lines_.size(); }
int MarketerGoodsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kMarketerGoodsColumnCount;
}

QVariant MarketerGoodsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= lines_.size()) return {};
  const MarketerGoodsLine& l = lines_.at(index.row());
  const int c = index.column();
  // The invoice code alone repeats on each goods row of an invoice, so the goods code is joined to
  // it.
  if (role == kListRowKeyRole) return compositeListKey({QString::number(l.fakcode), QString::number(l.goodsCode)});
  if (role == Qt::BackgroundRole) return c == kMgBalance ? balanceColour(l.balance) : QVariant();
  if (role == Qt::TextAlignmentRole) {
    switch (c) {
      case kMgQuantity:
      case kMgPrice:
      case kMgDiscount:
      case kMgTotal:
      case kMgWage:
      case kMgWagePercent:
      case kMgBalance:
        return alignedNumber();
      default:
        return {};
    }
  }
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  const bool raw = role == Qt::EditRole;
  auto amount = [raw](double v) { return raw ? QVariant(v) : QVariant(marketerAmountText(v)); };
  switch (c) {
    case kMgRow:
      return index.row() + 1;
    case kMgDate:
      return l.date;
    case kMgKind:
      return l.kind;
    case kMgNumber:
      return l.number;
    case kMgPerson:
      return l.person;
    case kMgGoods:
      return l.goods;
    case kMgGoodsCode:
      return l.goodsCode;
    case kMgGroup:
      return l.group;
    case kMgWarehouse:
      return l.warehouse;
    case kMgQuantity:
      // Unlike amounts and percents, the quantity is shown without rounding to two decimals, so
      // small fractions of a unit stay visible.
      return raw ? QVariant(l.quantity) : QVariant(ltrNumberText(shortestDecimal(l.quantity)));
    case kMgUnit:
      return l.unit;
    case kMgPart:
      return raw ? QVariant(l.part) : QVariant(shortestDecimal(l.part));
    case kMgPrice:
      return amount(l.price);
    case kMgDiscount:
      return amount(l.discount);
    case kMgTotal:
      return amount(l.total());
    case kMgRowNote:
      return l.rowNote;
    case kMgMarketerCode:
      return l.marketerId;
    case kMgMarketerName:
      return l.marketerName;
    case kMgWage:
      return amount(l.wage);
    case kMgWagePercent:
      return raw ? QVariant(l.wagePercent) : QVariant(reportPercent(l.wagePercent));
    case kMgBalance:
      return amount(l.balance);
    case kMgPhone:
      return l.phone;
    case kMgAddress:
      return l.address;
    case kMgMarketerNote:
      return l.marketerNote;
    default:
      return {};
  }
}

QVariant MarketerGoodsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole) return mktext::goodsColumns().value(section);
  return QAbstractTableModel::headerData(section, orientation, role);
}

// Adds signedWage(), not the plain `wage` that the column shows.
double MarketerGoodsModel::wageSum(const QList<int>* rows) const {
  return sumOver(lines_, rows, [](const MarketerGoodsLine& l) { return l.signedWage(); });
}

double MarketerGoodsModel::invoiceWageSum(const QList<int>* rows) const {
  // The invoice's commission is repeated on each of its goods rows, so it counts at the first row
  // met for an invoice and marketer. With three rows and a commission of 90 the sum takes 90, 0
  // and 0, not 270. The set starts empty on each call, so a selection holding any one row of the
  // invoice still brings the full 90.
  QSet<std::pair<qint64, qint64>> seen;
  return sumOver(lines_, rows, [&seen](const MarketerGoodsLine& l) {
    return seen.contains({l.fakcode, l.marketerId}) ? 0.0 : (seen.insert({l.fakcode, l.marketerId}), l.invoiceWage);
  });
}

double MarketerGoodsModel::amountSum(const QList<int>* rows) const {
  return sumOver(lines_, rows, [](const MarketerGoodsLine& l) { return amountSign(l.kind) * l.total(); });
}
