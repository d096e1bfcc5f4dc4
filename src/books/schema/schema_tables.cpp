// The main database's schema: its tables in their creation order (each owner
// declares its own in books/schema/<owner>_tables.cpp), its indexes and its
// views.

#include <QHash>
#include <stdexcept>

#include "books/books_writer.h"
#include "books/schema/schema.h"
#include "books/schema/table_builders.h"
#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "foundation/settings/settings_pref_mng.h"

namespace {

QString s(const char* text) { return QString::fromLatin1(text); }

// The order the tables are created (and emptied) in: referenced tables first.
const char* const kCreationOrder[] = {
    "anbar", "faktor01", "bfaktor01", "faktorl", "bfaktorl", "mashkhas", "mashkhas2", "ashkhas", "ashkhas2",
    "bashkhas", "bashkhas2", "sandoogh", "bsandoogh", "checkk", "bcheckk", "bank", "obank", "BankBalanceChg",
    "asandooghs", "hazineh", "bhazineh", "BankDocReverse", "gooroh", "bon", "tghest", "mes", "WAshkhasKeys", "WNextFakID",
    "WNextHazinehID", "WSHNames", "WFakNums", "WDeletedRecords", "unos", "anums", "Pref_Mng", "VATInfo",
    "TaxTable", "TaxReturnInvoice", "PersonExtraInfo", "yourInfo", "Province", "City", "mainOffices",
    "NYYearInfo", "NYInvenVal", "NYCashHolders", "NYBanks", "NYOldTotals", "NYFirstLogIn", "AFish", "AFishDet",
    "AMasraf", "ANovAn", "AAshkhas", "AMakan", "uprj", "ushoraka", "uzamin", "umasaleh", "UMsList", "uhazineh",
    "utrans", "uvaheds", "uvhfak", "RTrans", "RZaye", "M_Invoice_Marketer", "M_Marketer_Percent", "SList",
    "SMembers", "NRowDiscount", "NAutoRowSell", "NAutoRowBuy", "NAutoRowRevSell", "NAutoRowRevBuy",
    "NConsumerPrice", "NPerAccounts", "ConvertorDocs", "VisitorList", "livreCompte", "pourcents",
};

QList<TableDef> buildTables() {
  QList<TableDef> declared;
  using namespace schemadecl;
  for (auto owner : {booksTables, groupsTables, personsTables, goodsTables, bankingTables, invoicingTables,
                     expensesTables, fiscalTables, constructionTables, photoTables})
    owner(declared);
  QHash<QString, TableDef> byName;
  for (const TableDef& t : declared) byName.insert(t.name, t);
  QList<TableDef> tables;
  for (const char* name : kCreationOrder) tables << byName.take(QString::fromLatin1(name));
  // Every declared table has its place in the order, once.
  if (!byName.isEmpty() || tables.size() != declared.size())
    throw std::logic_error("a declared table is missing from the creation order, or is declared twice");
  return tables;
}

// A stored word as an SQL literal inside a view's text or an index's
// condition. These cannot take bound values; the words are the program's own
// constants.
QString lit(const QString& word) {
  QString w = word;
  w.replace(QLatin1Char('\''), QStringLiteral("''"));
  return QLatin1Char('\'') + w + QLatin1Char('\'');
}

// -------------------------------------------------------------------- indexes

QList<IndexDef> buildIndexes() {
  auto ix = [](const char* name, const char* table, QStringList columns, bool unique) {
    return IndexDef{s(name), s(table), std::move(columns), unique, QString()};
  };
  QList<IndexDef> i;
  // Names that documents use as keys.
  i << ix("ix_anbar_kala_anbarnum", "anbar", {s("kala"), s("anbarnum")}, true);
  i << ix("ix_mashkhas_esm", "mashkhas", {s("esm")}, true);
  i << ix("ix_mashkhas2_esm", "mashkhas2", {s("esm")}, true);
  i << ix("ix_bank_Esmbank", "bank", {s("Esmbank")}, true);
  // A person is a partner of a project at most once.
  i << ix("ix_ushoraka_prjid_shid", "ushoraka", {s("prjid"), s("shid")}, true);
  // The default rows inserted without a key rely on these to stay single.
  i << ix("ix_gooroh_kind_esm", "gooroh", {s("kind"), s("esm")}, true);
  i << ix("ix_obank_esm_bank", "obank", {s("esm"), s("bank")}, true);
  // A second log row of the same deleted row is how a delete learns that
  // another user was first.
  i << ix("ix_WDeletedRecords", "WDeletedRecords", {s("tblName"), s("FKey"), s("SKey")}, true);
  i << ix("ix_PrefKey", "Pref_Mng", {s("akey")}, true);
  i << ix("ix_invIden_faktor01", "faktor01", {s("invIden")}, true);
  i << ix("ix_VATInfoYear", "VATInfo", {s("vYear")}, true);
  i << ix("ix_invoiceIden_taxtbl", "TaxTable", {s("invoiceIden")}, false);
  i << ix("ix_invDateTime_taxtbl", "TaxTable", {s("invDateTime")}, false);
  i << ix("ix_uuqid_taxtbl", "TaxTable", {s("uuqid")}, true);
  i << ix("ix_referenceNO_taxtbl", "TaxTable", {s("referenceNO")}, false);
  i << ix("ix_TaxReturn_UQ_Sell", "TaxReturnInvoice", {s("invoiceIdenSell")}, true);
  i << ix("ix_YearName", "NYYearInfo", {s("yearName")}, true);
  i << ix("ix_invIden_AFish", "AFish", {s("invIden")}, true);
  // The photo receipts' price list and customer names: one row per key,
  // written by one insert-or-update.
  i << ix("ix_ANovAn_key", "ANovAn", {s("kalaid"), s("nov"), s("andazeh")}, true);
  i << ix("ix_AAshkhas_esm", "AAshkhas", {s("esm")}, true);
  // One percent per key of goods and marketer, an empty one (NULL) counted as
  // one value: both engines would let NULLs repeat in a plain unique index.
  i << ix("ix_MarketerPercent", "M_Marketer_Percent", {s("COALESCE(articleId,-1)"), s("COALESCE(marketerId,-1)")},
          true);
  // The marketer reports: an invoice's commission row, a marketer's invoices.
  i << ix("ix_InvoiceMarketer_invoiceId", "M_Invoice_Marketer", {s("invoiceId")}, false);
  i << ix("ix_InvoiceMarketer_marketerId", "M_Invoice_Marketer", {s("marketerId")}, false);
  i << ix("ix_ConvertorDocs_DocID", "ConvertorDocs", {s("DocID"), s("Kind")}, true);
  i << ix("ix_VisitorList_VisID", "VisitorList", {s("VisitorID")}, true);
  // The day book's filter: a date range of every book in date order, and one
  // book over a date range; the archive's list runs the same filter.
  i << ix("ix_sandoogh_tarikh_keylid", "sandoogh", {s("tarikh"), s("keylid")}, false);
  i << ix("ix_sandoogh_nov_tarikh", "sandoogh", {s("nov"), s("tarikh")}, false);
  i << ix("ix_bsandoogh_tarikh_keylid", "bsandoogh", {s("tarikh"), s("keylid")}, false);
  i << ix("ix_bsandoogh_nov_tarikh", "bsandoogh", {s("nov"), s("tarikh")}, false);
  // An invoice's header by its key (the list's marker row, the change and
  // the delete); its rows are found by the row key, whose first column is
  // fakcode. The invoice list's date range in its date order, and the
  // invoice-line list's; the archive's lists run the same filters.
  i << ix("ix_faktor01_fakcode", "faktor01", {s("fakcode")}, false);
  i << ix("ix_bfaktor01_fakcode", "bfaktor01", {s("fakcode")}, false);
  i << ix("ix_faktor01_tarikh_fakcode", "faktor01", {s("tarikh"), s("fakcode")}, false);
  i << ix("ix_bfaktor01_tarikh_fakcode", "bfaktor01", {s("tarikh"), s("fakcode")}, false);
  i << ix("ix_faktorl_tarikh_mrowid", "faktorl", {s("tarikh"), s("mrowid")}, false);
  i << ix("ix_bfaktorl_tarikh_mrowid", "bfaktorl", {s("tarikh"), s("mrowid")}, false);
  // The profit reports' sums: invoice rows of one kind over a period, and
  // expenses or incomes over a period.
  i << ix("ix_faktorl_kind_tarikh", "faktorl", {s("kind"), s("tarikh")}, false);
  i << ix("ix_hazineh_pardar_tarikh", "hazineh", {s("pardar"), s("tarikh")}, false);
  // The photo receipts' lists: the receipts in entry order and by action
  // date, and the lines of a receipt (the lines report reads them by receipt).
  i << ix("ix_AFish_tarikhv_saatv", "AFish", {s("tarikhv"), s("saatv")}, false);
  i << ix("ix_AFish_tanjam", "AFish", {s("tanjam")}, false);
  i << ix("ix_AFishDet_FID", "AFishDet", {s("FID")}, false);
  // The parts of a document: its cheques and transfers (a received cheque
  // spent on a document carries the document's key in faknum), its vouchers
  // (an expense's by hcode) and its discounts, as the full statement reads
  // them for many documents at once.
  for (const char* cheques : {"checkk", "bcheckk"}) {
    const QString t = s(cheques);
    i << IndexDef{QStringLiteral("ix_") + t + QStringLiteral("_fakcode"), t, {s("fakcode")}, false, QString()};
    i << IndexDef{QStringLiteral("ix_") + t + QStringLiteral("_faknum"), t, {s("faknum")}, false, QString()};
  }
  i << ix("ix_bon_fakcode", "bon", {s("fakcode")}, false);
  i << ix("ix_bon_hcode", "bon", {s("hcode")}, false);
  i << ix("ix_hazineh_fakcode", "hazineh", {s("fakcode")}, false);
  i << ix("ix_bhazineh_fakcode", "bhazineh", {s("fakcode")}, false);
  // The installment book: a range of due dates (and the open ones due by
  // today), and one person's installments.
  i << ix("ix_tghest_tarikh", "tghest", {s("tarikh")}, false);
  i << ix("ix_tghest_shid", "tghest", {s("shid")}, false);
  // One consumer price per goods row.
  i << ix("ix_NConsumerPrice_kalakey", "NConsumerPrice", {s("Kalakey")}, true);
  // The person ledgers and their archives: a person's statement reads its
  // rows by name and kind in date order; an entry is found by its key.
  for (const char* ledger : {"ashkhas", "ashkhas2", "bashkhas", "bashkhas2"}) {
    const QString t = s(ledger);
    i << IndexDef{QStringLiteral("ix_") + t + QStringLiteral("_esmcode"), t, {s("esmcode"), s("kind"), s("tarikh")}, false, QString()};
    i << IndexDef{QStringLiteral("ix_") + t + QStringLiteral("_fchcode"), t, {s("fchcode"), s("kind")}, false, QString()};
  }
  // One opening-stock invoice, whoever saves the first opening stock; one
  // row-discount total per month and direction, whichever computer posts
  // the month's first one.
  IndexDef openingStock = ix("ix_faktor01_opening_stock", "faktor01", {s("esmcode")}, true);
  openingStock.where = s("esmcode = ") + lit(words::personOpeningStock());
  i << openingStock;
  IndexDef rowDiscounts = ix("ix_hazineh_row_discount_month", "hazineh", {s("tarikh"), s("pardar")}, true);
  rowDiscounts.where = s("kind = ") + lit(words::expenseRowDiscount());
  i << rowDiscounts;
  return i;
}

// ---------------------------------------------------------------------- views

QString invoiceRowColumns(const QString& ghymat, const QString& ghymat2) {
  return QStringLiteral(
             "fakcode, faknum, kind, kala, tedad, %1 AS ghymat, %2 AS ghymat_2, tarikh, joz, vahed, anbarnum, "
             "kalacode, esm, gooroh, mrowid, rowDiscount")
      .arg(ghymat, ghymat2);
}

// Invoice rows with the price the tax reports use in ghymat_2: purchases
// carry their price in ghymat, purchase returns in ghymat_2. Opening and
// carried stock are no purchases.
QString vFaktorlTTMS(const Dialect&) {
  using namespace words;
  return QStringLiteral(
             "SELECT %1 FROM faktorl WHERE kind NOT IN (%4, %5) "
             "UNION ALL SELECT %2 FROM faktorl WHERE kind = %4 AND esm NOT IN (%6, %7) "
             "UNION ALL SELECT %3 FROM faktorl WHERE kind = %5")
      .arg(invoiceRowColumns(s("ghymat"), s("ghymat_2")), invoiceRowColumns(s("ghymat"), s("ghymat")),
           invoiceRowColumns(s("ghymat_2"), s("ghymat_2")), lit(invoicePurchase()), lit(invoicePurchaseReturn()),
           lit(personOpeningStock()), lit(personNewFiscalYear()));
}

// Invoice rows of one direction with the buyer's or seller's tax identity,
// only of invoices that carry the VAT pseudo-row. The rates are the view's
// own.
QString ttmsView(const Dialect& d, bool sale) {
  using namespace words;
  const QString first = sale ? invoiceSale() : invoicePurchase();
  const QString second = sale ? invoiceSalesReturn() : invoicePurchaseReturn();
  const QString price = sale ? QStringLiteral("CASE WHEN a.kind = %1 THEN a.ghymat_2 ELSE a.ghymat END")
                             : QStringLiteral("CASE WHEN a.kind = %1 THEN a.ghymat ELSE a.ghymat_2 END");
  const QString p = QStringLiteral("((%1) * a.tedad - a.rowDiscount)").arg(price.arg(lit(first)));
  const QString vat = d.round(p + QStringLiteral(" * 0.06"), 0);
  const QString muni = d.round(p + QStringLiteral(" * 0.02"), 0);
  return QStringLiteral(
             "SELECT a.kalacode AS articleID, a.kala AS Article, "
             "CASE WHEN a.kind = %1 THEN 0 ELSE 1 END AS sellReturn, "
             "%2 AS PourPrice, %3 AS VAT, %4 AS municipalTax, %2 + %3 + %4 AS total, "
             "a.esm AS personName, b.code AS personCode, b.phone AS phone, b.address AS address, "
             "b.tozihat AS Desc_introducer, c.aKey AS aKey, c.cityId AS cityId, c.personKind + 1 AS personKind, "
             "c.buyerKind%5 AS buyerKind, c.economicCode AS economicCode, c.nationalCode AS nationalCode, "
             "c.phoneCityCode AS phoneCityCode, c.phoneNO AS phoneNO, c.personAddress AS personAddress, "
             "c.postalCode AS postalCode, c.cityName AS cityName, c.provinceId AS provinceId, "
             "c.proviceName AS proviceName, c.cityId AS area, a.tarikh AS tarikh, a.fakcode AS fakcode, "
             "c.nationalCodeInDate AS nationalCodeInDate "
             "FROM faktorl a LEFT JOIN mashkhas b ON a.esm = b.esm "
             "LEFT JOIN vPersonExtraInfo c ON b.code = c.personId "
             "WHERE a.kala <> %6 AND a.kind IN (%1, %7) "
             "AND EXISTS (SELECT 1 FROM faktorl v WHERE v.fakcode = a.fakcode AND v.kala = %6)")
      .arg(lit(first), p, vat, muni, sale ? QStringLiteral(" + 1") : QString(), lit(articleVat()), lit(second));
}

// Kitchen moves and waste: quantity and value without sign, the quantity in
// second units where the article has a ratio (null where its ratio is 0).
QString kitchenView(const Dialect& d, const QString& table, bool withDirection) {
  QString direction;
  if (withDirection)
    direction = QStringLiteral("CASE WHEN t.tedad <= 0 THEN %1 ELSE %2 END AS nov, ")
                    .arg(lit(words::kitchenReturn()), lit(words::toKitchen()));
  const QString t2 = QStringLiteral("CASE WHEN t.tedad >= 0 THEN %1 ELSE %2 END AS t2")
                         .arg(d.round(QStringLiteral("t.tedad / NULLIF(n.joz, 0)"), 2),
                              d.round(QStringLiteral("-t.tedad / NULLIF(n.joz, 0)"), 2));
  return QStringLiteral(
             "SELECT t.TId AS TId, t.tarikh AS tarikh, t.saat AS saat, t.kid AS Kid, n.kala AS Kala, "
             "n.anbarnum AS anbarnum, n.joz AS joz, n.gooroh AS gooroh, "
             "CASE WHEN t.tedad >= 0 THEN t.tedad ELSE -t.tedad END AS t1, %1%2, t.ghymat AS ghymat, "
             "CASE WHEN t.tedad >= 0 THEN t.ghymat * t.tedad ELSE -t.ghymat * t.tedad END AS gkol, "
             "t.sharh AS Sharh FROM %3 t INNER JOIN anbar n ON t.kid = n.cod")
      .arg(direction, t2, table);
}

QString soodView(const Dialect& d) {
  using namespace words;
  const QString month = d.left(QStringLiteral("tarikh"), 7);
  auto part = [&](const QString& amount, const QString& tag, const QString& from) {
    return QStringLiteral("SELECT %1 AS g, %2 AS t, %3 AS tbl FROM %4").arg(amount, month, lit(tag), from);
  };
  const QString expense = QStringLiteral(" WHERE pardar = ") + lit(pardarExpense());
  const QString income = QStringLiteral(" WHERE pardar = ") + lit(pardarIncome());
  return QStringList{part(s("-ghymat * tedad"), soodWaste(), s("RZaye")),
                     part(s("-ghymat * tedad"), soodKitchen(), s("RTrans")),
                     part(s("-mablagh"), soodExpense(), s("hazineh") + expense),
                     part(s("-mablagh"), soodExpenseArchived(), s("bhazineh") + expense),
                     part(s("mablagh"), soodIncome(), s("hazineh") + income),
                     part(s("mablagh"), soodIncomeArchived(), s("bhazineh") + income)}
      .join(QStringLiteral(" UNION ALL "));
}

QList<ViewDef> buildViews() {
  auto fixedText = [](const char* sql) { return [sql](const Dialect&) { return s(sql); }; };
  QList<ViewDef> v;
  v << ViewDef{s("vFaktorl__TTMS"), vFaktorlTTMS};
  v << ViewDef{s("vFaktorlTotalB_S_BR"),
               fixedText("SELECT *, ghymat_2 * tedad - rowDiscount AS totalPrice FROM vFaktorl__TTMS")};
  v << ViewDef{s("vFaktorlTotalSR"),
               fixedText("SELECT *, ghymat * tedad - rowDiscount AS totalPrice FROM vFaktorl__TTMS")};
  v << ViewDef{s("vPersonExtraInfo"),
               fixedText("SELECT a.*, b.CityName AS cityName, c.provinceId AS provinceId, c.proviceName AS proviceName "
                         "FROM PersonExtraInfo a INNER JOIN City b ON a.cityId = b.CityId "
                         "INNER JOIN Province c ON b.provinceId = c.provinceId")};
  v << ViewDef{s("vPersonExtraInfo2"),
               fixedText("SELECT * FROM PersonExtraInfo INNER JOIN mashkhas ON mashkhas.code = PersonExtraInfo.personId")};
  v << ViewDef{s("vFaktor01Tax"),
               fixedText("SELECT * FROM faktor01 a INNER JOIN TaxTable b ON a.invIden = b.invoiceIden")};
  v << ViewDef{s("vTTMS"), [](const Dialect& d) { return ttmsView(d, true); }};
  v << ViewDef{s("vTTMS_buy"), [](const Dialect& d) { return ttmsView(d, false); }};
  v << ViewDef{s("VMasraf"),
               fixedText("SELECT AMasraf.MID, AMasraf.Tarikh, AMasraf.Saat, AMasraf.KalaID, anbar.kala, AMasraf.tedad, "
                         "AMasraf.Vahed, AMasraf.joz, AMasraf.ghymat, AMasraf.sharh, anbar.gooroh, AMasraf.FID "
                         "FROM AMasraf INNER JOIN anbar ON AMasraf.KalaID = anbar.cod")};
  v << ViewDef{s("VTranskala"),
               fixedText("SELECT AFishDet.FDID, AFishDet.FID, AFish.FNum, AFish.tarikhv, AFish.tarikht, AFish.saatt, "
                         "AFish.perother, AFish.shakhs, AFishDet.KalaID, anbar.kala, AFishDet.tedad, AFishDet.vahed, "
                         "AFishDet.joz, AFishDet.ghymat AS ghymat, AFishDet.Ghymat2 AS ghymat2, "
                         "AFishDet.Ghymat2 * AFishDet.tedad - AFishDet.ghymat * AFishDet.tedad AS sood, AFishDet.BW, "
                         "AFishDet.Andazeh, anbar.gooroh, AFish.KHF, AFish.tanjam, AFish.sanjam, AFish.saatv, "
                         "AFishDet.VATPercentL, AFishDet.VATIncludedL, AFishDet.VATVal "
                         "FROM AFishDet INNER JOIN anbar ON AFishDet.KalaID = anbar.cod "
                         "INNER JOIN AFish ON AFishDet.FID = AFish.FID")};
  v << ViewDef{s("RVTRans"), [](const Dialect& d) { return kitchenView(d, s("RTrans"), true); }};
  v << ViewDef{s("RVZaye"), [](const Dialect& d) { return kitchenView(d, s("RZaye"), false); }};
  v << ViewDef{s("RVSood1"), soodView};
  return v;
}

}  // namespace

const QList<TableDef>& schemaTables() {
  static const QList<TableDef> tables = buildTables();
  return tables;
}

namespace {

// The books' tables take their writes through a door alone (the books'
// writer, books/books_writer.h; the restores; the layout upgrade): Database
// refuses any other, from the program's first statement on.
const bool kBooksTablesGuarded = [] {
  QStringList names;
  for (const TableDef& t : schemaTables()) names << t.name;
  Database::guardWrites(names);
  // The shared settings of the main database go through the books' writer.
  PrefMngStore::setWriter([](Database& db, const QString& key, const QString& value) {
    writeBooks(db, [&](TableWriter& w) {
      if (w.update(QStringLiteral("Pref_Mng"), {setTo(QStringLiteral("aValue"), value)},
                   {eq(QStringLiteral("akey"), key)}) == 0)
        w.insert(QStringLiteral("Pref_Mng"), QStringLiteral("akey,aValue"), {key, value});
    });
  });
  return true;
}();

}  // namespace

const QList<IndexDef>& schemaIndexes() {
  static const QList<IndexDef> indexes = buildIndexes();
  return indexes;
}

const QList<ViewDef>& schemaViews() {
  static const QList<ViewDef> views = buildViews();
  return views;
}
