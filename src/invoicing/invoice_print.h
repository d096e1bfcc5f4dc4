#pragma once
// Invoice printouts of every kind (purchase, sale and both returns): the
// header and footer texts of the installation, the rows, the sum line, the
// settlement lines and the person's balance before and after the invoice,
// laid out through the report layer.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "foundation/window_registry.h"
#include "invoicing/settlement.h"
#include "printing/print_settings.h"
#include "printing/report_model.h"

class Database;

// The invoice header and footer texts of the data folder (`fheader_U.sad`,
// `ffooter_U.sad`, UTF-8, names matched in any letter case): every line
// followed by a carriage return. A missing file gives an empty text; a file
// that exists but cannot be read raises AppError.
struct HeaderFooterTexts {
  QString header;
  QString footer;
};
HeaderFooterTexts loadHeaderFooterTexts(const QString& folder);

struct InstallmentLine {
  QString tarikh;
  QString amount;
};

// The business's own details (the one row of `yourInfo`) for the seller
// block: the name is the company's for a taxpayer of type "1", else the
// taxpayer's own.
struct OwnerInfo {
  QString name;
  QString nationalCode;
  QString economicNo;
  QString postalCode;
  QString address;
  QString phone;  // area code and number
};
// Empty when the table holds no row.
std::optional<OwnerInfo> readOwnerInfo(Database& db);

// A person's tax identity (`PersonExtraInfo` through `vPersonExtraInfo`) for
// the buyer block. Without a row every text is empty.
struct BuyerTaxInfo {
  QString economicCode;
  QString nationalCode;
  QString province;
  QString city;
  QString lastName;  // without it the province and city are left out
  QString address;  // the identity's address, else the person's
  QString postalCode;
  QString phone;  // area code and number, else the person's first phone
};
BuyerTaxInfo readBuyerTaxInfo(Database& db, qint64 personCode);
// The buyer's address and phone as a sale's printout shows them under the
// buyer's name ("address phone"); empty for no defined person or when the
// person cannot be read.
QString buyerAddressLine(Database& db, const QString& personCode);

// Where the print was started from; it decides the wording of the balance.
enum class InvoicePrintOrigin {
  NewInvoice,  // the invoice just entered
  Reprint,  // the invoice window prints its invoice again
  PersonStatement,  // a stored invoice opened from a person's statement
  InvoiceList,  // a stored invoice opened from the invoice list
};

struct InvoicePrintData {
  qint64 fakcode = 0;  // 0 while not saved
  int kind = 1;  // 0 purchase, 1 sale, 2 sales return, 3 purchase return
  QString kindWord;  // printed as the invoice's title
  QString number;
  QString dateTime;  // "1403/01/15-10:20:30" or a date alone
  QString personName;  // "0": the anonymous cash customer
  QString personCode;  // "-1": a typed name that is no defined person
  QString address;
  QString description;
  QString total;  // the invoice total as shown, with separators
  // The printed row list: captions, screen widths and rows; column 0 never
  // prints, nor columns 10 pixels wide or narrower.
  QStringList captions;
  QList<double> widths;
  QList<QStringList> rows;
  QList<SettlementLine> settlement;
  bool settlementHidden = false;  // the settlement list is marked not to print
  QList<InstallmentLine> installments;
  double rowDiscountTotal = 0;
  double finalDiscount = 0;
  double totalQuantity = 0;
  QString marketerName;
  QString extraFooter;  // the invoice's own footer, printed before the footer file's
  // The amount this invoice leaves on the person's account (unsigned; the kind
  // gives the direction).
  double balanceAmount = 0;
  bool noBalance = false;  // print no balance lines
  InvoicePrintOrigin origin = InvoicePrintOrigin::NewInvoice;
  // Read by prepareInvoicePrint when the settings print them.
  std::optional<OwnerInfo> owner;
  std::optional<BuyerTaxInfo> buyerTax;
};

// Numeric columns of the printed row list.
const QList<int>& invoiceNumericColumns();

// What the code column prints for the article code of a row, by the setting
// `articleCodeIx`: 0 the code itself, 1 the article's `barcode`, any other
// value its `userCode`; "0" for an article without one, or gone.
QString printedArticleCode(Database& db, const QString& code, int articleCodeIx);
// The code column of the printed rows through printedArticleCode.
void fillPrintedArticleCodes(Database& db, InvoicePrintData& data, int articleCodeIx);

// The printed row list of a stored invoice, with the default column widths.
void fillInvoiceRows(Database& db, InvoicePrintData& data, bool archived = false);
// The same from the rows' record texts (an invoice not saved yet).
void fillInvoiceRows(InvoicePrintData& data, const QList<QStringList>& records);
// The widths of the invoice window's printed row list in place of the
// default ones; a list of another number of columns changes nothing.
void usePrintedWidths(InvoicePrintData& data, const QList<int>& widths);

// The header and footer texts the start-up read; the main window provides
// them, without it invoices print none.
inline const WindowKey<HeaderFooterTexts()> kInvoiceHeaderFooter{"shell.invoiceHeaderFooter"};

// A stored invoice read for printing: header, rows, person, settlement lines
// (cash, non-cash, discount, on account, cheques, transfers, spent cheques,
// vouchers, other persons) and installments. The voucher lines name
// `currencyWord` (empty: the default word). Raises AppError when there is no such invoice.
InvoicePrintData loadInvoicePrint(Database& db, qint64 fakcode, InvoicePrintOrigin origin,
                                  const QString& currencyWord = QString());

// The person's balance as it is in the database now, and what it was without
// this invoice: the invoice's own ledger rows (kind "k" of the invoice key for
// this person, live and archived) taken off.
struct PersonBalance {
  double current = 0;
  double withoutInvoice = 0;
};
PersonBalance readPersonBalance(Database& db, const QString& personName, qint64 fakcode);

// The debtor or creditor word of a balance and the factor that makes the
// printed amount positive: above 0 "بدهكار", below 0 "بستانكار", 0 no word.
struct BalanceSide {
  QString word;
  int factor = 1;
};
BalanceSide balanceSideText(double balance);
// Lead text, the amount as a positive display amount, the currency word and
// the side word.
QString balanceLine(const QString& lead, double balance, const QString& currencyWord);

// The balance lines printed under the invoice; empty for the anonymous
// person "0", an undefined person (code "-1") or with `noBalance`.
QString invoiceBalanceFooter(const InvoicePrintData& data, const PersonBalance& balance,
                             const QString& currencyWord);

// The seller block and the buyer block as they print.
QString ownerBlockText(const OwnerInfo& owner, bool secondLayout);
QString buyerBlockText(const InvoicePrintData& data, const PrintSettings& settings);

// The sum line, the tax box (caption and amount of each line), the settlement
// text and the whole invoice as a report.
QString invoiceSumLine(const InvoicePrintData& data, const PrintSettings& settings);
struct TaxBoxLine {
  QString caption;
  QString amount;
};
QList<TaxBoxLine> invoiceTaxBox(const InvoicePrintData& data, const PrintSettings& settings);
QString invoiceSettlementText(const InvoicePrintData& data, const PrintSettings& settings);
ReportSpec invoiceReport(const InvoicePrintData& data, const PrintSettings& settings, const HeaderFooterTexts& texts,
                         const QString& balanceFooter);

// The steps of an invoice print before a printer is involved: the balance,
// the seller's details, the buyer's tax identity and the codes the code
// column prints are read from the database, the printed date asked for when the settings say so (an empty
// answer cancels with "عملیات چاپ لغو شد"), and the invoice laid out.
// Gives false when the user cancelled.
bool prepareInvoicePrint(Database& db, InvoicePrintData data, const PrintSettings& settings,
                         const HeaderFooterTexts& texts, ReportSpec* out);
