#pragma once
// The column layouts of the invoice window's row list, in width files of the
// data folder: the invoice layout `faktorlv2.sad` (a new invoice window and a
// stored invoice opened from the invoice list) and the delivery-note layout
// `havalehllvsize2.sad` (a stored invoice shown as a warehouse delivery note).
// Both hold 19 widths in the order of the row record's list: column 0 the
// caption, column i the record's sub-item i - 1. The window shows the same
// columns in its printed order (PrintedColumn).

#include <QList>
#include <QString>
#include <optional>

class InvoiceRows;

QString invoiceLayoutFile();
QString deliveryNoteLayoutFile();
inline constexpr int kLayoutColumns = 19;

// The record-order widths from the printed list's widths, and back.
QList<int> recordWidthsFromPrinted(const QList<int>& printed);
QList<int> printedWidthsFromRecord(const QList<int>& record);
// The default widths in record order: columns 0-15 take theirs, 16-18 keep
// those of `current`.
QList<int> defaultRecordWidths(const QList<int>& current);
// What a delivery note shows without its file, in record order.
QList<int> deliveryNoteDefaultWidths();

// Writes the printed list's widths to the file of the data folder (in record
// order, through a temporary file); false with the reason.
bool saveLayoutFile(const QString& fileName, const QList<int>& printedWidths, QString* error = nullptr);
// The printed list's widths from the file of the data folder (its name in any
// letter case); nothing when there is no such file, or it holds only zeros.
// An unreadable file gives nothing with the reason.
std::optional<QList<int>> loadLayoutFile(const QString& fileName, QString* error = nullptr);

// "مجموع اقلام: " and the sum of the rows' quantities as a plain number.
QString totalItemsText(const InvoiceRows& rows);
