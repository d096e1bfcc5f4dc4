#pragma once
// The printed accounting document of selected journal rows: its settings
// (header and footer lines in `Pref_Mng` keys `fl`, `sl`, `fl2`, `sl2`; the
// next number `snum` and the paper length `sheight` in section "sanad" of the
// program's ini file), the number each preview takes, the commands that change
// the settings, and the report the printing layer lays out.

#include <QFont>
#include <QList>
#include <QString>

#include "printing/print_settings.h"
#include "printing/report_model.h"

class Database;
class DayBookModel;

struct AccountingDocumentSettings {
  QString headerLine1;  // fl
  QString headerLine2;  // sl
  QString footerLine1;  // fl2
  QString footerLine2;  // sl2; by default the signature line
  qint64 nextNumber = 1;  // snum
  int paperLengthMm = 100;  // sheight
};

// A period and four "امضاء" with the blanks between them.
QString defaultSignatureLine();
AccountingDocumentSettings readAccountingDocumentSettings(Database& mainDb, const QString& iniPath);

// The number of a document about to be shown: the stored `snum` (1 when none
// or unreadable), stored at once as the number plus 1, whether or not the
// document then prints.
qint64 takeAccountingDocumentNumber(const QString& iniPath);

// The settings commands, asking through the shared input box and message
// routines. Each gives whether it stored anything.
bool editAccountingDocumentHeader(Database& mainDb);
bool editAccountingDocumentFooter(Database& mainDb);
bool editAccountingDocumentNumber(const QString& iniPath);
bool editAccountingDocumentPaperLength(const QString& iniPath);

// One printed row.
struct AccountingDocumentRow {
  QString code;  // keylid
  QString date;  // the first ten characters of the date-time
  QString sharh;  // book, "-", description
  QString debit;  // as the list shows it
  QString credit;
};
// The selected rows of the day book's list, from the first selected one on,
// in list order.
QList<AccountingDocumentRow> accountingDocumentRows(const DayBookModel& model, const QList<int>& selectedRows);

// The total line: "مجموع : ", the difference of the debit and credit sums,
// a blank, the money word, a blank and the greater side's word (none when
// they are equal).
QString accountingDocumentSumLine(const QList<AccountingDocumentRow>& rows, const QString& currencyWord);

// The document as a report: the header lines, its number and the print
// date, the rows, the total line and the footer lines.
ReportSpec accountingDocumentReport(const QList<AccountingDocumentRow>& rows, const AccountingDocumentSettings& settings,
                                    qint64 number, const QString& printDate, const QString& currencyWord,
                                    const QFont& font);
// A document about to be shown: the selected rows of the list, numbered by
// the stored number (which moves on at once), with the stored header and
// footer lines; `rows` is empty when no row is selected, and then nothing is
// taken.
struct AccountingDocument {
  QList<AccountingDocumentRow> rows;
  qint64 number = 0;
  int paperLengthMm = 100;
  ReportSpec spec;
};
AccountingDocument prepareAccountingDocument(Database& mainDb, const QString& iniPath, const DayBookModel& model,
                                             const QList<int>& selectedRows, const QString& printDate,
                                             const QString& currencyWord, const QFont& font);
// The print settings of the document: those of every print, on paper of the
// document's length (the paper's width as it is turned), one copy, always
// through the preview.
PrintSettings accountingDocumentPrintSettings(const PrintSettings& base, int paperLengthMm);
