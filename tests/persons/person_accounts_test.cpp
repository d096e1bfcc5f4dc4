// The bank account numbers of persons: new, change and delete, the rights
// they need, the deleted-records log, the person chosen by code and the bank
// names offered.

#include <gtest/gtest.h>

#include <atomic>

#include "foundation/db/changed_by_others.h"
#include "foundation/db/database.h"
#include "foundation/db/db_texts.h"
#include "persons/person_accounts.h"
#include "persons/person_texts.h"
#include "persons/persons_fixture.h"

namespace {

class PersonAccountsTest : public PersonsTest {};

TEST_P(PersonAccountsTest, NewChangeDeleteWithRightsAndLog) {
  const qint64 p = newPerson("p").toLongLong();
  const qint64 other = newPerson("other").toLongLong();
  PersonAccount a;
  a.pkey = p;
  a.bankname = "ملت جاری";
  a.accnumber = "123-45";
  a.ownername = "p";
  const qint64 first = addPersonAccount(ctx(), a);
  a.bankname = "ملی";
  a.accnumber = "999";
  addPersonAccount(ctx(), a);
  a.pkey = other;
  addPersonAccount(ctx(), a);
  // No person chosen.
  a.pkey = 0;
  try {
    addPersonAccount(ctx(), a);
    ADD_FAILURE() << "an account without a person was written";
  } catch (const AppError& e) {
    EXPECT_EQ(e.text(), persontext::choosePerson());
  }

  QList<PersonAccount> list = personAccounts(db(), p, AccountSort::BankName);
  ASSERT_EQ(list.size(), 2);
  EXPECT_EQ(list[0].bankname, "ملت جاری");
  EXPECT_EQ(personAccounts(db(), p, AccountSort::AccNumber)[0].accnumber, "123-45");
  EXPECT_EQ(accountBankNames(db()), (QStringList{"ملت جاری", "ملی"}));
  EXPECT_EQ(accountPersonByCode(db(), QString::number(p).replace('1', QChar(0x06F1)))->esm, "p");
  EXPECT_FALSE(accountPersonByCode(db(), "987654").has_value());
  EXPECT_FALSE(accountPersonByCode(db(), "p").has_value());

  PersonAccount changed = list[0];
  changed.tozihat = "note";
  changePersonAccount(ctx(), changed);
  EXPECT_EQ(db().scalar("SELECT tozihat FROM NPerAccounts WHERE key = ?", {first}).toString(), "note");

  // Change and delete need the right.
  logInClerk(false);
  changed.tozihat = "clerk";
  EXPECT_THROW(changePersonAccount(ctx(), changed), AppError);
  EXPECT_THROW(deletePersonAccount(ctx(), first), AppError);
  EXPECT_EQ(db().scalar("SELECT tozihat FROM NPerAccounts WHERE key = ?", {first}).toString(), "note");
  // A new account needs none.
  a.pkey = p;
  addPersonAccount(ctx(), a);

  logInAdministrator();
  deletePersonAccount(ctx(), first);
  EXPECT_EQ(count("SELECT count(*) FROM NPerAccounts WHERE key = ?", {first}), 0);
  EXPECT_EQ(count("SELECT count(*) FROM WDeletedRecords WHERE tblName = 'NPerAccounts' AND FKey = ?",
                  {QString::number(first)}),
            1);
  // Deleted meanwhile by another computer: refused, nothing else changes.
  EXPECT_ANY_THROW(deletePersonAccount(ctx(), first));
  changed.key = first;
  EXPECT_THROW(changePersonAccount(ctx(), changed), ChangedByOthers);
  EXPECT_EQ(personAccounts(db(), p).size(), 2);
}

// Two computers change one account from lists read alike: the first is
// written, the second refused as changed by another user and writes nothing,
// whether they press one after the other or at once.
TEST_P(PersonAccountsTest, TwoChangesOfOneAccountFromOneReadWriteOnlyTheFirst) {
  const qint64 p = newPerson("p").toLongLong();
  PersonAccount a;
  a.pkey = p;
  a.bankname = "ملت";
  a.accnumber = "100";
  const qint64 key = addPersonAccount(ctx(), a);
  PersonAccount one = personAccounts(db(), p).at(0);
  PersonAccount other = personAccounts(db(), p).at(0);
  one.accnumber = "200";
  changePersonAccount(ctx(), one);
  other.tozihat = "note";
  try {
    changePersonAccount(ctx(), other);
    ADD_FAILURE() << "a change from a stale read was written";
  } catch (const ChangedByOthers& e) {
    EXPECT_EQ(e.text(), dbtext::rowChangedOrDeleted());
  }
  EXPECT_EQ(db().scalar("SELECT accnumber FROM NPerAccounts WHERE key = ?", {key}).toString(), "200");
  EXPECT_EQ(db().scalar("SELECT tozihat FROM NPerAccounts WHERE key = ?", {key}).toString(), "");

  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    const PersonAccount read = personAccounts(db(), p).at(0);
    std::atomic<int> n{0};
    const RacedChange r = raceOnConnections(fresh().info(), 2, [&](Database& conn, BooksTransaction&) -> std::optional<QString> {
      PersonAccount typed = read;
      typed.tozihat = QStringLiteral("race %1-%2").arg(round).arg(n++);
      writePersonAccountChange(conn, typed);
      return std::nullopt;
    });
    EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join('\n').toStdString();
    EXPECT_EQ(r.done, 1);
    EXPECT_EQ(r.refusals, QStringList{dbtext::rowChangedOrDeleted()});
  }
}

INSTANTIATE_ENGINES(PersonAccountsTest);

}  // namespace
