/*
 * Turns the invoice the window currently holds into print data, taking the values from the window
 * instead of reading the stored invoice. The rows pass through storedRecordTexts into the record
 * layout that fillInvoiceRows takes.
 */
#include "invoicing/invoice_reprint.h"

#include "foundation/text/values.h"
#include "invoicing/invoice_rows.h"

QString reprintDateText(const QString& date, const QString& time) {
  if (date.size() == 8 || date.size() == 10) return date + QLatin1Char('-') + time;
  return date;
}

InvoicePrintData reprintData(const ReprintSource& s, const InvoiceRows& rows) {
  InvoicePrintData d;
  d.fakcode = s.fakcode;
  d.origin = InvoicePrintOrigin::Reprint;
  d.kind = static_cast<int>(s.kind);
  d.kindWord = s.caption;
  d.number = s.number;
  d.dateTime = reprintDateText(s.date, s.time);
  d.personName = s.person;
  d.personCode = s.personCode;
  d.description = s.description;
  d.total = s.total;
  d.address = s.address;
  d.extraFooter = s.extraFooter;
  d.marketerName = s.marketerName;
  QList<QStringList> records;
  for (const InvoiceLine& l : rows.lines()) records << storedRecordTexts(l);
  // The quantity of stock groups and the row discounts come with the rows.
  fillInvoiceRows(d, records);
  // Comes after fillInvoiceRows because it replaces the default widths set there.
  usePrintedWidths(d, s.widths);
  d.settlement = s.settlement;
  d.settlementHidden = !s.settlementAmountsShown;
  // Only the first "t" line gives the final discount; without one it stays 0.
  for (const SettlementLine& l : s.settlement)
    if (l.letter == QLatin1Char('t')) {
      d.finalDiscount = toFloat(l.amount);
      break;
    }
  for (const InstallmentRow& i : s.installments) d.installments << InstallmentLine{i.dueDate, formatAmount(i.amount)};
  return d;
}
