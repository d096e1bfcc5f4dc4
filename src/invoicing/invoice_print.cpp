/*
 * Collects a stored invoice with its person, owner and settlement data, and lays it out as a
 * ReportSpec ready for printing. loadInvoicePrint fills an InvoicePrintData from the database;
 * prepareInvoicePrint then completes a copy of it with what the settings ask for and hands it to
 * invoiceReport. The functions from ownerBlockText to invoiceSettlementText, and
 * invoiceBalanceFooter, build their texts from that data without touching the database. Row cells,
 * captions and widths share one column numbering, so the rows must be filled before widths or
 * article codes are changed.
 */
#include "invoicing/invoice_print.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QStringDecoder>

#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "foundation/db/judged_files.h"
#include "foundation/messages.h"
#include "foundation/text/amount_words.h"
#include "foundation/text/bidi_text.h"
#include "foundation/text/values.h"
#include "goods/goods_common.h"
#include "invoicing/invoice_rows.h"
#include "invoicing/stored_invoice.h"
#include "printing/print_texts.h"

namespace {

// A file of `folder` whose name matches `name` in any letter case.
QString findNoCase(const QString& folder, const QString& name) {
  const QDir dir(folder);
  // An exact match is preferred; the scan helps on file systems that tell letter cases apart,
  // where the stored name may be in another case. No match gives an empty path.
  if (dir.exists(name)) return dir.filePath(name);
  for (const QString& entry : dir.entryList(QDir::Files))
    if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
  return QString();
}

// Gives the file's lines each ended by a single "\r", whatever breaks the file uses: "A\r\nB\n"
// becomes "A\rB\r". A missing file counts as empty text, but one that exists and cannot be opened
// throws.
QString readLinesWithCR(const QString& folder, const QString& name) {
  const QString path = findNoCase(folder, name);
  if (path.isEmpty()) return QString();
  JudgedFile f(path);
  if (!f.open(QIODevice::ReadOnly)) throw AppError(fileErrorText(path, f.errorString()));
  QString text = QString::fromUtf8(f.readAll());
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  // The pair must go first; replacing single "\r" before it would turn each "\r\n" into two breaks
  // and add blank lines.
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QStringList lines = text.split(QLatin1Char('\n'));
  // A closing break leaves one empty piece after the split, which is no line of its own. An empty
  // file comes down to no lines in the same way.
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  QString out;
  for (const QString& line : lines) out += line + QLatin1Char('\r');
  return out;
}

// The numbers are part of the contract with the rest of the code: the row query takes them, and
// invoiceBalanceFooter relies on 1 and 3 being the kinds that raise the person's balance. An
// unknown word gives -1, which loadInvoicePrint refuses.
int kindOf(const QString& word) {
  if (word == words::invoicePurchase()) return 0;
  if (word == words::invoiceSale()) return 1;
  if (word == words::invoiceSalesReturn()) return 2;
  if (word == words::invoicePurchaseReturn()) return 3;
  return -1;
}

QString plainNumberText(double v) { return shortestDecimal(v); }

// The printed row list's code column ("كد").
constexpr int kCodeColumn = 13;

// Printed row list column j shows invoice-row sub-item kRowSource[j] (-1: the
// empty caption column).
constexpr int kRowSource[19] = {-1, 0, 17, 11, 1, 5, 3, 4, 2, 12, 14, 13, 6, 7, 8, 9, 10, 16, 15};
// The printed columns that hold amounts: total, tax, discount, price, the
// commission's amount and the purchase price print with "," every three
// digits, whatever text the row carries.
constexpr int kAmountColumns[] = {1, 2, 3, 4, 11, 15};
// Default widths of the printed columns.
constexpr double kDefaultWidths[19] = {0, 80, 50, 70, 75, 41, 36, 52, 45, 0, 0, 0, 146, 35, 45, 0, 0, 0, 0};

// Without the time, the dash and the eight characters after it go: "1402/05/06-12:30:45" becomes
// "1402/05/06". With it, the cut at 16 characters drops the seconds: "1402/05/06-12:30".
QString dateForPrint(const QString& dateTime, bool printTime) {
  QString d = dateTime;
  if (!printTime) {
    const int dash = d.indexOf(QLatin1Char('-'));
    if (dash >= 0) d.remove(dash, 9);
  }
  return d.left(16);
}

QString crlf() { return QStringLiteral("\r\n"); }

QString withoutTrailingBreaks(QString text) {
  while (text.endsWith(QLatin1Char('\r')) || text.endsWith(QLatin1Char('\n'))) text.chop(1);
  return text;
}

// The first of the phone numbers typed into a person's phone field.
QString firstPhone(const QString& phones) {
  // Besides the Latin marks and line breaks, the Arabic comma (U+060C) and semicolon (U+061B)
  // separate numbers. Empty pieces are skipped, so ", 123 / 456" gives "123".
  static const QRegularExpression separators(QStringLiteral("[,;/\\r\\n\\x{060C}\\x{061B}]"));
  for (const QString& part : phones.split(separators))
    if (!part.trimmed().isEmpty()) return part.trimmed();
  return QString();
}

// The amount of the row list's tax column, as the printed cells add it up; 0
// when the column does not print.
double taxColumnTotal(const InvoicePrintData& data) {
  // The caption of the row list's tax column.
  const int c = int(data.captions.indexOf(ptext::kInvoiceColumnCaptions().at(2)));
  // A width of 10 or less means hidden, the same limit invoiceReport uses to choose its columns;
  // keep the two alike, or the tax box would disagree with the printed rows. A missing width reads
  // as 0 and so hides the column.
  if (c < 1 || data.widths.value(c) <= 10) return 0;
  double sum = 0;
  for (const QStringList& row : data.rows) sum += toFloat(row.value(c));
  return sum;
}

}  // namespace

// Both texts keep "\r" as their line end; invoiceReport splits the header at the first one to
// enlarge that line.
HeaderFooterTexts loadHeaderFooterTexts(const QString& folder) {
  HeaderFooterTexts t;
  t.header = readLinesWithCR(folder, QStringLiteral("fheader_U.sad"));
  t.footer = readLinesWithCR(folder, QStringLiteral("ffooter_U.sad"));
  return t;
}

// These are positions in the printed column list, not sub-items of the invoice row; a change to
// kRowSource has to be carried over here.
const QList<int>& invoiceNumericColumns() {
  static const QList<int> columns = {1, 2, 3, 4, 6, 8, 10, 11, 13, 14};
  return columns;
}

QString printedArticleCode(Database& db, const QString& code, int articleCodeIx) {
  // 0 keeps the code as the row carries it, 1 looks up the barcode, and any other value the
  // userCode.
  if (articleCodeIx == 0) return code;
  // The column comes from this fixed choice, never from the row's text.
  const QString column = articleCodeIx == 1 ? QStringLiteral("barcode") : QStringLiteral("userCode");
  bool number = false;
  const qint64 key = code.trimmed().toLongLong(&number);
  // The lookup needs a numeric key, so a code that is no whole number prints as "0" without a
  // query.
  if (!number) return QStringLiteral("0");
  const QVariant v = db.scalar(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM anbar WHERE cod = ?"), {key});
  // An article that has no such code, whether null or empty, prints "0" too, so the cell is not
  // left blank.
  const QString text = v.isNull() ? QString() : v.toString();
  return text.isEmpty() ? QStringLiteral("0") : text;
}

// Replaces the codes in the rows themselves. It must run once per set of rows, since a second run
// would look up the replaced codes as if they were article keys.
void fillPrintedArticleCodes(Database& db, InvoicePrintData& data, int articleCodeIx) {
  if (articleCodeIx == 0) return;
  const int c = int(data.captions.indexOf(ptext::kInvoiceColumnCaptions().at(kCodeColumn)));
  // indexOf gives -1 when the caption is absent, and column 0 is the empty caption column; neither
  // holds codes.
  if (c < 1) return;
  for (QStringList& row : data.rows)
    if (c < row.size()) row[c] = printedArticleCode(db, row[c], articleCodeIx);
}

void usePrintedWidths(InvoicePrintData& data, const QList<int>& widths) {
  // A list that does not match the captions one for one is ignored and the present widths stay.
  // Call this after fillInvoiceRows, which sets the captions and puts the default widths back.
  if (widths.size() != data.captions.size()) return;
  data.widths.clear();
  for (int w : widths) data.widths << w;
}

// Rebuilds captions, widths, rows and both totals from nothing, so it can be called again on the
// same data without adding up twice.
void fillInvoiceRows(InvoicePrintData& data, const QList<QStringList>& records) {
  data.captions = ptext::kInvoiceColumnCaptions();
  data.widths.clear();
  for (double w : kDefaultWidths) data.widths << w;
  data.rows.clear();
  data.totalQuantity = 0;
  data.rowDiscountTotal = 0;
  for (const QStringList& sub : records) {
    QStringList printed;
    // Column 1 takes sub-item 0, column 2 sub-item 17 and column 8 sub-item 2, for example. A
    // record too short for a sub-item gives an empty cell, so every printed row still has 19 cells
    // and the indexing below stays in range.
    for (int src : kRowSource) printed << (src < 0 ? QString() : sub.value(src));
    // Blank amounts stay blank; formatting them would print a figure where the row has none.
    for (int c : kAmountColumns)
      if (!printed[c].trimmed().isEmpty()) printed[c] = formatAmount(toFloat(printed[c]));
    data.rows << printed;
    // Rows of a non-stock group are left out of the quantity, but their discount still counts.
    // Both totals read the record's own sub-items, not the formatted cells.
    if (!isNonStockGroup(sub.value(10))) data.totalQuantity += toFloat(sub.value(2));
    data.rowDiscountTotal += toFloat(sub.value(11));
  }
}

// Needs data.fakcode and data.kind set beforehand, as both select the rows. Archived invoices keep
// theirs in bfaktorl, the others in faktorl.
void fillInvoiceRows(Database& db, InvoicePrintData& data, bool archived) {
  fillInvoiceRows(data,
                  invoiceListRows(db, archived ? QStringLiteral("bfaktorl") : QStringLiteral("faktorl"), data.fakcode, data.kind));
}

// Throws when the invoice does not exist or its kind word is unknown, so a returned value has a
// kind from 0 to 3. Owner and buyer tax data are not read here; prepareInvoicePrint adds them when
// the settings want them.
InvoicePrintData loadInvoicePrint(Database& db, qint64 fakcode, InvoicePrintOrigin origin,
                                  const QString& currencyWord) {
  const auto header = readStoredHeader(db, fakcode, true);
  if (!header) throw AppError(QStringLiteral("No invoice with the key %1.").arg(fakcode));
  InvoicePrintData d;
  d.fakcode = fakcode;
  d.origin = origin;
  d.kindWord = header->kindWord;
  d.kind = kindOf(d.kindWord);
  if (d.kind < 0) throw AppError(QStringLiteral("The invoice %1 has no printable kind.").arg(fakcode));
  d.number = plainNumberText(static_cast<double>(header->number));
  d.personName = header->person;
  d.dateTime = header->dateTime;
  d.total = formatAmount(header->total);
  d.description = header->description;
  // Only the size is kept; invoiceBalanceFooter decides from the kind whether it is added or taken
  // off.
  d.balanceAmount = std::abs(header->mondeh);

  QSqlQuery person = db.query(QStringLiteral("SELECT code FROM mashkhas WHERE esm = ?"), {d.personName});
  // "-1" stands for a name that is no defined person. The balance and buyer tax steps test for
  // exactly this text.
  d.personCode = person.next() ? person.value(0).toString() : QStringLiteral("-1");

  fillInvoiceRows(db, d, header->archived);

  const QString money = currencyWord.isEmpty() ? ptext::kCurrencyDefault() : currencyWord;
  d.settlement = readStoredSettlement(db, *header, money).values.lines;
  // The lines with the letter "t" are the discounts on the whole invoice. Several of them add up,
  // and the sum is later taken off the total to get the payable amount.
  for (const SettlementLine& l : d.settlement)
    if (l.letter == QLatin1Char('t')) d.finalDiscount += toFloat(l.amount);
  QSqlQuery installments =
      db.query(QStringLiteral("SELECT tarikh, mablagh FROM tghest WHERE fakid = ? ORDER BY tarikh ASC"), {fakcode});
  while (installments.next())
    d.installments << InstallmentLine{installments.value(0).toString(), formatAmount(installments.value(1).toDouble())};
  return d;
}

// Only the first row by aKey is used. An empty table gives nullopt, and the seller block is then
// left out.
std::optional<OwnerInfo> readOwnerInfo(Database& db) {
  QSqlQuery q = db.query(QStringLiteral("SELECT companyName, moadyName, taxPayerType, nationalCode, newEconomicNo, "
                                        "postalCode, address, telCode, telNo FROM yourInfo ORDER BY aKey"));
  if (!q.next()) return std::nullopt;
  OwnerInfo o;
  // Type "1" prints the company's name, any other type moadyName.
  o.name = q.value(2).toString().trimmed() == QLatin1String("1") ? q.value(0).toString() : q.value(1).toString();
  o.nationalCode = q.value(3).toString();
  o.economicNo = q.value(4).toString();
  o.postalCode = q.value(5).toString();
  o.address = q.value(6).toString();
  // Code and number are joined with nothing between them, as in readBuyerTaxInfo.
  o.phone = q.value(7).toString() + q.value(8).toString();
  return o;
}

BuyerTaxInfo readBuyerTaxInfo(Database& db, qint64 personCode) {
  BuyerTaxInfo b;
  QSqlQuery q = db.query(QStringLiteral("SELECT economicCode, nationalCode, proviceName, cityName, lastName, "
                                        "personAddress, postalCode, phoneCityCode, phoneNO FROM vPersonExtraInfo "
                                        "WHERE personId = ?"),
                         {personCode});
  // Without a row in vPersonExtraInfo every field stays empty and the mashkhas fallback below is
  // not reached.
  if (!q.next()) return b;
  b.economicCode = q.value(0).toString();
  b.nationalCode = q.value(1).toString();
  b.province = q.value(2).toString();
  b.city = q.value(3).toString();
  b.lastName = q.value(4).toString();
  b.address = q.value(5).toString();
  b.postalCode = q.value(6).toString();
  b.phone = q.value(7).toString() + q.value(8).toString();
  QSqlQuery person = db.query(QStringLiteral("SELECT address, phone FROM mashkhas WHERE code = ?"), {personCode});
  if (person.next()) {
    // The person's own record fills only what the tax data leaves blank. Its phone field may hold
    // several numbers, of which the first is taken.
    if (b.address.trimmed().isEmpty()) b.address = withoutTrailingBreaks(person.value(0).toString());
    if (b.phone.trimmed().isEmpty()) b.phone = firstPhone(person.value(1).toString());
  }
  return b;
}

// Gives address and phone as one text for a person's code, or an empty text when there is nothing
// to show. A code that is no number or not positive, such as "-1", is turned away before any
// query.
QString buyerAddressLine(Database& db, const QString& personCode) {
  bool ok = false;
  const qint64 code = personCode.toLongLong(&ok);
  if (!ok || code <= 0) return QString();
  // The address is an extra on the page, so a failed lookup leaves it out and does not stop the
  // print.
  try {
    QSqlQuery person = db.query(QStringLiteral("SELECT address, phone FROM mashkhas WHERE code = ?"), {code});
    if (!person.next()) return QString();
    // The trim removes the joining blank when address or phone is empty.
    return (withoutTrailingBreaks(person.value(0).toString()) + QLatin1Char(' ') + person.value(1).toString()).trimmed();
  } catch (const std::exception&) {
    return QString();
  }
}

// Gives the person's balance as it stands and as it would be without this invoice. With a balance
// of 500 of which the invoice posted 200, withoutInvoice is 300.
PersonBalance readPersonBalance(Database& db, const QString& personName, qint64 fakcode) {
  PersonBalance b;
  b.current = db.scalar(QStringLiteral("SELECT mondeh FROM mashkhas WHERE esm = ?"), {personName}).toDouble();
  double own = 0;
  // Key 0 has no postings to take off, so both balances are then equal.
  if (fakcode != 0) {
    // The invoice's entries are summed over both tables; one without matching entries gives a null
    // sum, which counts as 0. The table names come from this fixed list, and the values are bound.
    for (const char* table : {"ashkhas", "bashkhas"})
      own += db.scalar(QStringLiteral("SELECT SUM(mondehf) FROM ") + QLatin1String(table) +
                           QStringLiteral(" WHERE fchcode = ? AND kind = ? AND esmcode = ?"),
                       {fakcode, words::entryInvoice(), personName})
                 .toDouble();
  }
  b.withoutInvoice = b.current - own;
  return b;
}

// The factor turns the balance positive, because the word already tells the side: -250 prints as
// 250 with the creditor word. A zero balance gets no word.
BalanceSide balanceSideText(double balance) {
  if (balance > 0) return {ptext::kDebtor(), 1};
  if (balance < 0) return {ptext::kCreditor(), -1};
  return {QString(), 1};
}

QString balanceLine(const QString& lead, double balance, const QString& currencyWord) {
  const BalanceSide side = balanceSideText(balance);
  return lead + formatAmount(side.factor * balance) + QLatin1Char(' ') + currencyWord + QLatin1Char(' ') + side.word;
}

// Gives one line for a reprint, the balance as it is now, and otherwise two lines: before or
// without the invoice, then with it. An undefined person or data.noBalance gives an empty text,
// which invoiceReport leaves out.
QString invoiceBalanceFooter(const InvoicePrintData& data, const PersonBalance& balance,
                             const QString& currencyWord) {
  if (data.personName == QLatin1String("0") || data.noBalance || data.personCode == QLatin1String("-1")) return {};
  if (data.origin == InvoicePrintOrigin::Reprint)
    return balanceLine(ptext::kBalanceNow(), balance.current, currencyWord).trimmed() + ptext::kBalanceNowTail();
  const double before = balance.withoutInvoice;
  const QString lead =
      data.origin == InvoicePrintOrigin::NewInvoice ? ptext::kBalanceBefore() : ptext::kBalanceWithout();
  // A positive balance is owed by the person, so a sale (1) and a purchase return (3) raise it,
  // and a purchase (0) and a sales return (2) lower it. From 300 with an invoice amount of 200, a
  // sale leads to 500 and a purchase to 100.
  const double after = (data.kind == 1 || data.kind == 3) ? before + data.balanceAmount : before - data.balanceAmount;
  return balanceLine(lead, before, currencyWord) + crlf() + balanceLine(ptext::kBalanceWith(), after, currencyWord);
}

// The layouts differ in content as well as order: only the second one prints the owner's national
// code.
QString ownerBlockText(const OwnerInfo& o, bool secondLayout) {
  if (secondLayout)
    return ptext::kPersonNameLead() + o.name + ptext::kNationalCodeMidLead() + o.nationalCode +
           ptext::kEconomicNoMidLead() + o.economicNo + crlf() + ptext::kAddressLeadSpaced() + o.address +
           QLatin1Char(' ') + ptext::kPostalCodeLead() + o.postalCode + crlf() + QLatin1Char(' ') +
           ptext::kPhoneLead() + o.phone;
  return ptext::kOwnerLead() + o.name + crlf() + ptext::kEconomicNoLead() + o.economicNo + QStringLiteral("   ") +
         ptext::kPostalCodeLead() + o.postalCode + crlf() + ptext::kAddressLeadSpaced() + o.address +
         QLatin1Char(' ') + ptext::kPhoneLead() + o.phone;
}

// Each part brings its own leading break or blank, so parts switched off leave no empty line
// behind. The plain address prints only when the tax identity does not, as that has an address of
// its own.
QString buyerBlockText(const InvoicePrintData& data, const PrintSettings& settings) {
  QString buyer;
  if (!data.personName.isEmpty())
    buyer = ptext::kCustomerLead() + settings.namePrefixText() + QLatin1Char(' ') + data.personName;
  if (settings.printPersonCode && !data.personCode.isEmpty())
    buyer += QLatin1Char(' ') + ptext::kCodeLead() + data.personCode + QLatin1Char(' ');
  if (!data.description.isEmpty()) buyer += crlf() + ptext::kDescriptionLead() + data.description;
  if (settings.printBuyerTaxInfo && data.buyerTax) {
    const BuyerTaxInfo& b = *data.buyerTax;
    // Province and city depend on lastName being filled, not on their own contents.
    const QString place = b.lastName.isEmpty() ? QString()
                                               : b.province + ptext::kPlaceSeparator() + b.city +
                                                     ptext::kPlaceSeparator();
    // The second layout runs the identity on after the buyer's line; a blank
    // keeps the name and the first caption apart.
    buyer += (settings.invoiceSecondLayout ? QStringLiteral(" ") : crlf()) + ptext::kEconomicNoLead() +
             b.economicCode + QStringLiteral("   ") + ptext::kNationalNoLead() + b.nationalCode + crlf() +
             ptext::kAddressLeadSpaced() + place + b.address + QLatin1Char(' ') + ptext::kPostalCodeLead() +
             b.postalCode + QLatin1Char(' ') + ptext::kPhoneLead() + b.phone;
  } else if (!data.address.isEmpty()) {
    buyer += crlf() + ptext::kAddressLead() + data.address;
  }
  if (!data.marketerName.isEmpty() && settings.printMarketer)
    buyer += crlf() + ptext::kMarketerLead() + data.marketerName;
  return buyer;
}

// Works back from the stored total, which holds the tax and is already reduced by the row
// discounts. With total 1090, tax 90, row discounts 100 and a final discount of 50, the lines read
// 1100, 100, 1000, 90, 50 and payable 1040.
QList<TaxBoxLine> invoiceTaxBox(const InvoicePrintData& data, const PrintSettings& settings) {
  if (data.total.isEmpty()) return {};
  const QString money = settings.currencyText();
  auto amount = [&](double v) { return formatAmount(v) + QLatin1Char(' ') + money; };
  const double s = toFloat(data.total);
  // With the tax column hidden this is 0, so the tax line shows 0 and the gross amount keeps the
  // tax inside it.
  const double tax = taxColumnTotal(data);
  QList<TaxBoxLine> box;
  QString gross = amount(s - tax + data.rowDiscountTotal);
  if (settings.printTotalQuantity)
    gross += QLatin1Char(' ') + ptext::kTaxBoxItemsLead() + plainNumberText(data.totalQuantity) + QLatin1Char(')');
  box << TaxBoxLine{ptext::kGrandTotal(), gross};
  // Without row discounts the gross amount and the amount after them would be equal, so both lines
  // are left out.
  if (data.rowDiscountTotal != 0) {
    box << TaxBoxLine{ptext::kTaxBoxRowDiscount(), amount(data.rowDiscountTotal)};
    box << TaxBoxLine{ptext::kTaxBoxAfterRowDiscount(), amount(s - tax)};
  }
  box << TaxBoxLine{ptext::kTaxBoxTax(), amount(tax)};
  if (data.finalDiscount != 0) box << TaxBoxLine{ptext::kTaxBoxFinalDiscount(), amount(data.finalDiscount)};
  QString payable = amount(s - data.finalDiscount);
  if (settings.printAmountInWords)
    payable += QStringLiteral(" (") + amountInWords(formatAmount(s - data.finalDiscount)) + QLatin1Char(' ') + money +
               QLatin1Char(')');
  box << TaxBoxLine{ptext::kTaxBoxPayable(), payable};
  return box;
}

// Style 0 prints the plain total and style 1 breaks the discounts out; any other style leaves only
// the quantity, if that is switched on. An empty total also ends after the quantity.
QString invoiceSumLine(const InvoicePrintData& data, const PrintSettings& settings) {
  const QString money = settings.currencyText();
  QString text;
  if (settings.printTotalQuantity) text = ptext::kTotalItemsLead() + plainNumberText(data.totalQuantity);
  if (data.total.isEmpty()) return text;
  if (settings.printTotalQuantity) text += QStringLiteral("     ");
  auto words = [&](const QString& amount) {
    return settings.printAmountInWords ? crlf() + amountInWords(amount) + QLatin1Char(' ') + money : QString();
  };
  if (settings.paymentPrintStyle == 0) {
    text += ptext::kSumLead() + data.total + QLatin1Char(' ') + money + words(data.total);
  } else if (settings.paymentPrintStyle == 1) {
    // With total 1000, row discounts 50 and a final discount of 100, this prints 1050, then 50 and
    // 100, then payable 900 on the next line. The row discounts are added back because the total
    // no longer holds them.
    if (data.rowDiscountTotal + data.finalDiscount != 0) {
      const double s = toFloat(data.total);
      text += ptext::kGrandTotal() + (data.rowDiscountTotal != 0 ? ptext::kWithoutDiscount() : QString()) +
              QLatin1Char(':') + formatAmount(s + data.rowDiscountTotal);
      if (data.rowDiscountTotal != 0)
        text += QLatin1Char(' ') + ptext::kRowDiscountsLead() + formatAmount(data.rowDiscountTotal);
      if (data.finalDiscount != 0) text += QLatin1Char(' ') + ptext::kDiscountLead() + formatAmount(data.finalDiscount);
      const QString payable = formatAmount(s - data.finalDiscount);
      text += crlf() + ptext::kPayableLead() + payable + QLatin1Char(' ') + money + words(payable);
    } else {
      text += ptext::kPayableLeadSpaced() + data.total + QLatin1Char(' ') + money + words(data.total);
    }
  }
  return text;
}

// Lists the settlement lines first and the installments after them. The installments have their
// own switch and can print when there are no settlement lines at all.
QString invoiceSettlementText(const InvoicePrintData& data, const PrintSettings& settings) {
  if (data.settlementHidden) return {};
  const QString money = settings.currencyText();
  QStringList installments;
  if (settings.printInstallments)
    for (const InstallmentLine& i : data.installments)
      installments << i.tarikh + QLatin1Char(' ') + i.amount + QLatin1Char(' ') + money;
  const QString installmentText =
      installments.isEmpty() ? QString() : ptext::kInstallmentsLead() + installments.join(crlf());
  QStringList lines;
  for (const SettlementLine& l : data.settlement) {
    // Style 1 writes the discount into the sum line.
    if (l.description == ptext::kDiscountWord() && settings.paymentPrintStyle != 0) continue;
    lines << l.amount + QLatin1Char(' ') + money + QLatin1Char(' ') + l.description;
  }
  QString text = lines.join(crlf());
  // The break goes in only between two parts that both have text.
  if (!installmentText.isEmpty()) text = text.isEmpty() ? installmentText : text + crlf() + installmentText;
  return text;
}

// Builds the whole page from data gathered beforehand and reads no database. The order of the
// appends to header and footer is the order on paper, so moving a block here moves it in print.
ReportSpec invoiceReport(const InvoicePrintData& data, const PrintSettings& settings, const HeaderFooterTexts& texts,
                         const QString& balanceFooter) {
  ReportSpec spec;
  spec.font = settings.printFont();
  // Text sizes are passed as differences from this base size: a 16 point header over a 10 point
  // base is given as 6.
  const double base = spec.font.pointSizeF();
  spec.shadeColumnHeader = settings.shadeColumnHeader;
  spec.captionSizeDelta = 2;
  // The column captions head the first page only; the logo too (firstPageImage).
  spec.repeatColumnCaptions = false;
  spec.paperBin = settings.rollPaper ? ReportSpec::PaperBin::Tractor : ReportSpec::PaperBin::Automatic;

  if (settings.printLogo && !settings.logo.isNull()) {
    spec.firstPageImage = settings.logo;
    spec.imageLeftMm = pixelsToMm(settings.logoLeft);
    spec.imageTopMm = pixelsToMm(settings.logoTop);
    spec.imageGapMm = pixelsToMm(15);
  }
  const bool second = settings.invoiceSecondLayout;
  // The second layout heads the page with the kind as the bill's title.
  if (second) spec.header << ReportText::centred(ptext::kBillLead() + data.kindWord, 3, true);

  // Title block: the header file's first line larger, then its other lines.
  const int cr = texts.header.indexOf(QLatin1Char('\r'));
  // "A\rB\rC\r" gives "A" as the first line and "B\rC" as the rest, once the closing break is
  // dropped.
  const QString firstLine = cr < 0 ? texts.header : texts.header.left(cr);
  QString rest = cr < 0 ? QString() : texts.header.mid(cr + 1);
  while (rest.endsWith(QLatin1Char('\r'))) rest.chop(1);
  // Without a header text a line of blanks at 5 points takes its place, hence 5 - base, so that
  // the title block keeps a narrow gap.
  ReportText first = ReportText::centred(firstLine.isEmpty() ? QStringLiteral("   ") : firstLine,
                                         firstLine.isEmpty() ? 5 - base
                                                             : settings.headerFontSize + settings.firstHeaderLineScale - base,
                                         settings.headerFontBold);
  first.family = settings.headerFontName;
  spec.header << first;
  if (!rest.isEmpty()) {
    ReportText secondLine = ReportText::centred(rest, settings.headerFontSize - base, settings.headerFontBold);
    secondLine.family = settings.headerFontName;
    spec.header << secondLine;
  }
  // Built once and placed by layout: the second puts it above the seller block, the first below
  // the kind's title.
  ReportText numberLine = ReportText::leading(ptext::kNumberLead() + data.number);
  numberLine.endText = dateForPrint(data.dateTime, settings.printTime);
  numberLine.framed = second;
  if (second) spec.header << numberLine;

  // The seller block; with it the buyer block is framed alike.
  const bool ownerPrints = settings.printOwnerInfo && data.owner.has_value();
  if (ownerPrints) {
    if (second) spec.header << ReportText::leading(ptext::kSellerCaption(), 0, true);
    ReportText owner = ReportText::leading(ownerBlockText(*data.owner, second));
    owner.framed = true;
    spec.header << owner;
  }
  if (!second) {
    spec.header << ReportText::centred(data.kindWord, 3, true);
    spec.header << numberLine;
  }
  if (settings.printEconomicCode)
    spec.header << ReportText::leading(ptext::kEconomicCodeLead() + settings.economicCode);

  const QString buyer = buyerBlockText(data, settings);
  if (second) spec.header << ReportText::leading(ptext::kBuyerCaption(), 0, true);
  if (!buyer.isEmpty()) {
    ReportText b = ReportText::leading(buyer);
    b.framed = ownerPrints;
    spec.header << b;
  }

  // Rows: column 0 never prints; the printed columns run from the right in
  // the opposite order of the list, so the row number stands at the right.
  QList<int> printed;
  // Visible columns 1, 2 and 3 end up as 3, 2, 1. A width of 10 or less hides a column, which is
  // how the zeros among the default widths work.
  for (int c = 1; c < data.captions.size(); ++c)
    if (data.widths.value(c) > 10) printed.prepend(c);
  for (int c : printed) {
    ReportColumn col;
    col.caption = data.captions[c];
    col.width = data.widths.value(c);
    col.numeric = invoiceNumericColumns().contains(c);
    spec.columns << col;
  }
  // The cells are picked through the same list as the columns, which keeps each value under its
  // caption. A short row gives empty cells.
  for (const QStringList& row : data.rows) {
    QStringList cells;
    for (int c : printed) cells << row.value(c);
    spec.rows << cells;
  }

  // The tax box, caption at the right and amount at the left, takes the sum
  // line's place.
  const QList<TaxBoxLine> taxBox =
      settings.printTaxSeparately ? invoiceTaxBox(data, settings) : QList<TaxBoxLine>();
  // With the tax box switched on the sum line never prints, not even when the box is empty because
  // the invoice has no total.
  if (settings.printTaxSeparately) {
    for (const TaxBoxLine& line : taxBox) {
      ReportText row = ReportText::leading(line.caption, 0, line.caption == ptext::kTaxBoxPayable());
      row.endText = line.amount;
      row.framed = true;
      spec.footer << row;
    }
  } else {
    const QString sumLine = invoiceSumLine(data, settings);
    if (!sumLine.isEmpty()) spec.footer << ReportText::leading(sumLine, 0, true);
  }
  if (settings.printSettlement) {
    const QString settlement = invoiceSettlementText(data, settings);
    if (!settlement.isEmpty()) {
      ReportText s = ReportText::leading(settlement);
      s.framed = !taxBox.isEmpty();  // closes the box under the settlement lines
      spec.footer << s;
    }
  }
  // Hiding the settlement also hides the balance and the closing footer text, not just the
  // settlement lines.
  if (!data.settlementHidden) {
    if (settings.printBalanceOnInvoice && !balanceFooter.isEmpty()) {
      ReportText balance = ReportText::centred(balanceFooter, settings.middleFontSize - base, settings.middleFontBold);
      balance.family = settings.middleFontName;
      spec.footer << balance;
    }
    // The invoice's own footer comes first and runs straight into the file's text, so extraFooter
    // has to bring a break if one is wanted between them.
    QString footer = data.extraFooter + texts.footer;
    while (footer.endsWith(QLatin1Char('\r')) || footer.endsWith(QLatin1Char('\n'))) footer.chop(1);
    if (!footer.isEmpty()) {
      ReportText f = ReportText::centred(footer, settings.footerFontSize - base, settings.footerFontBold);
      f.family = settings.footerFontName;
      // 0 is the leading edge, 1 the trailing edge, and any other value centres the text.
      f.align = settings.footerAlignment == 0   ? Qt::AlignLeading
                : settings.footerAlignment == 1 ? Qt::AlignTrailing
                                                : Qt::AlignHCenter;
      spec.footer << f;
    }
  }
  return spec;
}

// Takes the data by value, so the new date and the replaced article codes stay in this copy and
// the caller can print again from the original. False means the user gave no date; *out is then
// left as it was.
bool prepareInvoicePrint(Database& db, InvoicePrintData data, const PrintSettings& settings,
                         const HeaderFooterTexts& texts, ReportSpec* out) {
  if (settings.changeInvoiceDateOnPrint) {
    InputBoxRequest r;
    r.caption = ptext::kPrintCaption();
    r.prompt = ptext::kAskDatePrompt();
    r.format = starikh;
    r.defaultText = data.dateTime.left(10);
    const QString answer = inputBox(r).trimmed();
    if (answer.isEmpty()) {
      inform(ptext::kPrintCaption(), ptext::kPrintCancelled());
      return false;
    }
    // Only the first ten characters, the date, are replaced and the time stays:
    // "1402/05/06-12:30:45" with the answer "1402/05/07" becomes "1402/05/07-12:30:45".
    data.dateTime = answer + data.dateTime.mid(10);
  }
  PersonBalance balance;
  const bool definedPerson = data.personName != QLatin1String("0") && data.personCode != QLatin1String("-1");
  // When this is skipped the balance stays at its default, which never prints:
  // invoiceBalanceFooter returns an empty text under the same conditions.
  if (!data.noBalance && definedPerson) balance = readPersonBalance(db, data.personName, data.fakcode);
  // Owner data the caller has already set is kept, and so is the buyer's tax data below.
  if (settings.printOwnerInfo && !data.owner) data.owner = readOwnerInfo(db);
  // Only a defined person has a tax identity to print.
  bool numericCode = false;
  const qint64 code = data.personCode.toLongLong(&numericCode);
  if (settings.printBuyerTaxInfo && !data.buyerTax && definedPerson && numericCode)
    data.buyerTax = readBuyerTaxInfo(db, code);
  // Must come before invoiceReport, which copies the cells into the report.
  fillPrintedArticleCodes(db, data, settings.articleCodeIx);
  *out = invoiceReport(data, settings, texts, invoiceBalanceFooter(data, balance, settings.currencyText()));
  return true;
}
