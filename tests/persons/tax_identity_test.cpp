// The tax identity of persons: the validators of codes, addresses and mobile
// numbers, the rules of a record, and its rows on both engines.

#include <gtest/gtest.h>

#include "foundation/db/database.h"
#include "persons/person_texts.h"
#include "persons/persons_fixture.h"
#include "persons/tax_identity.h"
#include "support/test_transactions.h"

namespace {

TEST(TaxIdentityValidators, CodesAddressesAndMobiles) {
  struct IdCase {
    QString code;
    int kind;
    QString problem;  // empty: valid
  };
  // The usual check for ten digits weighs the first nine by 10 down to 2. For 001354241 that gives
  // 8+21+30+20+8+12+2 = 101, and 101 mod 11 = 2, so the last digit is 11-2 = 9 and a final 8 is
  // refused. Repeated digits are not refused as such: ten ones give 54, remainder 10, check digit
  // 1.
  const QList<IdCase> ids = {
      {"0013542419", pkPerson, ""},
      {"0013542418", pkPerson, persontext::badNationalCode()},
      {"0000000000", pkPerson, ""},
      {"1111111111", pkPerson, ""},
      {"001354241", pkPerson, persontext::badNationalCode()},
      {"00135424a9", pkPerson, persontext::badNationalCode()},
      {"10320456783", pkLegalPerson, ""},
      {"10320456782", pkLegalPerson, persontext::badNationalId()},
      {"10320456783", pkMosharekatMadani, ""},
      {"1032045678", pkLegalPerson, persontext::badLegalId()},
      {"123456789012", pkKhareji, ""},
      {"12345678901", pkKhareji, persontext::badForeignCode()},
      {"", pkPerson, ""},
  };
  for (const IdCase& c : ids) {
    const std::optional<QString> p = personIdProblem(c.code, c.kind, true);
    // No problem and an empty text compare as equal here, which lets the table mark valid codes
    // with "".
    EXPECT_EQ(p.value_or(QString()), c.problem) << c.code.toStdString() << " kind " << c.kind;
  }
  // The last argument decides about an empty code: accepted with true, as the table's last case
  // shows, and reported as a bad code with false.
  EXPECT_EQ(personIdProblem("", pkPerson, false).value_or(QString()), persontext::badNationalCode());
  // When s mod 11 is 10 the eleventh digit must be 0.
  EXPECT_TRUE(checkLegalNationalId("10000000010"));
  EXPECT_FALSE(checkLegalNationalId("10000000011"));

  EXPECT_FALSE(postalCodeProblem("1234567890", true).has_value());
  EXPECT_EQ(postalCodeProblem("12345", true).value_or(QString()), persontext::badPostalCode());
  EXPECT_FALSE(postalCodeProblem("", true).has_value());

  // Both limits are tested from either side: four characters for a person's address, fifteen for
  // the owner's.
  EXPECT_FALSE(isValidAddress("abc", false));
  EXPECT_TRUE(isValidAddress("abcd", false));
  EXPECT_FALSE(isValidAddress("", false));
  EXPECT_TRUE(isValidAddress("", true));
  EXPECT_FALSE(isValidOwnerAddress(QString(14, 'a'), false));
  EXPECT_TRUE(isValidOwnerAddress(QString(15, 'a'), false));

  EXPECT_TRUE(isValidMobileNo("09121234567"));
  EXPECT_TRUE(isValidMobileNo("۰۹۱۲۱۲۳۴۵۶۷"));
  EXPECT_FALSE(isValidMobileNo("0912123456"));
  EXPECT_FALSE(isValidMobileNo("091212345678"));
  EXPECT_FALSE(isValidMobileNo("0912123456a"));
}

// Each step repairs the fault before it and brings in the next one, so the record has a single
// fault whenever a message is compared. Keep that order when adding a rule.
TEST(TaxIdentityValidators, RulesInOrderAndTheRaiseFlag) {
  TaxIdentity t = defaultTaxIdentity("-1", "long enough address", "1403/01/01-10:00:00");
  t.initialName = "ali";
  t.lastName = "rezaei";
  EXPECT_FALSE(t.problem().has_value());
  t.personKind = pkNotChosen;
  EXPECT_EQ(t.problem().value_or(QString()), persontext::choosePersonKind());
  t.personKind = pkLegalPerson;
  t.initialName.clear();  // only a natural person needs a first name
  EXPECT_FALSE(t.problem().has_value());
  t.personKind = pkPerson;
  EXPECT_EQ(t.problem().value_or(QString()), persontext::noInitialName());
  t.initialName = "ali";
  t.economicCode = "1234567890";
  // Ten digits are too few for the economic code; the eleven set further down pass. problem()
  // reports the fault either way, and the flag of validate decides whether it is raised.
  EXPECT_EQ(t.problem().value_or(QString()), persontext::badEconomicCode());
  // A stored record with a short economic code loads without raising.
  EXPECT_NO_THROW(t.validate(false));
  EXPECT_THROW(t.validate(true), AppError);
  t.economicCode = "12345678901";
  t.city = blankCity();
  EXPECT_EQ(t.problem().value_or(QString()), persontext::choosePlace());
  t.city = defaultCity();
  t.address0 = "abc";
  EXPECT_EQ(t.problem().value_or(QString()), persontext::badAddress());
  t.address0 = "abcd\r\n";
  // The trailing line break is dropped, so the fallback is the bare text.
  EXPECT_EQ(t.fallbackAddress(), "abcd");
}

class TaxIdentityTest : public PersonsTest {};

TEST_P(TaxIdentityTest, LoadInsertAndUpdateStampTheNationalCodeOnce) {
  const QString code = newPerson("p1");
  // A person without a row: the default place with the fallback address, or
  // the blank place.
  db().exec(planted, "DELETE FROM PersonExtraInfo WHERE personId = ?", {code.toLongLong()});
  TaxIdentity loaded = loadTaxIdentity(db(), code, "addr", "1403/02/02-10:00:00");
  EXPECT_EQ(loaded.city.id, "1701000");
  EXPECT_EQ(loaded.city.province.id, "17");
  EXPECT_EQ(loaded.address0, "addr");
  // The overload without a fallback address ends in the blank place, whose id is "-1".
  EXPECT_EQ(loadTaxIdentity(db(), code, "1403/02/02-10:00:00").city.id, "-1");

  // updateDB on a person without a row inserts one, stamped now.
  loaded.nationalCode = "0013542419";
  loaded.lastName = "rezaei";
  updateTaxIdentity(db(), loaded, "1403/02/03-11:00:00");
  TaxIdentity stored = loadTaxIdentity(db(), code, "1403/02/09-00:00:00");
  EXPECT_EQ(stored.nationalCode, "0013542419");
  EXPECT_EQ(stored.nationalCodeInDate, "1403/02/03-11:00:00");
  EXPECT_EQ(stored.address0, "address of p1");  // from the person master
  EXPECT_EQ(stored.city.name, words::defaultCityName());

  // A changed national code keeps its first date.
  stored.nationalCode = "0000000000";
  // Runs in a later month than the first save, so a stamp renewed by mistake would show as
  // 1403/03/01. The count below also makes sure the second save changed the existing row and did
  // not add another.
  updateTaxIdentity(db(), stored, "1403/03/01-09:00:00");
  stored = loadTaxIdentity(db(), code, "1403/03/02-00:00:00");
  EXPECT_EQ(stored.nationalCode, "0000000000");
  EXPECT_EQ(stored.nationalCodeInDate, "1403/02/03-11:00:00");
  EXPECT_EQ(count("SELECT count(*) FROM PersonExtraInfo WHERE personId = ?", {code.toLongLong()}), 1);

  EXPECT_EQ(cityProvinceId(db(), "1701000"), "17");
  // An unknown city raises an error; callers do not get an empty province back.
  EXPECT_THROW(cityProvinceId(db(), "99"), AppError);
  ASSERT_FALSE(listProvinces(db()).isEmpty());
  EXPECT_FALSE(listCities(db(), "17").isEmpty());
}

INSTANTIATE_ENGINES(TaxIdentityTest);

}  // namespace
