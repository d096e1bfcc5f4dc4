// The business owner's details: the checks of the save in their order, the
// question before any write, the one row of `yourInfo` and what is done to
// typed digits, on both engines.

#include <gtest/gtest.h>

#include <functional>

#include "books/first_year_fixture.h"
#include "books/schema/default_rows.h"
#include "books/session_texts.h"
#include "foundation/db/database.h"
#include "persons/owner_info_save.h"
#include "persons/owner_info_texts.h"
#include "persons/person_texts.h"
#include "support/scripted_messages.h"

namespace {

// A natural person at the default tax location, passing every check.
OwnerInfoRecord validOwner() {
  OwnerInfoRecord r;
  r.taxPayerType = QStringLiteral("1");
  r.tabeiat = 0;
  r.companyName = QStringLiteral("فروشگاه نمونه");
  r.moadyName = QStringLiteral("علی رضایی");
  // The last digit is the standard check digit: the first nine, weighted 10 down to 2, sum to 112,
  // which leaves 2 modulo 11, and 11 - 2 = 9. Changing one digit alone breaks the code.
  r.nationalCode = QStringLiteral("0012345679");
  r.band = 1;
  r.officeCode = kDefaultOfficeCode;
  r.cityCode = kDefaultCityId;
  r.address = QStringLiteral("شیراز، خیابان زند، کوچه ۵");
  r.postalCode = QStringLiteral("7134567890");
  r.telNo = QStringLiteral("32223344");
  r.mobileNo = QStringLiteral("09121234567");
  r.sabteNam = 0;
  r.userName = QStringLiteral("user1");
  return r;
}

class OwnerInfo : public FirstYearTest {
 protected:
  // Counts the whole table without a filter, so 1 after a second save proves that the row was
  // changed and no other was added.
  int rows() { return count(QStringLiteral("SELECT count(*) FROM yourInfo")); }
  // The save with Yes to the question.
  OwnerInfoSave saveConfirmed(const OwnerInfoRecord& r, ScriptedMessages& messages) {
    // The answer must be queued before the save, which asks its question while it runs. The save
    // is not handed the messages object, so that object has to be alive during the call.
    messages.expect(ownertext::confirmQuestion(), MR_YES);
    return saveOwnerInfo(db(), r);
  }
};

// Each case starts from the valid record and spoils it, so the message shown can be traced to that
// one change. The closing save shows that the same base record does pass.
TEST_P(OwnerInfo, EveryCheckInItsOrderRefusesWithItsMessageAndStoresNothing) {
  struct Case {
    const char* name;
    std::function<void(OwnerInfoRecord&)> change;
    QString message;
  };
  // Two of the lambdas capture this by reference, so it has to stay in scope for as long as the
  // cases are run.
  const QString legalId = QStringLiteral("10101234565");
  const QList<Case> cases = {
      {"NoKind", [](OwnerInfoRecord& r) { r.taxPayerType.clear(); }, ownertext::chooseTaxPayerType()},
      {"NoNationality", [](OwnerInfoRecord& r) { r.tabeiat = -1; }, ownertext::chooseNationality()},
      {"NoCompanyName", [](OwnerInfoRecord& r) { r.companyName = QStringLiteral("  "); }, ownertext::enterCompanyName()},
      {"NoPrincipal", [](OwnerInfoRecord& r) { r.moadyName.clear(); }, ownertext::enterMoadyName()},
      {"NaturalWithALegalId", [&](OwnerInfoRecord& r) { r.nationalCode = legalId; }, persontext::badNationalCode()},
      {"LegalWithANationalCode",
       [](OwnerInfoRecord& r) {
         r.taxPayerType = QStringLiteral("2");
         // Clause 0 is the one a legal taxpayer needs; with it set, the ten-digit national code
         // left from the base record is the only fault.
         r.band = 0;
       },
       persontext::badLegalId()},
      {"StateBodyWithABadCheckDigit",
       [](OwnerInfoRecord& r) {
         r.taxPayerType = QStringLiteral("3");
         // Differs from legalId only in its last digit, 6 for 5, so the length is still right and
         // the check digit alone is wrong.
         r.nationalCode = QStringLiteral("10101234566");
         r.band = 0;
       },
       persontext::badNationalId()},
      {"NoClause", [](OwnerInfoRecord& r) { r.band = -1; }, ownertext::chooseBand()},
      {"LegalWithAlef",
       [&](OwnerInfoRecord& r) {
         r.taxPayerType = QStringLiteral("2");
         r.nationalCode = legalId;
         r.band = 1;
       },
       ownertext::bandMustBeCompany()},
      {"NaturalAsACompany", [](OwnerInfoRecord& r) { r.band = 0; }, ownertext::bandMustBeAlefOrBe()},
      {"NoTaxOffice", [](OwnerInfoRecord& r) { r.officeCode = -1; }, ownertext::chooseOffice()},
      {"NoCity", [](OwnerInfoRecord& r) { r.cityCode = -1; }, ownertext::chooseProvinceAndCity()},
      {"AddressOf14", [](OwnerInfoRecord& r) { r.address = QStringLiteral("خیابان زند ۱۲۳"); }, ownertext::badAddress()},
      {"PostalCodeOf9", [](OwnerInfoRecord& r) { r.postalCode = QStringLiteral("713456789"); },
       persontext::badPostalCode()},
      {"NoPhone", [](OwnerInfoRecord& r) { r.telNo.clear(); }, ownertext::enterPhone()},
      // Ten digits that start with "0" get no other "0" and stay ten.
      {"MobileOf10", [](OwnerInfoRecord& r) { r.mobileNo = QStringLiteral("0912123456"); }, ownertext::badMobile()},
      {"NoRegistrationState", [](OwnerInfoRecord& r) { r.sabteNam = -1; }, ownertext::chooseSabteNam()},
      {"NoUserName",
       [](OwnerInfoRecord& r) {
         r.sabteNam = 1;
         r.userName.clear();
       },
       ownertext::enterUserName()},
  };
  // Guards the AddressOf14 case: size() counts UTF-16 units, and an edit to the literal could
  // otherwise move it across the length limit unnoticed.
  ASSERT_EQ(QStringLiteral("خیابان زند ۱۲۳").size(), 14);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OwnerInfoRecord r = validOwner();
    c.change(r);
    // A new script for each case, so last() cannot return a message left from the case before.
    ScriptedMessages messages;
    EXPECT_EQ(saveConfirmed(r, messages), OwnerInfoSave::Refused);
    EXPECT_EQ(messages.last(), c.message);
    // The table is not emptied between cases, so a row stored by one of them would also fail those
    // after it.
    EXPECT_EQ(rows(), 0);
  }
  // Not pre-registered: no user name needed.
  OwnerInfoRecord r = validOwner();
  // State 1 without a user name was refused above; state 2 without one is saved.
  r.sabteNam = 2;
  r.userName.clear();
  ScriptedMessages messages;
  EXPECT_EQ(saveConfirmed(r, messages), OwnerInfoSave::Saved);
  EXPECT_EQ(messages.last(), ownertext::saved());
  EXPECT_EQ(rows(), 1);
}

TEST_P(OwnerInfo, FirstSaveMakesTheRowAndTheNextChangesIt) {
  OwnerInfoRecord r = validOwner();
  r.mobileNo = QStringLiteral("9121234567");  // typed without its "0"
  r.postalCode = QStringLiteral("۷۱۳۴۵۶۷۸۹۰");
  r.telNo = QStringLiteral("۳۲۲۲۳۳۴۴");
  {
    // The block ends this script before the second save sets up its own.
    ScriptedMessages messages;
    ASSERT_EQ(saveConfirmed(r, messages), OwnerInfoSave::Saved);
  }
  EXPECT_EQ(rows(), 1);
  std::optional<OwnerInfoRecord> stored = loadOwnerInfo(db());
  // Fatal on purpose: the lines below dereference the optional, which is undefined when it is
  // empty.
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->mobileNo, QStringLiteral("09121234567"));
  EXPECT_EQ(stored->postalCode, QStringLiteral("7134567890"));
  EXPECT_EQ(stored->telNo, QStringLiteral("32223344"));
  // Only the Persian digit ۵ becomes 5; the letters and the Persian comma stay.
  EXPECT_EQ(stored->address, QStringLiteral("شیراز، خیابان زند، کوچه 5"));
  // r still holds the digits as typed, so the stored row is compared with its normalized form.
  // Comparing whole records also covers the fields not checked one by one above.
  OwnerInfoRecord expected = normalizedOwnerInfo(r);
  EXPECT_EQ(*stored, expected);

  // A legal taxpayer now: the same row changes.
  r.taxPayerType = QStringLiteral("2");
  // The id and the clause have to change together with the kind, or the save is refused as in the
  // cases above.
  r.nationalCode = QStringLiteral("10101234565");
  r.band = 0;
  r.companyName = QStringLiteral("بازرگانی \"پارس\"");  // kept as typed
  {
    ScriptedMessages messages;
    ASSERT_EQ(saveConfirmed(r, messages), OwnerInfoSave::Saved);
  }
  EXPECT_EQ(rows(), 1);
  stored = loadOwnerInfo(db());
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->taxPayerType, QStringLiteral("2"));
  EXPECT_EQ(stored->companyName, QStringLiteral("بازرگانی \"پارس\""));
  EXPECT_EQ(stored->nationalCode, QStringLiteral("10101234565"));
}

TEST_P(OwnerInfo, NoToTheQuestionChecksAndWritesNothing) {
  OwnerInfoRecord r = validOwner();
  r.companyName.clear();  // would be refused by the checks
  ScriptedMessages messages;
  messages.expect(ownertext::confirmQuestion(), MR_NO);
  EXPECT_EQ(saveOwnerInfo(db(), r), OwnerInfoSave::NotConfirmed);
  // The exact list matters: had the checks run, the message for the empty company name would
  // follow the question.
  EXPECT_EQ(messages.shown(), QStringList{ownertext::confirmQuestion()});
  EXPECT_EQ(rows(), 0);
}

TEST_P(OwnerInfo, OnlyAUserWithTheSettingsRightSaves) {
  Rights r = noRights();
  // An unrelated right, so the refusal depends on the settings right and not on the clerk having
  // no rights at all.
  r[QStringLiteral("bactdelall")] = true;
  Session::instance().logIn(QStringLiteral("clerk"), r);
  ScriptedMessages messages;  // asks nothing
  try {
    // The refusal arrives as an exception, before the question; that is why no answer is queued.
    saveOwnerInfo(db(), validOwner());
    ADD_FAILURE() << "saved without the settings right";
  } catch (const AppError& e) {
    EXPECT_EQ(e.text(), sessiontext::settingsRefused());
  }
  EXPECT_TRUE(messages.shown().isEmpty());
  EXPECT_EQ(rows(), 0);

  r[QStringLiteral("bacttanzimat")] = true;
  // Same user, one right more: only that right separates this save from the refused one.
  Session::instance().logIn(QStringLiteral("clerk"), r);
  EXPECT_EQ(saveConfirmed(validOwner(), messages), OwnerInfoSave::Saved);
  EXPECT_EQ(rows(), 1);
}

TEST(OwnerInfoRules, TheMobileGetsItsZeroAndDigitsBecomeLatin) {
  EXPECT_EQ(ownerMobile(QStringLiteral("9121234567")), QStringLiteral("09121234567"));
  EXPECT_EQ(ownerMobile(QStringLiteral("۹۱۲۱۲۳۴۵۶۷")), QStringLiteral("09121234567"));
  EXPECT_EQ(ownerMobile(QStringLiteral("09121234567")), QStringLiteral("09121234567"));
  // An empty number stays empty instead of becoming a lone "0", so a missing mobile is not
  // disguised as a typed one.
  EXPECT_EQ(ownerMobile(QString()), QString());
  // The base record is normalized first, as its address holds a Persian digit; a false result
  // means that no check objects.
  EXPECT_FALSE(ownerInfoProblem(normalizedOwnerInfo(validOwner())));
}

// TEST_P bodies run only once their suite is instantiated; the plain TEST above needs no database
// and runs once.
INSTANTIATE_ENGINES(OwnerInfo);

}  // namespace
