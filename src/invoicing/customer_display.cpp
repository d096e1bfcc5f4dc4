/*
 * Projects the printed texts of an invoice's rows onto the fourteen columns of the customer's
 * screen. One ordered list of printed column numbers drives both the cell texts and the widths
 * taken from the printed list, so a width and its text belong to the same column. The model holds
 * a snapshot: later changes to the invoice show only after copyRows runs again.
 */
#include "invoicing/customer_display.h"

#include <QFile>

#include "foundation/list_routines.h"
#include "foundation/settings/program_folders.h"
#include "invoicing/invoice_rows.h"
#include "invoicing/window_tools_texts.h"

namespace {

// The numeric columns of the display: amount, discount, price, ratio,
// quantity, code, row number and cost read from the left.
bool displayNumericColumn(int column) {
  // These are positions in customerDisplaySource, not printed column numbers: 7 is where
  // kPrnQuantity stands there. Reordering that list means renumbering here.
  return column == 1 || column == 2 || column == 3 || column == 5 || column == 7 || column == 10 || column == 11 ||
         column == 12;
}

}  // namespace

bool mirrorsToCustomerDisplay(bool settingOn, InvoiceKind kind, bool newInvoice) {
  return settingOn && kind == InvoiceKind::Sale && newInvoice;
}

QString customerDisplayWidthFile() { return QStringLiteral("secMonitorlv2.sad"); }

// The order here is the display's column order, and the length has to equal kDisplayColumns, which
// columnCount reports.
const QList<int>& customerDisplaySource() {
  static const QList<int> source = {kPrnCaption,  kPrnAmount,      kPrnDiscount, kPrnPrice, kPrnWarehouse,
                                    kPrnRatio,    kPrnUnit,        kPrnQuantity, kPrnDescription,
                                    kPrnName,     kPrnCode,        kPrnNumber,   kPrnCost,  kPrnGroup};
  return source;
}

QList<int> displayWidthsFromPrinted(const QList<int>& printedWidths) {
  QList<int> widths;
  // value() gives 0 for a column without a printed width, so the result has fourteen entries even
  // for a short list.
  for (int source : customerDisplaySource()) widths << printedWidths.value(source);
  return widths;
}

std::optional<QList<int>> loadDisplayWidths() {
  const QString path = appFilePath(customerDisplayWidthFile());
  if (!QFile::exists(path)) return std::nullopt;
  QList<int> widths;
  if (!readWidthFile(path, 0, kDisplayColumns, &widths)) return std::nullopt;
  return widths;
}

bool saveDisplayWidths(const QList<int>& widths, QString* error) {
  return writeWidthFile(appFilePath(customerDisplayWidthFile()), 0, widths, true, error);
}

QString customerDisplayCaption(const QString& number) {
  // Trimming only decides whether the box counts as empty; the number itself is appended as typed.
  return number.trimmed().isEmpty() ? wtext::displayCaption() : wtext::displayNumberLead() + number;
}

CustomerDisplayRows::CustomerDisplayRows(QObject* parent) : QAbstractTableModel(parent) {}

void CustomerDisplayRows::copyRows(const InvoiceRows& rows) {
  beginResetModel();
  rows_.clear();
  for (int r = 0; r < rows.count(); ++r) {
    const QStringList printed = rows.printedTexts(r);
    QStringList shown;
    for (int source : customerDisplaySource()) shown << printed.value(source);
    rows_ << shown;
  }
  endResetModel();
}

void CustomerDisplayRows::clear() {
  beginResetModel();
  rows_.clear();
  endResetModel();
}

int CustomerDisplayRows::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int CustomerDisplayRows::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kDisplayColumns; }

QVariant CustomerDisplayRows::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role == Qt::DisplayRole) return text(index.row(), index.column());
  if (role == Qt::TextAlignmentRole && displayNumericColumn(index.column()))
    return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
  return {};
}

QVariant CustomerDisplayRows::headerData(int section, Qt::Orientation orientation, int role) const {
  // Vertical headers get nothing, which keeps the base class's row numbers off the customer's
  // screen.
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  return wtext::displayColumnCaptions().value(section);
}
