#pragma once
// The rows of the tax exports: the invoice rows of a season or a month read
// from the database, sorted into the lists the tax administration asks for,
// and each made into a row of the export file (reports/tax_export_file.h)
// with its columns and the type of each value.
//
// The seasonal export reads the invoice-row views with each article's VAT
// type and the year's rates; the older export reads the views `vTTMS` and
// `vTTMS_buy` of invoices under the older VAT model, whose VAT and levy are
// worked out by the view. An invoice at or above the year's threshold is
// listed by party and article when its party's national code was on record
// in the invoice's month or earlier; any other sale at or above it is refused
// (its month's refusal list); invoices below the threshold are summed.
// Every value reaches the SQL bound.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

#include "books/owner_info.h"
#include "reports/tax_export_file.h"

class Database;

// ---- periods

// The season's months (index 0 to 3) and the words of its file name.
struct TaxSeason {
  QString startMonth, endMonth;  // "01" … "12"
  QString fileWord;  // "Bahar" …
  QString name;  // "بهار" …
};
TaxSeason taxSeason(int index);

struct TaxPeriod {
  QString t1, t2;  // date-times, whole days
};
// year + "/" + first month + "/01-00:00:00" to year + "/" + last month + "/31-23:59:59".
TaxPeriod seasonPeriod(const QString& year, int season);
// The month 1 to 12.
TaxPeriod monthPeriod(const QString& year, int month);

// Rows archived in the period (`bfaktor01`, `bfaktorl`).
bool periodHasArchivedRows(Database& db, const TaxPeriod& period);

// The year's rates at the period's start, as fractions (9 % is 0.09), and its
// threshold in rials. Reading them may show the rates' own messages.
struct TaxRates {
  double vat = 0, muni = 0, total = 0;
  double limit = 0;
};
TaxRates taxRates(Database& db, const QString& t1);

// ---- the seasonal export's rows

struct TaxAmounts {
  double price = 0, vat = 0, muni = 0;  // unrounded
};

// A listed or refused row: one party and one article (and, refused, one date).
struct TaxListedRow {
  QString tarikh;  // refused rows only: the rows' date-time
  QString esm;
  qint64 kalaCode = 0;
  QString kala;
  QString barcode;
  int vatType = 0;
  TaxAmounts amounts;
};

// The listed rows of invoices of `kind` ("فروش", "مرجوعی از", "خرید", "مرجوعی به")
// in the period, by party and article, ordered by party and article. Sales
// returns read their rows' `ghymat`, the others `ghymat_2`. Rows of articles
// no longer in the goods and of the VAT pseudo-article are left out.
QList<TaxListedRow> listedTaxRows(Database& db, const QString& kind, const TaxPeriod& period, const TaxRates& rates);
// The total of the rows of invoices below the threshold.
TaxAmounts summedTaxRows(Database& db, const QString& kind, const TaxPeriod& period, const TaxRates& rates);
// The refused rows (sales and sales returns): by date, party and article.
QList<TaxListedRow> refusalTaxRows(Database& db, const QString& kind, const TaxPeriod& period, const TaxRates& rates);

// Sellers of purchases or purchase returns at or above the threshold in the
// period that must get a national code first: they have a tax identity whose
// code is empty.
bool sellersLackCodes(Database& db, const TaxPeriod& period, double limit);

// Purchases and purchase returns at or above the threshold that no list
// holds: the seller's code was recorded after the purchase's month, or the
// seller has no tax identity. One line per invoice, for the warning.
QStringList purchasesLeftOut(Database& db, const TaxPeriod& period, double limit);

// A party of a listed or refused row, as the file names it.
struct TaxParty {
  QString esm;
  bool editable = false;  // a person of the persons' list, whose window edits its address
  bool hasIdentity = false;
  QString address;  // the person's general address
  int personKind = 0;
  int buyerKind = 0;
  QString initialName, lastName, postalCode, phoneCityCode, phoneNO, economicCode, nationalCode;
  QVariant cityId;  // invalid without an identity
  QVariant provinceId;
};
// Raises AppError "شهری با کد وارد شده یافت نشد." when the identity's city is unknown.
TaxParty readTaxParty(Database& db, const QString& esm);
// Whether the file may name the party: its address is missing only when it
// is a person of the persons' list with an empty address.
bool taxPartyLacksAddress(const TaxParty& party);

// The rows of the file. `bargasht` is 0 for sales and purchases, 1 for returns.
TaxRow saleDetailRow(const TaxListedRow& row, const TaxParty& party, int bargasht);
TaxRow purchaseDetailRow(const TaxListedRow& row, const TaxParty& party, int bargasht);
// `table` is "Foroush_Detail" or "kharid_Detail".
TaxRow summedDetailRow(const QString& table, const TaxAmounts& sum, int bargasht);
TaxRow refusalDetailRow(const TaxListedRow& row, const TaxParty& party, int bargasht);
// "foroush" or "kharid" with the season 1 to 4, or "emtenae" with the month 1 to 12.
TaxRow listHeaderRow(const QString& table, int seasonOrMonth, const QString& year);

// The taxpayer's row; none when a value the table stores as a number is not
// set (the city, the tax office, the band, the registration, the nationality).
// The older export's row has no mobile number.
std::optional<TaxRow> ownerTaxRow(const OwnerInfoRecord& owner, bool withMobile);

// ---- the older export's rows (`vTTMS`, `vTTMS_buy`)

struct OlderTaxRow {
  QString article;
  int sellReturn = 0;
  QVariant pourPrice, vat, muni;  // as the view gives them
  QString personName, address, postalCode, phoneCityCode, phoneNO, economicCode, nationalCode;
  QVariant personKind, buyerKind, provinceId, cityId;  // as the view gives them
  QString tarikh;
};

// Listed rows of the season: by article and party, at or above the
// threshold; sales only when the party's code was recorded in the invoice's
// month or earlier.
QList<OlderTaxRow> olderListedRows(Database& db, bool sales, const TaxPeriod& period, double limit);
// Sums of the rows below the threshold, one per `sellReturn` present.
QList<OlderTaxRow> olderSummedRows(Database& db, bool sales, const TaxPeriod& period, double limit);
// Refused sales rows of the month, one per invoice row.
QList<OlderTaxRow> olderRefusalRows(Database& db, const TaxPeriod& month, double limit);
// Whether a purchase at or above the threshold, of any date, has a seller
// without a national code.
bool olderSellersLackCodes(Database& db, double limit);

TaxRow olderSaleRow(const OlderTaxRow& row);
TaxRow olderPurchaseRow(const OlderTaxRow& row);
TaxRow olderSummedRow(const OlderTaxRow& row, bool sales);
TaxRow olderRefusalRow(const OlderTaxRow& row);

// ---- the summary of a season (older model)

struct TaxSummaryLine {
  QString docType;  // "فروش", "مرجوعی از", "خرید", "مرجوعی به"
  double amount = 0, vat = 0, muni = 0;
};
struct TaxSummary {
  QList<TaxSummaryLine> sales;
  QList<TaxSummaryLine> purchases;
  double payable = 0;  // VAT and levy of sales less those of sales returns and purchases, plus purchase returns
};
TaxSummary loadTaxSummary(Database& db, const TaxPeriod& period);
