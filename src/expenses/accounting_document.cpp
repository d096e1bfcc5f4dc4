/*
 * Turns selected day book rows into a printable accounting document with a number, a balance line
 * and signature lines. The header and footer texts live in the preferences of the main database,
 * while the next number and the paper length live in the ini file; the edit functions change them
 * one group at a time. prepareAccountingDocument() ties it together: it collects the rows, reads
 * the settings, takes a number and builds the report. The print settings are derived separately
 * from the paper length it returns.
 */
#include "expenses/accounting_document.h"

#include <algorithm>
#include <cmath>

#include "expenses/day_book_model.h"
#include "expenses/day_book_texts.h"
#include "foundation/db/database.h"
#include "foundation/messages.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/settings_pref_mng.h"
#include "foundation/text/digits.h"
#include "foundation/text/values.h"

namespace {

const QString kSection = QStringLiteral("sanad");
const QString kNumberKey = QStringLiteral("snum");
const QString kLengthKey = QStringLiteral("sheight");

// A missing or unreadable number counts as 1, so numbering can start without any set-up.
qint64 storedNumber(const QString& iniPath) {
  bool ok = false;
  const qint64 n = IniFile::read(iniPath, kSection, kNumberKey, QStringLiteral("1")).trimmed().toLongLong(&ok);
  return ok ? n : 1;
}

// Two lines asked one after the other and stored under two keys after the
// user agrees to what they make.
bool editTwoLines(Database& mainDb, const QString& caption, const QString& prompt1, const QString& prompt2,
                  const QString& question, const QString& key1, const QString& key2, const QString& default2) {
  PrefMngStore prefs(mainDb);
  InputBoxRequest r;
  r.caption = caption;
  r.maxDigits = 255;
  r.format = stext;
  // An empty line is a valid answer, which lets the user blank a stored text.
  r.acceptEmpty = true;
  r.prompt = prompt1;
  r.defaultText = prefs.readString(key1, QString());
  const QString line1 = inputBox(r);
  r.prompt = prompt2;
  r.defaultText = prefs.readString(key2, default2);
  const QString line2 = inputBox(r);
  const QString crlf = QStringLiteral("\r\n");
  // Both answers are shown together before either is written, so a refusal leaves the stored pair
  // as it was.
  if (!ask(caption, question + crlf + line1 + crlf + line2)) return false;
  prefs.writeString(key1, line1);
  prefs.writeString(key2, line2);
  return true;
}

// A whole number asked in the number format and stored in the ini file.
bool editIniNumber(const QString& iniPath, const QString& caption, const QString& prompt, int maxDigits,
                   const QString& key, const QString& current) {
  InputBoxRequest r;
  r.caption = caption;
  r.prompt = prompt;
  r.maxDigits = maxDigits;
  r.decimalsAllowed = false;
  r.format = snum;
  r.defaultText = current;
  // Digits are made Latin first, because toLongLong() does not read Persian ones.
  const QString answer = latinDigits(inputBox(r).trimmed());
  if (answer.isEmpty()) return false;
  bool ok = false;
  const qint64 n = answer.toLongLong(&ok);
  // An empty answer has already returned silently; text that is no whole number, zero and
  // negatives are reported and nothing is stored.
  if (!ok || n <= 0) {
    fail(caption, digitConversionErrorText());
    return false;
  }
  IniFile::write(iniPath, kSection, key, QString::number(n));
  return true;
}

double rounded(double v) { return std::round(v * 1000) / 1000; }

}  // namespace

// Four signature words spaced across one line. The opening dot means the line does not begin with
// blanks. Reading and editing the footer share this default, so the user edits the same text that
// would be printed.
QString defaultSignatureLine() {
  const QString sign = daybooktext::docSignature();
  const QChar blank = QLatin1Char(' ');
  return QStringLiteral(".") + QString(7, blank) + sign + QString(43, blank) + sign + QString(40, blank) + sign +
         QString(39, blank) + sign;
}

AccountingDocumentSettings readAccountingDocumentSettings(Database& mainDb, const QString& iniPath) {
  PrefMngStore prefs(mainDb);
  AccountingDocumentSettings s;
  s.headerLine1 = prefs.readString(QStringLiteral("fl"), QString());
  s.headerLine2 = prefs.readString(QStringLiteral("sl"), QString());
  s.footerLine1 = prefs.readString(QStringLiteral("fl2"), QString());
  s.footerLine2 = prefs.readString(QStringLiteral("sl2"), defaultSignatureLine());
  s.nextNumber = storedNumber(iniPath);
  bool ok = false;
  const int length = IniFile::read(iniPath, kSection, kLengthKey, QStringLiteral("100")).trimmed().toInt(&ok);
  // Unreadable, zero and negative lengths all fall back to 100 mm.
  s.paperLengthMm = ok && length > 0 ? length : 100;
  return s;
}

// Returns the stored number and moves the file on: with 12 stored, it gives 12 and writes 13. The
// number is used up whether or not the document is printed afterwards.
qint64 takeAccountingDocumentNumber(const QString& iniPath) {
  const qint64 n = storedNumber(iniPath);
  IniFile::write(iniPath, kSection, kNumberKey, QString::number(n + 1));
  return n;
}

bool editAccountingDocumentHeader(Database& mainDb) {
  return editTwoLines(mainDb, daybooktext::docHeaderMenu(), daybooktext::docHeaderLine1(), daybooktext::docHeaderLine2(),
                      daybooktext::docHeaderConfirm(), QStringLiteral("fl"), QStringLiteral("sl"), QString());
}

bool editAccountingDocumentFooter(Database& mainDb) {
  return editTwoLines(mainDb, daybooktext::docFooterMenu(), daybooktext::docFooterLine1(), daybooktext::docFooterLine2(),
                      daybooktext::docFooterConfirm(), QStringLiteral("fl2"), QStringLiteral("sl2"), defaultSignatureLine());
}

// The current value goes through storedNumber(), so an unreadable entry is offered as 1. The
// number entered is the one the next document gets.
bool editAccountingDocumentNumber(const QString& iniPath) {
  return editIniNumber(iniPath, daybooktext::docNumberMenu(), daybooktext::docNewNumber(), 15, kNumberKey,
                       QString::number(storedNumber(iniPath)));
}

// Three digits limit the length to 999 mm.
bool editAccountingDocumentPaperLength(const QString& iniPath) {
  return editIniNumber(iniPath, daybooktext::docPaperMenu(), daybooktext::docPaperLength(), 3, kLengthKey,
                       IniFile::read(iniPath, kSection, kLengthKey, QStringLiteral("100")));
}

QList<AccountingDocumentRow> accountingDocumentRows(const DayBookModel& model, const QList<int>& selectedRows) {
  QList<int> chosen = selectedRows;
  // Puts the rows in day book order whatever order they were selected in, and brings duplicates
  // side by side for the test against last. From 4, 2, 4, 9 in a book of five rows, rows 2 and 4
  // remain.
  std::sort(chosen.begin(), chosen.end());
  QList<AccountingDocumentRow> rows;
  int last = -1;
  for (int i : chosen) {
    if (i < 0 || i >= model.rowCount() || i == last) continue;
    last = i;
    const JournalRow& r = model.row(i);
    // The date keeps its first ten characters. The amounts are taken as the model displays them,
    // which is why the sum line has to read them back from text.
    rows << AccountingDocumentRow{QString::number(r.keylid), r.tarikh.left(10), r.nov + QLatin1Char('-') + r.sharh,
                                  model.cellText(i, kDbColDebit), model.cellText(i, kDbColCredit)};
  }
  return rows;
}

QString accountingDocumentSumLine(const QList<AccountingDocumentRow>& rows, const QString& currencyWord) {
  double debit = 0;
  double credit = 0;
  for (const AccountingDocumentRow& r : rows) {
    debit += reportNumber(r.debit);
    credit += reportNumber(r.credit);
  }
  // Rounded before the sign is tested, so balanced rows get neither word. Debits of 500 against
  // credits of 700 give -200, printed as 200 with the credit word.
  double d = rounded(debit - credit);
  QString side;
  if (d < 0) {
    side = daybooktext::docCreditWord();
    d = -d;
  } else if (d > 0) {
    side = daybooktext::docDebitWord();
  }
  return daybooktext::docSum() + formatAmount(d) + QLatin1Char(' ') + currencyWord + QLatin1Char(' ') + side;
}

ReportSpec accountingDocumentReport(const QList<AccountingDocumentRow>& rows, const AccountingDocumentSettings& s,
                                    qint64 number, const QString& printDate, const QString& currencyWord,
                                    const QFont& font) {
  ReportSpec spec;
  spec.font = font;
  spec.pageNumbers = false;
  const QString title = s.headerLine1 + QLatin1Char('\n') + s.headerLine2;
  // The joined text always holds a line break, so it is trimmed before the test; with both lines
  // blank the title is left out. The footer below does the same.
  if (!title.trimmed().isEmpty()) spec.header << ReportText::centred(title, 2, true);
  ReportText numberLine = ReportText::leading(daybooktext::docNumber() + QString::number(number));
  // The number and the print date share one line, at its two ends.
  numberLine.endText = daybooktext::docPrintDate() + printDate;
  spec.header << numberLine;

  spec.columns = {{daybooktext::docColCode(), 50, false, 0, false},
                  {daybooktext::docColDate(), 90, false, 10, false},
                  {daybooktext::docColSharh(), 240, false, 0, false},
                  {daybooktext::docColDebit(), 80, true, 0, false},
                  {daybooktext::docColCredit(), 80, true, 0, false}};
  // The cells follow the order of the five columns above and must change along with them.
  for (const AccountingDocumentRow& r : rows) spec.rows << QStringList{r.code, r.date, r.sharh, r.debit, r.credit};

  spec.footer << ReportText::leading(accountingDocumentSumLine(rows, currencyWord), 0, true);
  const QString sign = s.footerLine1 + QLatin1Char('\n') + s.footerLine2;
  if (!sign.trimmed().isEmpty()) spec.footer << ReportText::centred(sign);
  return spec;
}

AccountingDocument prepareAccountingDocument(Database& mainDb, const QString& iniPath, const DayBookModel& model,
                                             const QList<int>& selectedRows, const QString& printDate,
                                             const QString& currencyWord, const QFont& font) {
  AccountingDocument d;
  d.rows = accountingDocumentRows(model, selectedRows);
  // Returns before a number is taken, so an empty selection leaves no gap in the numbering.
  if (d.rows.isEmpty()) return d;
  const AccountingDocumentSettings settings = readAccountingDocumentSettings(mainDb, iniPath);
  // The document bears the number returned here, not the nextNumber read with the settings.
  d.number = takeAccountingDocumentNumber(iniPath);
  d.paperLengthMm = settings.paperLengthMm;
  d.spec = accountingDocumentReport(d.rows, settings, d.number, printDate, currencyWord, font);
  return d;
}

PrintSettings accountingDocumentPrintSettings(const PrintSettings& base, int paperLengthMm) {
  PrintSettings s = base;
  // The document is always portrait. For a landscape base the custom length is the side that runs
  // across the page, so it becomes the width before the orientation is changed.
  if (base.customPaperOrientation == QPageLayout::Landscape) s.customPaperWidth = base.customPaperLength;
  s.customPaperOrientation = QPageLayout::Portrait;
  // Converts millimetres to tenths: 100 becomes 1000, and a length that is not positive is treated
  // as 100.
  s.customPaperLength = (paperLengthMm > 0 ? paperLengthMm : 100) * 10;
  s.printCopies = 1;
  s.printPreview = true;
  return s;
}
