/*
 * Maps the widths of 19 columns between the printed order and the record order, supplies defaults,
 * and moves both layouts to and from their width files. The window deals in printed order and the
 * files in record order, so saving converts on the way out and loading on the way in. The default
 * widths are in record order and need printedWidthsFromRecord before they fit the printed list.
 */
#include "invoicing/invoice_layouts.h"

#include <QFile>

#include "foundation/list_routines.h"
#include "foundation/settings/program_folders.h"
#include "foundation/text/values.h"
#include "invoicing/invoice_rows.h"
#include "invoicing/window_tools_texts.h"

namespace {

// Record-order column of each printed column (the record list's column i is
// sub-item i - 1, column 0 the caption).
constexpr int kRecordOfPrinted[kLayoutColumns] = {0, 1, 18, 12, 2, 6, 4, 5, 3, 13, 15, 14, 7, 8, 9, 10, 11, 17, 16};
constexpr int kDefaultRecordWidths[16] = {0, 80, 75, 45, 36, 52, 41, 146, 35, 45, 0, 0, 70, 0, 0, 0};
constexpr int kDeliveryNoteWidths[16] = {0, 0, 0, 55, 55, 65, 0, 210, 60, 48, 0, 0, 0, 0, 0, 0};

}  // namespace

QString invoiceLayoutFile() { return QStringLiteral("faktorlv2.sad"); }
QString deliveryNoteLayoutFile() { return QStringLiteral("havalehllvsize2.sad"); }

QList<int> recordWidthsFromPrinted(const QList<int>& printed) {
  QList<int> record(kLayoutColumns, 0);
  // The table names each record column once, so converting there and back loses nothing: printed
  // column 2 lands in record column 18. A list that is too short gives 0 for its missing columns.
  for (int c = 0; c < kLayoutColumns; ++c) record[kRecordOfPrinted[c]] = printed.value(c);
  return record;
}

QList<int> printedWidthsFromRecord(const QList<int>& record) {
  QList<int> printed;
  for (int c = 0; c < kLayoutColumns; ++c) printed << record.value(kRecordOfPrinted[c]);
  return printed;
}

QList<int> defaultRecordWidths(const QList<int>& current) {
  QList<int> widths;
  // The array holds 16 widths for 19 columns, so the bound keeps columns 16 to 18 from reading
  // past its end.
  for (int c = 0; c < kLayoutColumns; ++c) widths << (c < 16 ? kDefaultRecordWidths[c] : current.value(c));
  return widths;
}

QList<int> deliveryNoteDefaultWidths() {
  QList<int> widths;
  for (int c = 0; c < kLayoutColumns; ++c) widths << (c < 16 ? kDeliveryNoteWidths[c] : 0);
  return widths;
}

bool saveLayoutFile(const QString& fileName, const QList<int>& printedWidths, QString* error) {
  return writeWidthFile(appFilePath(fileName), 0, recordWidthsFromPrinted(printedWidths), true, error);
}

std::optional<QList<int>> loadLayoutFile(const QString& fileName, QString* error) {
  const QString path = appFilePath(fileName);
  if (!QFile::exists(path)) return std::nullopt;
  QList<int> record;
  if (!readWidthFile(path, 0, kLayoutColumns, &record, error)) return std::nullopt;
  bool any = false;
  for (int w : record) any = any || w > 0;
  // An all-zero file would hide the whole list, so it counts as no layout; no reason is set here.
  if (!any) return std::nullopt;
  return printedWidthsFromRecord(record);
}

QString totalItemsText(const InvoiceRows& rows) {
  double sum = 0;
  for (const InvoiceLine& l : rows.lines()) sum += l.quantity;
  // Quantities typed with decimals add up without the binary remainder.
  return wtext::totalItemsLead() + shortestDecimal(roundTo(sum, 6));
}
