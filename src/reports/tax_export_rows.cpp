/*
 * Reads invoice rows from the database and turns them into named cells for the tax tables, along
 * two parallel chains. In the first, a period and its rates feed grouped queries, taxAmountsOf
 * splits each group's sum into price, VAT and levy, and readTaxParty supplies the party that a
 * detail row needs. In the second, a view has already worked out the amounts, and olderRowFrom
 * carries them to the row builders unrounded. No state is kept between calls, so the listed,
 * refused and summed reads divide the invoices cleanly only when the caller gives them the same
 * period and threshold.
 */
#include "reports/tax_export_rows.h"

#include <QSqlQuery>
#include <QUuid>
#include <cmath>

#include "books/stored_words.h"
#include "books/vat_rates.h"
#include "foundation/db/database.h"
#include "foundation/text/input_clean.h"
#include "persons/tax_identity.h"
#include "reports/tax_export_texts.h"

namespace {

// A rounded amount, as the seasonal file's texts write it.
double taxRounded(double value) {
  const double r = roundHalfEven(value);
  // A small negative amount such as -0.3 can round to negative zero, which equals 0 yet would
  // print as "-0"; returning a plain 0.0 drops the sign.
  return r == 0 ? 0.0 : r;
}
// Format 'f' with no decimals keeps large amounts out of exponent notation: 1500000 stays
// "1500000", not "1.5e+06".
QString taxRoundedText(double value) { return QString::number(taxRounded(value), 'f', 0); }

// A number the view gave, or an empty cell for a NULL.
QVariant taxViewNumber(const QVariant& v) {
  if (v.isNull() || !v.isValid()) return {};
  return v.toDouble();
}
QVariant taxNumberOf(const QString& text) {
  bool ok = false;
  const double v = text.trimmed().toDouble(&ok);
  // Text that is empty or not a number gives an empty cell rather than 0.
  return ok ? QVariant(v) : QVariant();
}

// The party of an invoice (`f01.esmcode`) has a national code recorded in the
// invoice's month or earlier.
QString taxListedParty(const Dialect& d) {
  // The first seven characters of a date are its year and month, as in "1402/05", so a code
  // recorded on 1402/05/20 still covers an invoice of 1402/05/03. A NULL record date makes the
  // comparison unknown, and the party then counts as not listed. The text refers to the alias f01,
  // so the query around it must give faktor01 that name.
  return QStringLiteral(
             "EXISTS (SELECT 1 FROM vPersonExtraInfo2 p WHERE p.esm = f01.esmcode AND p.nationalCode <> '' AND "
             "p.nationalCode IS NOT NULL AND %1 <= %2)")
      .arg(d.left(QStringLiteral("p.nationalCodeInDate"), 7), d.left(QStringLiteral("f01.tarikh"), 7));
}

// Listed and Refused split the invoices at or above the threshold by taxListedParty, and Summed
// takes those below it. An invoice exactly at the threshold belongs to one of the first two. An
// invoice whose total is NULL matches none of the three.
enum class TaxInvoiceClass { Listed, Refused, Summed };

// The invoices of the period in a class, as a condition on the rows' `fakcode`
// with its values.
QString taxClassCondition(const Dialect& d, TaxInvoiceClass c) {
  // Whatever the class, the condition holds three placeholders in the order period start, period
  // end, threshold. Callers bind these after the values of their own WHERE clause, so a
  // placeholder added here must be added in both callers too.
  QString sql = QStringLiteral(
      "v.fakcode IN (SELECT f01.fakcode FROM faktor01 f01 WHERE f01.tarikh BETWEEN ? AND ? AND f01.ghymatkolyfkh ");
  switch (c) {
    case TaxInvoiceClass::Listed: return sql + QStringLiteral(">= ? AND ") + taxListedParty(d) + QStringLiteral(")");
    case TaxInvoiceClass::Refused:
      // NOT EXISTS is true or false, never unknown, so this is the exact complement of the Listed
      // case, including parties without a row in vPersonExtraInfo2.
      return sql + QStringLiteral(">= ? AND NOT ") + taxListedParty(d) + QStringLiteral(")");
    case TaxInvoiceClass::Summed: return sql + QStringLiteral("< ?)");
  }
  return sql;
}

QString taxRowView(const QString& kind) {
  return kind == words::invoiceSalesReturn() ? QStringLiteral("vFaktorlTotalSR") : QStringLiteral("vFaktorlTotalB_S_BR");
}

// Price, VAT and levy of rows totalling `sum` of an article of VAT type `type`.
TaxAmounts taxAmountsOf(int type, double sum, const TaxRates& r) {
  switch (type) {
    // The tax comes on top of the sum: with vat 0.06 and muni 0.03, a sum of 1000 gives price
    // 1000, VAT 60 and levy 30.
    case 2: return {sum, sum * r.vat, sum * r.muni};
    // The sum already contains the tax, so the net price is taken out first: with total 0.09, a
    // sum of 1090 gives net 1000, then VAT 60 and levy 30. The parts add up to the sum again as
    // long as r.total equals r.vat + r.muni.
    case 1: {
      const double net = sum / (1 + r.total);
      return {net, net * r.vat, net * r.muni};
    }
    default: return {sum, 0, 0};
  }
}

// Runs one query for either the listed or the refused class. VATType is part of the grouping, so
// each sum has a single tax treatment and can be split after summing. Amounts stay unrounded here;
// rounding waits until the cells are made.
QList<TaxListedRow> taxGroupedRows(Database& db, const QString& kind, const TaxPeriod& period, const TaxRates& rates,
                                   TaxInvoiceClass c) {
  const bool dated = c == TaxInvoiceClass::Refused;
  // The date column, with its trailing comma, goes into SELECT, GROUP BY and ORDER BY alike, or
  // into none of them. With it, an article bought by one party on two date-times gives two refused
  // rows; without it, one listed row.
  const QString date = dated ? QStringLiteral("v.tarikh, ") : QString();
  const QString sql =
      QStringLiteral(
          "SELECT %1v.esm, v.kalacode, v.kala, a.VATType, a.barcode, sum(v.totalPrice) FROM %2 v "
          "INNER JOIN anbar a ON a.cod = v.kalacode "
          "WHERE v.tarikh BETWEEN ? AND ? AND v.kala <> ? AND v.kind = ? AND a.VATType IN (0, 1, 2) AND %3 "
          "GROUP BY %1v.esm, v.kalacode, v.kala, a.VATType, a.barcode ORDER BY v.esm, v.kala, %1v.kalacode")
          .arg(date, taxRowView(kind), taxClassCondition(db.dialect(), c));
  // The period is bound twice: first for the date of the rows, then for the date of the invoice in
  // the subquery of taxClassCondition.
  QSqlQuery q = db.query(
      sql, {period.t1, period.t2, words::articleVat(), kind, period.t1, period.t2, rates.limit});
  QList<TaxListedRow> rows;
  while (q.next()) {
    // A running index is used because the optional date shifts the later columns by one. The reads
    // must therefore follow the SELECT order exactly.
    int i = 0;
    TaxListedRow r;
    if (dated) r.tarikh = q.value(i++).toString();
    r.esm = q.value(i++).toString();
    r.kalaCode = q.value(i++).toLongLong();
    r.kala = q.value(i++).toString();
    r.vatType = q.value(i++).toInt();
    r.barcode = q.value(i++).toString();
    // Needs r.vatType, which has to be read from its earlier column first.
    r.amounts = taxAmountsOf(r.vatType, q.value(i++).toDouble(), rates);
    rows << r;
  }
  return rows;
}

// The barcode as the file's article code: digits only and below 1,000,000,000,
// else 0.
double taxArticleCode(const QString& barcode) {
  if (barcode.isEmpty()) return 0;
  // The range test accepts ASCII digits alone, so a Persian digit, a space or a sign also leads to
  // 0.
  for (QChar c : barcode)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return 0;
  bool ok = false;
  const qulonglong v = barcode.toULongLong(&ok);
  // A digit string too long for 64 bits fails the conversion and gives 0 as well. "999999999" is
  // kept, "1000000000" becomes 0, and leading zeros are lost: "0012" becomes 12.
  if (!ok || v >= 1000000000ULL) return 0;
  return double(v);
}

// A negative size, the default, leaves the text at its full length.
QVariant taxText(const QString& text, int size = -1) { return size < 0 ? text : cutToLength(text, size); }

// Builds the sale and the purchase row from one list of cells. The two differ in table name, in
// the party word inside the column names, and in how the two type codes are written.
TaxRow taxDetailRow(const TaxListedRow& row, const TaxParty& party, int bargasht, bool sale) {
  const QString who = sale ? QStringLiteral("Kharidar") : QStringLiteral("Foroushande");
  // Names are written in their sale form and the party word is swapped for purchases:
  // "HCKharidarTypeCode" becomes "HCForoushandeTypeCode". Names without that word, such as
  // "Price", pass through unchanged.
  auto col = [&](const char* name) { return QString::fromLatin1(name).replace(QStringLiteral("Kharidar"), who); };
  // Each name part falls back to esm on its own, so a party without an identity shows esm in both
  // name columns.
  const QString first = party.initialName.isEmpty() ? party.esm : party.initialName;
  const QString last = party.lastName.isEmpty() ? party.esm : party.lastName;
  // The code is the stored kind plus one, as text for a sale and as a number for a purchase: kind
  // 0 becomes "1" or 1.0.
  const QVariant typeCode = sale ? QVariant(QString::number(party.personKind + 1)) : QVariant(double(party.personKind + 1));
  // A sale shifts the stored kind up by one, while a purchase keeps it but with a minimum of 1.
  // Kind 0 gives 1 in both, whereas kind 2 gives 3 for a sale and 2 for a purchase.
  const double type1 = sale ? party.buyerKind + 1 : (party.buyerKind >= 1 ? party.buyerKind : 1);
  return {sale ? QStringLiteral("Foroush_Detail") : QStringLiteral("kharid_Detail"),
          {{col("KalaKhadamatName"), taxText(row.kala, 100)},
           {col("KalaCode"), taxArticleCode(row.barcode)},
           {col("BargashtType"), double(bargasht)},
           {col("Price"), taxRoundedText(row.amounts.price)},
           {col("MaliatArzeshAfzoodeh"), taxRoundedText(row.amounts.vat)},
           {col("AvarezArzeshAfzoodeh"), taxRoundedText(row.amounts.muni)},
           {col("HCKharidarTypeCode"), typeCode},
           {col("KharidarPostCode"), party.postalCode},
           {col("KharidarPerCityCode"), party.phoneCityCode},
           {col("KharidarTell"), taxText(party.phoneNO, 50)},
           {col("KharidarAddress"), taxText(party.address, 70)},
           {col("KharidarName"), taxText(first, 50)},
           {col("KharidarLastNameSherkatName"), taxText(last, 100)},
           {col("KharidarEconomicNO"), party.economicCode},
           {col("KharidarNationalCode"), party.nationalCode},
           {col("HCKharidarType1Code"), type1},
           {col("StateCode"), party.provinceId},
           {col("CityCode"), party.cityId},
           {col("Sarjam"), 0.0},
           {col("takhfif"), 0.0}}};
}

// The older views' columns a listed or refused row reads, after the amounts.
const QString kOlderPartyColumns = QStringLiteral(
    "personName, address, postalCode, phoneCityCode, phoneNO, economicCode, nationalCode, personKind, buyerKind, "
    "provinceId, cityId");

// Reads by position: the article, the return flag, three amounts, then kOlderPartyColumns in its
// written order. A change to that list or to the SELECT of either caller must be matched here.
// With withDate set, the query must supply tarikh as the last column.
OlderTaxRow olderRowFrom(QSqlQuery& q, bool withDate) {
  OlderTaxRow r;
  int i = 0;
  r.article = q.value(i++).toString();
  r.sellReturn = q.value(i++).toInt();
  r.pourPrice = taxViewNumber(q.value(i++));
  r.vat = taxViewNumber(q.value(i++));
  r.muni = taxViewNumber(q.value(i++));
  r.personName = q.value(i++).toString();
  r.address = q.value(i++).toString();
  r.postalCode = q.value(i++).toString();
  r.phoneCityCode = q.value(i++).toString();
  r.phoneNO = q.value(i++).toString();
  r.economicCode = q.value(i++).toString();
  r.nationalCode = q.value(i++).toString();
  r.personKind = taxViewNumber(q.value(i++));
  r.buyerKind = taxViewNumber(q.value(i++));
  r.provinceId = taxViewNumber(q.value(i++));
  r.cityId = taxViewNumber(q.value(i++));
  if (withDate) r.tarikh = q.value(i++).toString();
  return r;
}

QString olderView(bool sales) { return sales ? QStringLiteral("vTTMS") : QStringLiteral("vTTMS_buy"); }

QString olderCodeOnRecord(const Dialect& d) {
  // The same month test as taxListedParty, but on columns the view itself carries, so no subquery
  // on the person is needed.
  return QStringLiteral("(nationalCode <> '' AND nationalCode IS NOT NULL AND %1 <= %2)")
      .arg(d.left(QStringLiteral("nationalCodeInDate"), 7), d.left(QStringLiteral("tarikh"), 7));
}

}  // namespace

// ---------------------------------------------------------------- periods

TaxSeason taxSeason(int index) {
  static const char* const starts[] = {"01", "04", "07", "10"};
  static const char* const ends[] = {"03", "06", "09", "12"};
  static const char* const words[] = {"Bahar", "Tabestan", "Paeez", "Zemestan"};
  // An index outside the range is pulled to the nearest season: -1 reads as the first and 9 as the
  // last.
  const int i = std::clamp(index, 0, 3);
  return {QLatin1String(starts[i]), QLatin1String(ends[i]), QLatin1String(words[i]), taxtext::seasonNames().at(i)};
}

TaxPeriod seasonPeriod(const QString& year, int season) {
  // Takes the season from 0, unlike listHeaderRow, which is given 1 to 4. Year "1402" and season 1
  // give "1402/04/01-00:00:00" to "1402/06/31-23:59:59". Day 31 serves as an upper text bound, so
  // it need not exist in the month.
  const TaxSeason s = taxSeason(season);
  return {year + QLatin1Char('/') + s.startMonth + QStringLiteral("/01-00:00:00"),
          year + QLatin1Char('/') + s.endMonth + QStringLiteral("/31-23:59:59")};
}

TaxPeriod monthPeriod(const QString& year, int month) {
  // The zero padding keeps text order equal to date order: "1402/7" would sort after "1402/12",
  // while "1402/07" sorts before it.
  const QString mm = QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
  return {year + QLatin1Char('/') + mm + QStringLiteral("/01-00:00:00"),
          year + QLatin1Char('/') + mm + QStringLiteral("/31-23:59:59")};
}

bool periodHasArchivedRows(Database& db, const TaxPeriod& p) {
  // The second table is queried only when the first has no row in the period.
  return db.scalar(QStringLiteral("SELECT count(*) FROM bfaktor01 WHERE tarikh BETWEEN ? AND ?"), {p.t1, p.t2}).toInt() > 0 ||
         db.scalar(QStringLiteral("SELECT count(*) FROM bfaktorl WHERE tarikh BETWEEN ? AND ?"), {p.t1, p.t2}).toInt() > 0;
}

TaxRates taxRates(Database& db, const QString& t1) {
  // Everything is read for the date t1, so one set of rates applies to the whole period. The total
  // rate is read on its own rather than added up from the other two; taxAmountsOf uses it to take
  // tax out of inclusive sums.
  TaxRates r;
  r.vat = getVATPercent(db, t1) / 100;
  r.muni = getMuniPercent(db, t1) / 100;
  r.total = getTotalVATPercent(db, t1) / 100;
  r.limit = getVATLimit(db, t1);
  return r;
}

// ---------------------------------------------------------------- seasonal rows

QList<TaxListedRow> listedTaxRows(Database& db, const QString& kind, const TaxPeriod& period, const TaxRates& rates) {
  return taxGroupedRows(db, kind, period, rates, TaxInvoiceClass::Listed);
}

QList<TaxListedRow> refusalTaxRows(Database& db, const QString& kind, const TaxPeriod& period, const TaxRates& rates) {
  return taxGroupedRows(db, kind, period, rates, TaxInvoiceClass::Refused);
}

TaxAmounts summedTaxRows(Database& db, const QString& kind, const TaxPeriod& period, const TaxRates& rates) {
  // Groups by VAT type alone, because the split into price and tax differs by type. The groups are
  // then added unrounded, so rounding happens once, in summedDetailRow. With rates 0.06 and 0.03,
  // a type 2 sum of 1000 and a type 1 sum of 1090 give price 2000, VAT 120 and levy 60. No
  // matching rows give zeros.
  const QString sql =
      QStringLiteral(
          "SELECT a.VATType, sum(v.totalPrice) FROM %1 v INNER JOIN anbar a ON a.cod = v.kalacode "
          "WHERE v.tarikh BETWEEN ? AND ? AND v.kala <> ? AND v.kind = ? AND a.VATType IN (0, 1, 2) AND %2 "
          "GROUP BY a.VATType")
          .arg(taxRowView(kind), taxClassCondition(db.dialect(), TaxInvoiceClass::Summed));
  QSqlQuery q = db.query(sql, {period.t1, period.t2, words::articleVat(), kind, period.t1, period.t2, rates.limit});
  TaxAmounts total;
  while (q.next()) {
    const TaxAmounts a = taxAmountsOf(q.value(0).toInt(), q.value(1).toDouble(), rates);
    total.price += a.price;
    total.vat += a.vat;
    total.muni += a.muni;
  }
  return total;
}

bool sellersLackCodes(Database& db, const TaxPeriod& period, double limit) {
  // EXISTS asks for a person row with a blank code, so a seller with no such row is not counted
  // here; purchasesLeftOut reports that one.
  return db.scalar(QStringLiteral(
                       "SELECT count(*) FROM faktor01 f01 WHERE f01.tarikh BETWEEN ? AND ? AND f01.kind IN (?, ?) AND "
                       "f01.ghymatkolyfkh >= ? AND EXISTS (SELECT 1 FROM vPersonExtraInfo2 p WHERE p.esm = f01.esmcode "
                       "AND (p.nationalCode = '' OR p.nationalCode IS NULL))"),
                   {period.t1, period.t2, words::invoicePurchase(), words::invoicePurchaseReturn(), limit})
             .toInt() > 0;
}

QStringList purchasesLeftOut(Database& db, const TaxPeriod& period, double limit) {
  // Takes the invoices that fail taxListedParty and then removes sellers with a blank code, which
  // sellersLackCodes covers. What remains is a late code or no person row. The two names in NOT IN
  // are bound between the invoice kinds and the threshold, so the order of values matters.
  QSqlQuery q = db.query(
      QStringLiteral("SELECT f01.esmcode, f01.faknum, f01.tarikh FROM faktor01 f01 WHERE f01.tarikh BETWEEN ? AND ? "
                     "AND f01.kind IN (?, ?) AND f01.esmcode NOT IN (?, ?) AND f01.ghymatkolyfkh >= ? AND NOT ") +
          taxListedParty(db.dialect()) +
          QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM vPersonExtraInfo2 p WHERE p.esm = f01.esmcode AND "
                         "(p.nationalCode = '' OR p.nationalCode IS NULL)) ORDER BY f01.tarikh, f01.faknum"),
      {period.t1, period.t2, words::invoicePurchase(), words::invoicePurchaseReturn(), words::personOpeningStock(),
       words::personNewFiscalYear(), limit});
  QStringList lines;
  while (q.next())
    lines << taxtext::purchaseLine(q.value(0).toString(), q.value(1).toString(), q.value(2).toString().left(10));
  return lines;
}

TaxParty readTaxParty(Database& db, const QString& esm) {
  TaxParty p;
  p.esm = esm;
  // The LEFT JOIN keeps a person who has no identity row. Only the first result is read, so where
  // a person has several identities, the ordering by aKey makes the choice repeatable.
  QSqlQuery q = db.query(
      QStringLiteral("SELECT m.address, x.aKey, x.personKind, x.buyerKind, x.initialName, x.lastName, x.postalCode, "
                     "x.phoneCityCode, x.phoneNO, x.economicCode, x.nationalCode, x.cityId FROM mashkhas m "
                     "LEFT JOIN PersonExtraInfo x ON x.personId = m.code WHERE m.esm = ? ORDER BY x.aKey"),
      {esm});
  // A name not found in mashkhas comes back with just esm set and editable false, so
  // taxPartyLacksAddress does not report it despite its empty address.
  if (!q.next()) return p;
  p.editable = esm != words::personDefault();
  p.address = q.value(0).toString();
  // aKey is the probe for the join: it is NULL when no identity row matched.
  p.hasIdentity = !q.value(1).isNull();
  // Leaving here keeps the kinds at 0 and the city and province invalid, which become empty cells,
  // and it skips the province lookup for a city that was never given.
  if (!p.hasIdentity) return p;
  p.personKind = q.value(2).toInt();
  p.buyerKind = q.value(3).toInt();
  p.initialName = q.value(4).toString();
  p.lastName = q.value(5).toString();
  p.postalCode = q.value(6).toString();
  p.phoneCityCode = q.value(7).toString();
  p.phoneNO = q.value(8).toString();
  p.economicCode = q.value(9).toString();
  p.nationalCode = q.value(10).toString();
  const QString city = q.value(11).toString();
  p.cityId = taxNumberOf(city);
  // The province is not stored with the identity; it is derived from the city's code.
  p.provinceId = taxNumberOf(cityProvinceId(db, city));
  return p;
}

// An address made of spaces alone counts as missing.
bool taxPartyLacksAddress(const TaxParty& party) { return party.editable && party.address.trimmed().isEmpty(); }

TaxRow saleDetailRow(const TaxListedRow& row, const TaxParty& party, int bargasht) {
  return taxDetailRow(row, party, bargasht, true);
}

TaxRow purchaseDetailRow(const TaxListedRow& row, const TaxParty& party, int bargasht) {
  return taxDetailRow(row, party, bargasht, false);
}

TaxRow summedDetailRow(const QString& table, const TaxAmounts& sum, int bargasht) {
  const bool sale = table == QLatin1String("Foroush_Detail");
  TaxRow r{table, {}};
  // Starts from the full column list of the table with empty texts, so columns not set below are
  // still present and the cell order is the one taxExportColumns gives.
  for (const QString& c : taxExportColumns(table)) r.cells << TaxCell{c, QString()};
  const QString who = sale ? QStringLiteral("Kharidar") : QStringLiteral("Foroushande");
  // Overwrites a cell by column name and does nothing when the name is not in the list, so a
  // misspelt column leaves its cell empty without an error.
  auto put = [&r](const QString& column, const QVariant& v) {
    for (TaxCell& c : r.cells)
      if (c.column == column) c.value = v;
  };
  put(QStringLiteral("KalaCode"), 0.0);
  put(QStringLiteral("BargashtType"), double(bargasht));
  put(QStringLiteral("Price"), taxRoundedText(sum.price));
  put(QStringLiteral("MaliatArzeshAfzoodeh"), taxRoundedText(sum.vat));
  put(QStringLiteral("AvarezArzeshAfzoodeh"), taxRoundedText(sum.muni));
  // Text for a sale and a number for a purchase, the same types as in taxDetailRow. A party of
  // kind 0 or higher gets at least 1 there, so 0 sets the summed row apart.
  put(QStringLiteral("HC") + who + QStringLiteral("TypeCode"), sale ? QVariant(QStringLiteral("0")) : QVariant(0.0));
  put(who + QStringLiteral("LastNameSherkatName"), taxtext::summedName());
  put(QStringLiteral("HC") + who + QStringLiteral("Type1Code"), 0.0);
  put(QStringLiteral("StateCode"), 10.0);
  put(QStringLiteral("CityCode"), 1001000.0);
  // 1 marks a summed row; taxDetailRow writes 0 in this column.
  put(QStringLiteral("Sarjam"), 1.0);
  put(QStringLiteral("takhfif"), 0.0);
  return r;
}

TaxRow refusalDetailRow(const TaxListedRow& row, const TaxParty& party, int bargasht) {
  // Without a last name the esm stands for the whole name, even when a first name is present.
  const QString name =
      party.lastName.isEmpty() ? party.esm : party.initialName + QLatin1Char(' ') + party.lastName;
  // Differs from taxDetailRow in its value types: the amounts are rounded numbers, not texts, and
  // names and addresses are not cut. The type code is left empty without an identity, where
  // taxDetailRow would write 1.
  return {QStringLiteral("emtenae_Detail"),
          {{QStringLiteral("KharidarName"), name},
           {QStringLiteral("KharidarAddress"), party.address},
           {QStringLiteral("KalaKhadamatName"), row.kala},
           {QStringLiteral("KharidDate"), row.tarikh.left(10)},
           {QStringLiteral("KharidPrice"), taxRounded(row.amounts.price)},
           {QStringLiteral("BargashtType"), double(bargasht)},
           {QStringLiteral("MaliatArzeshAfzoodeh"), taxRounded(row.amounts.vat)},
           {QStringLiteral("AvarezArzeshAfzoodeh"), taxRounded(row.amounts.muni)},
           {QStringLiteral("StateCode"), party.provinceId},
           {QStringLiteral("CityCode"), party.cityId},
           {QStringLiteral("HCKharidarTypeCode"), party.hasIdentity ? QVariant(double(party.personKind + 1)) : QVariant()},
           {QStringLiteral("takhfif"), 0.0}}};
}

TaxRow listHeaderRow(const QString& table, int seasonOrMonth, const QString& year) {
  const QString kindColumn =
      table == QLatin1String("emtenae") ? QStringLiteral("HCMounthTypeCode") : QStringLiteral("HCFaslTypeCode");
  // Each call makes a new Code, so building the header again for the same list gives a different
  // value. A year that is not a number leaves HCYearCode empty.
  return {table,
          {{QStringLiteral("Code"), QUuid::createUuid().toString(QUuid::WithBraces).toUpper()},
           {kindColumn, double(seasonOrMonth)},
           {QStringLiteral("HCYearCode"), taxNumberOf(year)}}};
}

std::optional<TaxRow> ownerTaxRow(const OwnerInfoRecord& o, bool withMobile) {
  // A negative number stands for a value not set; 0 is accepted. One such value is enough to give
  // no row at all.
  if (o.cityCode < 0 || o.officeCode < 0 || o.band < 0 || o.sabteNam < 0 || o.tabeiat < 0) return std::nullopt;
  TaxRow r{QStringLiteral("Moshakhasat"),
           {{QStringLiteral("companyNameField"), o.companyName},
            {QStringLiteral("oldEconomicNoField"), o.oldEconomicNo},
            {QStringLiteral("newEconomicNoField"), o.newEconomicNo},
            {QStringLiteral("nationalCodeField"), o.nationalCode},
            {QStringLiteral("taxPayerTypeField"), o.taxPayerType},
            {QStringLiteral("postalCodeField"), o.postalCode},
            {QStringLiteral("telNoField"), o.telNo},
            {QStringLiteral("registrationNoField"), o.registrationNo},
            {QStringLiteral("Address"), o.address},
            {QStringLiteral("ShahrCode"), double(o.cityCode)},
            {QStringLiteral("EdareKolCode"), double(o.officeCode)},
            {QStringLiteral("UserName"), o.userName},
            {QStringLiteral("Band"), double(o.band)},
            {QStringLiteral("SabteNam"), double(o.sabteNam)},
            {QStringLiteral("MoadyName"), o.moadyName},
            {QStringLiteral("Tabeiat"), double(o.tabeiat)}}};
  if (withMobile) r.cells << TaxCell{QStringLiteral("mobileNO"), o.mobileNo};
  return r;
}

// ---------------------------------------------------------------- older rows

QList<OlderTaxRow> olderListedRows(Database& db, bool sales, const TaxPeriod& period, double limit) {
  // The sales filter goes in at %3 and brings its own "AND" and trailing space, so the text reads
  // correctly with it or with an empty string. Purchases have no test on the code. The grouping
  // has more columns than are selected, so two rows can look alike while differing in, say,
  // articleID or phone.
  const QString sql =
      QStringLiteral(
          "SELECT Article, sellReturn, sum(PourPrice), sum(VAT), sum(municipalTax), %1 FROM %2 "
          "WHERE tarikh BETWEEN ? AND ? %3AND fakcode IN (SELECT m.fakcode FROM faktor01 m WHERE m.ghymatkolyfkh >= ?) "
          "GROUP BY articleID, Article, sellReturn, personName, personCode, phone, address, Desc_introducer, aKey, "
          "cityId, personKind, buyerKind, economicCode, nationalCode, phoneCityCode, phoneNO, personAddress, postalCode, "
          "cityName, provinceId, proviceName, area ORDER BY personName, Article, sellReturn")
          .arg(kOlderPartyColumns, olderView(sales),
               sales ? QStringLiteral("AND ") + olderCodeOnRecord(db.dialect()) + QLatin1Char(' ') : QString());
  QSqlQuery q = db.query(sql, {period.t1, period.t2, limit});
  QList<OlderTaxRow> rows;
  while (q.next()) rows << olderRowFrom(q, false);
  return rows;
}

QList<OlderTaxRow> olderSummedRows(Database& db, bool sales, const TaxPeriod& period, double limit) {
  // Fills the return flag and the sums and leaves the party fields empty; olderSummedRow sets the
  // fixed party values later. When the period has no returns below the threshold, no row for them
  // comes back.
  QSqlQuery q = db.query(
      QStringLiteral("SELECT sellReturn, sum(PourPrice), sum(VAT), sum(municipalTax) FROM %1 WHERE tarikh BETWEEN ? "
                     "AND ? AND fakcode IN (SELECT m.fakcode FROM faktor01 m WHERE m.ghymatkolyfkh < ?) "
                     "GROUP BY sellReturn ORDER BY sellReturn")
          .arg(olderView(sales)),
      {period.t1, period.t2, limit});
  QList<OlderTaxRow> rows;
  while (q.next()) {
    OlderTaxRow r;
    r.sellReturn = q.value(0).toInt();
    r.pourPrice = taxViewNumber(q.value(1));
    r.vat = taxViewNumber(q.value(2));
    r.muni = taxViewNumber(q.value(3));
    rows << r;
  }
  return rows;
}

QList<OlderTaxRow> olderRefusalRows(Database& db, const TaxPeriod& month, double limit) {
  // The negation of olderCodeOnRecord is spelled out with its NULL cases, because NOT over a
  // comparison with NULL is unknown and would drop the row. A sale with a code but no record date
  // would then be in neither list. Rows are not grouped, so the amounts are those of single rows.
  const QString sql =
      QStringLiteral(
          "SELECT Article, sellReturn, PourPrice, VAT, municipalTax, %1, tarikh FROM vTTMS WHERE tarikh BETWEEN ? AND ? "
          "AND %2 AND fakcode IN (SELECT m.fakcode FROM faktor01 m WHERE m.ghymatkolyfkh >= ?) "
          "ORDER BY tarikh, personName, Article")
          .arg(kOlderPartyColumns,
               QStringLiteral("(nationalCode = '' OR nationalCode IS NULL OR nationalCodeInDate IS NULL OR %1 > %2)")
                   .arg(db.dialect().left(QStringLiteral("nationalCodeInDate"), 7),
                        db.dialect().left(QStringLiteral("tarikh"), 7)));
  QSqlQuery q = db.query(sql, {month.t1, month.t2, limit});
  QList<OlderTaxRow> rows;
  while (q.next()) rows << olderRowFrom(q, true);
  return rows;
}

bool olderSellersLackCodes(Database& db, double limit) {
  // Tests for a blank code alone; a seller whose code was recorded after the purchase's month is
  // not found by this.
  return db.scalar(QStringLiteral("SELECT count(*) FROM vTTMS_buy WHERE (nationalCode = '' OR nationalCode IS NULL) "
                                  "AND fakcode IN (SELECT m.fakcode FROM faktor01 m WHERE m.ghymatkolyfkh >= ?)"),
                   {limit})
             .toInt() > 0;
}

namespace {

// Carries the view's values over as they are: no rounding, and no shift of the two kinds as in
// taxDetailRow. The view has a single personName, which fills both name columns.
TaxRow olderDetailRow(const OlderTaxRow& r, bool sale) {
  const QString who = sale ? QStringLiteral("Kharidar") : QStringLiteral("Foroushande");
  auto col = [&](const char* name) { return QString::fromLatin1(name).replace(QStringLiteral("Kharidar"), who); };
  const QList<TaxCell> head{{col("KalaKhadamatName"), r.article},
                            {col("KalaCode"), 0.0},
                            {col("BargashtType"), double(r.sellReturn)},
                            {col("Price"), r.pourPrice},
                            {col("MaliatArzeshAfzoodeh"), r.vat},
                            {col("AvarezArzeshAfzoodeh"), r.muni}};
  const QList<TaxCell> party{{col("KharidarPostCode"), r.postalCode},
                             {col("KharidarPerCityCode"), r.phoneCityCode},
                             {col("KharidarTell"), r.phoneNO},
                             {col("KharidarAddress"), r.address},
                             {col("KharidarName"), r.personName},
                             {col("KharidarLastNameSherkatName"), r.personName},
                             {col("KharidarEconomicNO"), r.economicCode},
                             {col("KharidarNationalCode"), r.nationalCode}};
  const TaxCell type{col("HCKharidarTypeCode"), r.personKind};
  const TaxCell type1{col("HCKharidarType1Code"), r.buyerKind};
  const TaxCell state{QStringLiteral("StateCode"), r.provinceId};
  const TaxCell city{QStringLiteral("CityCode"), r.cityId};
  const TaxCell sarjam{QStringLiteral("Sarjam"), 0.0};
  // The cells are the same for both tables but in a different order: a sale has the type code
  // before the party and type1 right after it, a purchase has both after the party, with state and
  // city between them.
  if (sale) return {QStringLiteral("Foroush_Detail"), head + QList<TaxCell>{type} + party + QList<TaxCell>{type1, state, city, sarjam}};
  return {QStringLiteral("kharid_Detail"), head + party + QList<TaxCell>{type, state, city, type1, sarjam}};
}

}  // namespace

TaxRow olderSaleRow(const OlderTaxRow& row) { return olderDetailRow(row, true); }
TaxRow olderPurchaseRow(const OlderTaxRow& row) { return olderDetailRow(row, false); }

TaxRow olderSummedRow(const OlderTaxRow& sum, bool sales) {
  // Copies the sums into a blank row with fixed party values, so any party data in the given row
  // is ignored, then lets olderDetailRow lay out the cells.
  OlderTaxRow r;
  r.sellReturn = sum.sellReturn;
  r.pourPrice = sum.pourPrice;
  r.vat = sum.vat;
  r.muni = sum.muni;
  r.personKind = 0.0;
  r.buyerKind = 0.0;
  r.provinceId = 10.0;
  r.cityId = 1001000.0;
  TaxRow row = olderDetailRow(r, sales);
  // Corrects what olderDetailRow wrote for an ordinary party. Matching the end of the name catches
  // both the Kharidar and the Foroushande form of the column. The collective name is written for
  // sales, while purchases keep it empty.
  for (TaxCell& c : row.cells) {
    if (c.column == QLatin1String("Sarjam")) c.value = 1.0;
    if (c.column.endsWith(QLatin1String("LastNameSherkatName")))
      c.value = sales ? taxtext::summedName() : QString();
  }
  return row;
}

TaxRow olderRefusalRow(const OlderTaxRow& r) {
  // Unlike refusalDetailRow, it passes the amounts and the person kind on unchanged. The date
  // loses its time: "1402/05/03-10:20:00" becomes "1402/05/03".
  return {QStringLiteral("emtenae_Detail"),
          {{QStringLiteral("KharidarName"), r.personName},
           {QStringLiteral("KharidarAddress"), r.address},
           {QStringLiteral("KalaKhadamatName"), r.article},
           {QStringLiteral("KharidDate"), r.tarikh.left(10)},
           {QStringLiteral("KharidPrice"), r.pourPrice},
           {QStringLiteral("BargashtType"), double(r.sellReturn)},
           {QStringLiteral("MaliatArzeshAfzoodeh"), r.vat},
           {QStringLiteral("AvarezArzeshAfzoodeh"), r.muni},
           {QStringLiteral("StateCode"), r.provinceId},
           {QStringLiteral("CityCode"), r.cityId},
           {QStringLiteral("HCKharidarTypeCode"), r.personKind}}};
}

// ---------------------------------------------------------------- summary

TaxSummary loadTaxSummary(Database& db, const TaxPeriod& period) {
  TaxSummary s;
  // Runs once for each view and adds to the shared s.payable, so the final figure is complete only
  // after both calls. No threshold applies: the sums cover the whole period.
  auto read = [&](bool sales, QList<TaxSummaryLine>& lines) {
    QSqlQuery q = db.query(QStringLiteral("SELECT sellReturn, sum(PourPrice), sum(VAT), sum(municipalTax) FROM %1 "
                                          "WHERE tarikh BETWEEN ? AND ? GROUP BY sellReturn ORDER BY sellReturn")
                               .arg(olderView(sales)),
                           {period.t1, period.t2});
    while (q.next()) {
      // A non-zero sellReturn means a return; together with the view it gives the document kind
      // and the sign of the tax.
      const bool back = q.value(0).toInt() != 0;
      TaxSummaryLine l;
      l.docType = sales ? (back ? words::invoiceSalesReturn() : words::invoiceSale())
                        : (back ? words::invoicePurchaseReturn() : words::invoicePurchase());
      l.amount = q.value(1).toDouble();
      l.vat = q.value(2).toDouble();
      l.muni = q.value(3).toDouble();
      lines << l;
      // The sign is plus when exactly one of sales and back is true. Taxes of 90 on sales, 9 on
      // sales returns, 45 on purchases and 5 on purchase returns give 90 - 9 - 45 + 5 = 41.
      const double tax = l.vat + l.muni;
      // Sales and purchase returns owe the tax, sales returns and purchases take it back.
      s.payable += (sales != back) ? tax : -tax;
    }
  };
  read(true, s.sales);
  read(false, s.purchases);
  return s;
}
