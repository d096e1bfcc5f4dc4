/*
 * Plants rows straight into the test database for the exports under test to read back, so a test
 * states its books in a few calls. SetUp has to run first: it plants the 1403 rates and threshold,
 * empties the VAT cache around that and installs the openers that append to the shared list of
 * opened windows. A test then adds goods, whose returned keys go into the invoice rows, then
 * parties, then invoices that name their party by its text name. TearDown takes the openers out
 * again.
 */
#pragma once
// Small books for the tax export tests: the year's rates and threshold, goods
// of each VAT type, parties with or without their tax identity, invoices of
// each kind with their rows, the business owner and recording openers of the
// parties' windows.

#include <QSqlQuery>
#include <QStringList>

#include "books/first_year_fixture.h"
#include "books/owner_info.h"
#include "books/stored_words.h"
#include "books/vat_rates.h"
#include "foundation/window_registry.h"
#include "reports/report_windows.h"
#include "support/test_transactions.h"

namespace taxbooks {

// A party's tax identity; no row at all when `identity` is false.
struct Identity {
  bool identity = true;
  QString initialName, lastName;
  QString nationalCode = QStringLiteral("0012345678");
  // Earlier than the spring invoices of the tests, so a default party has its code on record in
  // time; 1403/03/05 instead makes a sale of 1403/02/17 a refused one.
  QString codeDate = QStringLiteral("1403/01/01-10:00:00");
  int personKind = 0, buyerKind = 1;
  QString economicCode, postalCode, phoneCityCode, phoneNO;
};

inline Identity noIdentity() {
  Identity id;
  id.identity = false;
  return id;
}

struct InvoiceRow {
  qint64 good = 0;
  QString kala;
  double amount = 0;  // price x 1
};

}  // namespace taxbooks

class TaxExportBooksTest : public FirstYearTest {
 protected:
  void SetUp() override {
    FirstYearTest::SetUp();
    forgetVATInfoCache();
    // With 6 and 3 percent, a row of 1000 with VAT added gives 60 and 30. The last but one number
    // is the threshold, 1000000. The cache is emptied on both sides of the insert so that no rates
    // read earlier stay in use.
    VatRateTable(db(), -1, QStringLiteral("1403"), 6, 3, 1000000, 1).insertRow();
    forgetVATInfoCache();
    opened.clear();
    WindowRegistry::provide(kTaxMandatoryPartiesWindow, [this] { opened << QStringLiteral("mandatory"); });
    WindowRegistry::provide(kTaxPartiesWindow,
                            [this](const QString& search) { opened << QStringLiteral("parties:") + search; });
  }
  void TearDown() override {
    // Both openers captured this fixture, and the registry is not part of it, so they are replaced
    // by empty ones before the object goes away.
    WindowRegistry::provide(kTaxMandatoryPartiesWindow, {});
    WindowRegistry::provide(kTaxPartiesWindow, {});
    forgetVATInfoCache();
    FirstYearTest::TearDown();
  }

  // For vatType, 0 is exempt, 1 has the VAT inside the price and 2 has it added on top.
  qint64 good(const QString& kala, int vatType, const QString& barcode = QString()) {
    return db().insertReturningKey(planted, QStringLiteral("INSERT INTO anbar (kala, anbarnum, gooroh, VATType, barcode, tedad, "
                                                  "ghymat) VALUES (?, '1', 'g', ?, ?, 0, 0)"),
                                   {kala, vatType, barcode}, QStringLiteral("cod"));
  }
  void person(const QString& esm, const QString& address, const taxbooks::Identity& id = {}) {
    // Static, so the numbers run on from test to test: the first party gets 501, and a number is
    // not used again after a rollback.
    static qint64 code = 500;
    ++code;
    db().exec(planted, QStringLiteral("INSERT INTO mashkhas (code, esm, mondeh, address, gooroh) VALUES (?, ?, 0, ?, 'g')"),
              {code, esm, address});
    // Leaving here also leaves the party without a city, unlike an identity with an empty
    // nationalCode, which still gets its row and city 1701000.
    if (!id.identity) return;
    db().exec(planted, QStringLiteral("INSERT INTO PersonExtraInfo (personId, cityId, personKind, buyerKind, economicCode, "
                             "nationalCode, phoneCityCode, phoneNO, personAddress, postalCode, nationalCodeInDate, "
                             "initialName, lastName) VALUES (?, 1701000, ?, ?, ?, ?, ?, ?, '', ?, ?, ?, ?)"),
              {code, id.personKind, id.buyerKind, id.economicCode, id.nationalCode, id.phoneCityCode, id.phoneNO,
               id.postalCode, id.codeDate, id.initialName, id.lastName});
  }
  // An invoice with its total and rows; `vatRow` adds the VAT pseudo-article's
  // row of the older model.
  void invoice(const QString& kind, const QString& esm, const QString& date, double total,
               const QList<taxbooks::InvoiceRow>& rows, bool vatRow = false) {
    // The first invoice gets fakcode 7001 and number 1. The total is stored as given, not added up
    // from the rows, so a test can put an invoice on either side of the threshold while its rows
    // keep small round prices.
    static qint64 fakcode = 7000;
    ++fakcode;
    db().exec(planted, QStringLiteral("INSERT INTO faktor01 (fakcode, kind, faknum, esmcode, tarikh, ghymatkolyfkh, naghd, "
                             "mondehfkh, gn) VALUES (?, ?, ?, ?, ?, ?, 0, 0, 0)"),
              {fakcode, kind, fakcode - 7000, esm, date, total});
    QList<taxbooks::InvoiceRow> all = rows;
    // Good 0 and amount 0 leave the article name as the mark of this row.
    if (vatRow) all << taxbooks::InvoiceRow{0, words::articleVat(), 0};
    for (const taxbooks::InvoiceRow& r : all)
      db().exec(planted, QStringLiteral("INSERT INTO faktorl (fakcode, faknum, kind, kala, tedad, ghymat, ghymat_2, tarikh, "
                               "vahed, kalacode, esm, gooroh, rowDiscount) VALUES (?, ?, ?, ?, 1, ?, ?, ?, 'u', ?, ?, "
                               "'g', 0)"),
                {fakcode, fakcode - 7000, kind, r.kala, r.amount, r.amount, date, r.good, esm});
  }
  OwnerInfoRecord owner() {
    // Built afresh on every call, so a test can change its copy, such as setting cityCode to -1.
    // The double quotes in two fields are there to be found again in the export.
    OwnerInfoRecord o;
    o.companyName = QStringLiteral("شرکت \"نمونه\"");
    o.oldEconomicNo = QStringLiteral("411111111111");
    o.newEconomicNo = QStringLiteral("10101010101");
    o.nationalCode = QStringLiteral("10101010101");
    o.taxPayerType = QStringLiteral("2");
    o.postalCode = QStringLiteral("7134567890");
    o.telNo = QStringLiteral("07132222222");
    o.registrationNo = QStringLiteral("1234");
    o.address = QStringLiteral("شیراز، خیابان \"زند\"، پلاک ۱۲");
    o.cityCode = 1701000;
    o.officeCode = 17;
    o.userName = QStringLiteral("user1");
    o.band = 1;
    o.sabteNam = 0;
    o.moadyName = QStringLiteral("مودی");
    o.tabeiat = 0;
    o.mobileNo = QStringLiteral("09171111111");
    return o;
  }

  QStringList opened;
};
