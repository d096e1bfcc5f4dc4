#pragma once
// The printouts of photo receipts, laid out through the report layer: the
// receipt-printer invoice of a service receipt (its lines as a table, then
// the gifts, dates, total, discount, paid amount and remainder) and the
// one-item personnel receipt. Both are laid out for any paper, from a narrow
// receipt printer to a full page.

#include <QList>
#include <QString>
#include <QStringList>

#include "invoicing/invoice_print.h"
#include "photo/photo_receipt.h"
#include "printing/print_settings.h"
#include "printing/report_model.h"

// Paper and logo of the service receipt's print, in millimetres (the photo
// settings read at start): a logo left of 0 centres the logo, a logo top of 0
// puts it at the top margin.
struct PhotoPaper {
  int widthMm = 210;
  int lengthMm = 150;
  int logoLeftMm = 0;
  int logoTopMm = 0;
};

// What the service receipt prints.
struct ServiceReceiptPrint {
  QString kindWord;
  QString number;
  QString dateTime;  // a date, or a date-time whose seconds do not print
  QString economicCode;  // printed when set
  QString namePrefix;  // the title before the name
  QString personName;
  QString personCode;  // printed as the subscription when set
  QString description;
  QString address;
  QString tableWord;
  QString mobile;
  QString extraLines;  // lines after the person block
  QString sumText;  // the total as text, for the amount in words
  QString earlierBalance;  // the balance lines under the remainder
  QString actionDate, actionTime;  // the work; the empty mask prints nothing
  QString deliverDate, deliverTime;
  double total = 0;
  double discount = 0;
  double paid = 0;
  // The lines as the receipt window's grid shows them: its captions, screen
  // widths (a column 10 pixels wide or less does not print) and cell texts.
  QStringList captions;
  QList<double> widths;
  QList<QStringList> rows;
  QList<PhotoGiftLine> gifts;
};

// What the personnel receipt prints, as texts.
struct PersonnelReceiptPrint {
  QString number;
  QString orderDate;
  QString personName;
  QString type;
  QString size;
  QString count;  // with its unit
  QString total;
  QString prepayment;
  QString remainder;
  QString deliverDate;
  QString deliverTime;
  QString description;
  QString discount;
  QString mobile;
};

// A date-time text as a receipt prints it: one shorter than 15 characters
// unchanged, a longer one without its last 3 (the seconds) and its blanks.
QString printedReceiptDate(const QString& dateTime);
// Whether a grid column of this caption prints as a number.
bool isNumericReceiptColumn(const QString& caption);

// The grid of a receipt's lines as the service receipt window shows it (code,
// name, type, size, count, unit, parts, price, VAT, the hidden VAT percent,
// line total, hidden group).
void fillServiceReceiptLines(ServiceReceiptPrint& data, const QList<PhotoReceiptLine>& lines);
// A whole receipt as the service receipt prints it: its header, lines and
// gifts; paid = cash, non-cash and payment lines. `time` follows the date
// when given; `earlierBalance` are the balance lines under the remainder.
ServiceReceiptPrint serviceReceiptPrint(const PhotoReceipt& receipt, const QString& time = QString(),
                                        const QString& earlierBalance = QString());
// A personnel receipt (its one line, its header) as it prints.
PersonnelReceiptPrint personnelReceiptPrint(const PhotoReceipt& receipt);

// The page of the service receipt: the photo paper, the print margins.
PageSetup serviceReceiptPage(const PrintSettings& settings, const PhotoPaper& paper);
ReportSpec serviceReceiptReport(const ServiceReceiptPrint& data, const PrintSettings& settings,
                                const HeaderFooterTexts& texts, const PhotoPaper& paper);
// The personnel receipt on the print settings' own paper, its logo centred.
ReportSpec personnelReceiptReport(const PersonnelReceiptPrint& data, const PrintSettings& settings,
                                  const HeaderFooterTexts& texts);
