// The parties' tax identity on real databases: which sellers must have a
// national code, the entry of the code by the party's kind with its date
// stamp, and the change of a party's identity with its address.

#include <gtest/gtest.h>

#include "books/first_year_fixture.h"
#include "books/stored_words.h"
#include "books/vat_rates.h"
#include "foundation/db/database.h"
#include "persons/person_texts.h"
#include "persons/tax_identity.h"
#include "reports/tax_parties.h"
#include "support/scripted_messages.h"
#include "support/test_transactions.h"

namespace {

// Fixture for the parties' tests. Its helpers plant rows with plain SQL, so a test can set up any
// state without passing through the services it checks, and stored() reads the columns back the
// same way.
class TaxPartiesTest : public FirstYearTest {
 protected:
  void SetUp() override {
    FirstYearTest::SetUp();
    // The rates are cached outside the database, so the cache is dropped before the row for 1403
    // is planted and again after it. Otherwise a test could go on with rates read from an earlier
    // database. The 1000 is the threshold the invoices below are measured against.
    forgetVATInfoCache();
    VatRateTable(db(), -1, QStringLiteral("1403"), 9, 3, 1000, 1).insertRow();
    forgetVATInfoCache();
  }
  void TearDown() override {
    // Dropped here too, so that the planted 1403 rates do not reach the next test.
    forgetVATInfoCache();
    FirstYearTest::TearDown();
  }
  // A party; with `identity` its tax identity row holds `code` of `kind`.
  qint64 party(const QString& name, bool identity, const QString& code = QString(), int kind = pkPerson,
               const QString& address = QStringLiteral("address of the party")) {
    const qint64 id = ++code_;
    db().exec(planted, QStringLiteral("INSERT INTO mashkhas (code, esm, mondeh, address, phone) VALUES (?, ?, 0, ?, '555')"),
              {id, name, address});
    // Without this row the party exists only in mashkhas. A code planted here gets a fixed old
    // stamp, and an empty code gets an empty one.
    if (identity)
      db().exec(planted, QStringLiteral("INSERT INTO PersonExtraInfo (personId, cityId, personKind, buyerKind, nationalCode, "
                               "nationalCodeInDate, initialName, lastName) VALUES (?, -1, ?, 1, ?, ?, 'i', 'l')"),
                {id, kind, code, code.isEmpty() ? QString() : QStringLiteral("1400/01/01-08:00:00")});
    return id;
  }
  // The invoice is tied to its party by name, not by the code that party() returns, so `person`
  // must repeat the planted name exactly.
  void invoice(const QString& kind, const QString& person, double total, const QString& tarikh) {
    db().exec(planted, QStringLiteral("INSERT INTO faktor01 (fakcode, kind, faknum, esmcode, tarikh, ghymatkolyfkh, naghd, "
                             "mondehfkh, gn) VALUES (?, ?, 1, ?, ?, ?, 0, 0, 0)"),
              {++fakcode_, kind, person, tarikh, total});
  }
  // Keeps the order of the loaded rows, so comparing with a list also checks the sorting.
  QStringList listed(const QString& from, const QString& to) {
    QStringList names;
    for (const MandatoryPartyRow& r : loadMandatoryParties(db(), from, to)) names << r.esm;
    return names;
  }
  // A column name cannot be bound as a parameter, so it is pasted into the statement; pass
  // literals only.
  QString stored(const char* column, qint64 id) {
    return db()
        .scalar(QStringLiteral("SELECT %1 FROM PersonExtraInfo WHERE personId = ?").arg(QLatin1String(column)), {id})
        .toString();
  }
  qint64 code_ = 300;
  qint64 fakcode_ = 900;
};

}  // namespace

TEST_P(TaxPartiesTest, SellersAtTheThresholdMustHaveANationalCode) {
  ScriptedMessages messages;
  const QString buy = words::invoicePurchase();
  const QString day = QStringLiteral("1403/02/05-10:00:00");
  party(QStringLiteral("s-at"), true);
  invoice(buy, QStringLiteral("s-at"), 1000, day);  // exactly the threshold
  // Together these make 1499, over the threshold, yet the seller is not expected: each invoice is
  // measured alone, not the seller's total.
  party(QStringLiteral("s-below"), true);
  invoice(buy, QStringLiteral("s-below"), 999, day);
  invoice(buy, QStringLiteral("s-below"), 500, day);
  party(QStringLiteral("s-coded"), true, QStringLiteral("1234567891"));
  invoice(buy, QStringLiteral("s-coded"), 5000, day);
  party(QStringLiteral("s-none"), false);  // no identity row to complete
  invoice(buy, QStringLiteral("s-none"), 5000, day);
  // A purchase return counts like a purchase, while the larger sale to "buyer" below does not.
  party(QStringLiteral("s-return"), true);
  invoice(words::invoicePurchaseReturn(), QStringLiteral("s-return"), 1200, day);
  party(QStringLiteral("buyer"), true);
  invoice(words::invoiceSale(), QStringLiteral("buyer"), 9000, day);
  party(QStringLiteral("s-late"), true);
  invoice(buy, QStringLiteral("s-late"), 3000, QStringLiteral("1403/07/01-10:00:00"));
  party(QStringLiteral("s-old"), true);
  invoice(buy, QStringLiteral("s-old"), 3000, QStringLiteral("1402/07/01-10:00:00"));  // 1402 has no threshold

  struct Case {
    QString from;
    QString to;
    QStringList names;
  };
  // The names come sorted: "s-late" stands before "s-return" though it was planted after it. In
  // the second case the invoice of 1403/02/05-10:00:00 sorts after the bare text "1403/02/05", so
  // a plain text comparison would lose it.
  const QList<Case> cases = {
      {"1403/01/01-00:00:00", "1403/03/31-23:59:59", {"s-at", "s-return"}},
      {"1403/01/01", "1403/02/05", {"s-at", "s-return"}},  // dates take their whole days
      {"1403/04/01-00:00:00", "1403/06/31-23:59:59", {}},
      {"", "", {"s-at", "s-late", "s-return"}},  // every year with a threshold
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.from + QLatin1Char(' ') + c.to).toStdString());
    EXPECT_EQ(listed(c.from, c.to), c.names);
  }
}

TEST_P(TaxPartiesTest, OnlyAValidCodeForTheKindIsStoredWithItsStamp) {
  const QString now = QStringLiteral("1403/05/06-11:12:13");
  struct Case {
    QString name;
    int kind;
    QString before;
    QString typed;
    std::optional<QString> refusal;
    QString code;
    QString stamp;
  };
  // Must equal the stamp that party() plants beside a code.
  const QString old = QStringLiteral("1400/01/01-08:00:00");
  // The last digit of a person's code is a check digit. For 123456789 the weights 10 down to 2
  // give 210, which leaves 1 modulo 11, so 1234567891 passes and 1234567890 is refused. A legal
  // person's code of the wrong length and one with a wrong check digit get different refusals.
  const QList<Case> cases = {
      // Persian digits are stored as Latin ones, stamped now.
      {"natural", pkPerson, "", QStringLiteral("۱۲۳۴۵۶۷۸۹۱"), std::nullopt, "1234567891", now},
      {"wrong-check", pkPerson, "", "1234567890", persontext::badNationalCode(), "", ""},
      {"short", pkPerson, "", "123", persontext::badNationalCode(), "", ""},
      {"legal", pkLegalPerson, "", "10101010103", std::nullopt, "10101010103", now},
      {"legal-ten", pkLegalPerson, "", "1234567891", persontext::badLegalId(), "", ""},
      {"legal-wrong", pkLegalPerson, "", "10101010104", persontext::badNationalId(), "", ""},
      {"foreign", pkKhareji, "", "ABCDEFGHIJKL", std::nullopt, "ABCDEFGHIJKL", now},
      // A code that had a value keeps its stamp.
      {"recoded", pkPerson, "0013542419", "1234567891", std::nullopt, "1234567891", old},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    // A new party for each case, so no case sees a code stored by another.
    const qint64 id = party(c.name, true, c.before, c.kind);
    const std::optional<QString> refusal = saveMandatoryNationalCode(db(), id, c.kind, c.typed, now);
    EXPECT_EQ(refusal, c.refusal);
    // A refusal must leave both the code and its stamp as they were planted.
    EXPECT_EQ(stored("nationalCode", id), c.refusal ? c.before : c.code);
    EXPECT_EQ(stored("nationalCodeInDate", id), c.refusal ? (c.before.isEmpty() ? QString() : old) : c.stamp);
  }
}

TEST_P(TaxPartiesTest, APartysIdentityAndAddressChangeTogether) {
  const qint64 id = party(QStringLiteral("p\"1"), true, QString(), pkPerson, QStringLiteral("old address"));
  // Gives the built-in person an identity row as well; without it the count below would not show
  // that the person is left out on purpose.
  db().exec(planted, QStringLiteral("INSERT INTO PersonExtraInfo (personId, cityId, personKind, buyerKind) "
                           "SELECT code, -1, 0, 1 FROM mashkhas WHERE esm = '0'"));
  ASSERT_EQ(loadTaxParties(db()).size(), size_t(1));  // the built-in person "0" is left out
  TaxIdentity t = loadTaxIdentity(db(), QString::number(id), QStringLiteral("old address"), QString());
  t.nationalCode = QStringLiteral("1234567891");
  t.lastName = QStringLiteral("last \"name\"");
  // The quotes must survive the save and the line break at the end must go.
  t.address0 = QStringLiteral("new \"quoted\" street 5\r\n");
  // One call writes to two tables: the address to mashkhas, the identity to PersonExtraInfo.
  saveTaxPartyIdentity(db(), t, QStringLiteral("1403/05/06-11:12:13"));
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT address FROM mashkhas WHERE code = ?"), {id}).toString(),
            QStringLiteral("new \"quoted\" street 5"));
  const std::vector<TaxPartyRow> rows = loadTaxParties(db());
  ASSERT_EQ(rows.size(), size_t(1));
  EXPECT_EQ(rows[0].esm, QStringLiteral("p\"1"));
  EXPECT_EQ(rows[0].nationalCode, QStringLiteral("1234567891"));
  EXPECT_EQ(rows[0].lastName, QStringLiteral("last \"name\""));
  EXPECT_EQ(rows[0].address, QStringLiteral("new \"quoted\" street 5"));
  EXPECT_EQ(taxPartyPersonKindText(rows[0].personKind), QStringLiteral("حقیقی"));
  EXPECT_EQ(taxPartyBuyerKindText(rows[0].buyerKind), QStringLiteral("عادی"));
  // The party had no code before, so the stamp is the time passed to the save.
  EXPECT_EQ(stored("nationalCodeInDate", id), QStringLiteral("1403/05/06-11:12:13"));
}

TEST_P(TaxPartiesTest, TheServicesRefuseAUserWithoutTheTaxReportsRight) {
  const qint64 id = party(QStringLiteral("s"), true);
  logInClerk(true);
  // The code is valid for this kind, as the test above shows, so only the missing right can cause
  // the refusal.
  EXPECT_THROW(saveMandatoryNationalCode(db(), id, pkPerson, QStringLiteral("1234567891"), QString()), AppError);
  // Loading is still allowed to the clerk; only the saves throw.
  TaxIdentity t = loadTaxIdentity(db(), QString::number(id), QStringLiteral("x"), QString());
  t.address0 = QStringLiteral("changed address");
  EXPECT_THROW(saveTaxPartyIdentity(db(), t, QString()), AppError);
  // The refusal must come before anything is written, so the code and the address are read back.
  EXPECT_EQ(stored("nationalCode", id), QString());
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT address FROM mashkhas WHERE code = ?"), {id}).toString(),
            QStringLiteral("address of the party"));
  logInAdministrator();
}

// Supplies the engines as parameters; without them the TEST_P bodies above would not run.
INSTANTIATE_ENGINES(TaxPartiesTest);
