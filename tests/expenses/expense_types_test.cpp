// Expense and income types on both engines: a new type with its day-book
// row, an existing name refused; the rename through the live expense rows
// and the on-account texts of kind "z" only, leaving names that merely begin
// alike; the delete of a selection with a built-in and a used type; the
// built-in names by code point; the right to change and delete.

#include <gtest/gtest.h>

#include <QSqlQuery>

#include "books/postings.h"
#include "books/rights.h"
#include "books/session.h"
#include "books/session_texts.h"
#include "books/stored_words.h"
#include "expenses/expense_texts.h"
#include "expenses/expense_types.h"
#include "support/scripted_messages.h"
#include "support/test_db.h"
#include "support/test_transactions.h"

namespace {

// Runs the create, rename and delete of expense types with scripted answers in place of dialogs,
// then reads the tables to see what changed and what stayed. The fixture logs a user with full
// rights into the shared Session, and ctx() hands the same name to the operations, so rights come
// from the session while the day-book rows carry the context's user. The add helpers plant rows
// directly, and type() fetches a type as the list reports it, ready to be passed as a selection.
// Refusals are checked by the last message shown together with unchanged data.
const QString kUser = QStringLiteral("مدیر سیستم");

class ExpenseTypesTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Session::instance().logIn(kUser, fullRights());
  }
  // The session is a single shared object, so it is reset here; otherwise the login, or the one
  // without rights made in RenameRefusals, would carry over into the next test.
  void TearDown() override {
    Session::instance().reset();
    EngineTest::TearDown();
  }
  PostingContext ctx() { return PostingContext{db(), kUser, QStringLiteral("1403/02/10")}; }
  int count(const QString& sql, const QVariantList& values = {}) { return db().scalar(sql, values).toInt(); }
  // Looks the type up by exact name in listExpenseTypes(), so the caller gets its real code as
  // well. A missing name records a failure but does not stop the test, which goes on with an empty
  // type.
  ExpenseType type(const QString& name) {
    for (const ExpenseType& t : listExpenseTypes(db()))
      if (t.name == name) return t;
    ADD_FAILURE() << "no type " << name.toStdString();
    return {};
  }
  // Writes the group row straight to the table, bypassing newExpenseType(), so planting a type
  // asks nothing.
  void addType(const QString& name) {
    db().exec(planted, QStringLiteral("INSERT INTO gooroh (kind, esm) VALUES (?, ?)"), {words::groupExpense(), name});
  }
  void addExpense(const QString& table, qint64 code, const QString& kind) {
    ExpenseRow r;
    r.code = code;
    r.kind = kind;
    r.mablagh = 100;
    r.naghd = 100;
    r.sharh = QStringLiteral("شرح");
    r.pardar = words::paid();
    TestTransaction tx(db());
    insertExpenseRow(db(), table, testMoment(QStringLiteral("1403/02/01-10:00:00")), r);
    tx.commit();
  }
  // Only the kind and the text vary between planted rows, because those are the two things the
  // rename has to tell apart.
  void addLedger(const QString& table, const QString& kind, const QString& sharh) {
    LedgerRow r;
    r.fchcode = -5;
    r.kind = kind;
    r.esmcode = QStringLiteral("علی");
    r.sharh = sharh;
    r.amount = -10;
    TestTransaction tx(db());
    insertLedgerRow(db(), table, testMoment(QStringLiteral("1403/02/01-10:00:00")), r);
    tx.commit();
  }
  // Gives each row as "kind|text", sorted by both, so one comparison covers the whole table,
  // including rows that should not have changed.
  QStringList ledgerTexts(const QString& table) {
    QStringList texts;
    QSqlQuery q = db().query(QStringLiteral("SELECT kind, sharh FROM ") + table + QStringLiteral(" ORDER BY kind, sharh"));
    while (q.next()) texts << q.value(0).toString() + QLatin1Char('|') + q.value(1).toString();
    return texts;
  }
};

TEST_P(ExpenseTypesTest, NewTypeWritesItsJournalRowAndAnExistingNameIsRefused) {
  // The inner block ends the first script before the second one below is set up.
  const QString name = QStringLiteral("اجاره");
  {
    ScriptedMessages m;
    m.expectInput(exptext::typeNamePrompt(), name);
    // Returns the new name when the type is created; for a refused name or an empty answer the
    // result tests false.
    EXPECT_EQ(newExpenseType(ctx()), name);
  }
  EXPECT_TRUE(expenseTypeExists(db(), name));
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM sandoogh WHERE sharh = ? AND nov = ? AND amal = ? AND "
                                 "Bestankar_bdehkar = 0 AND karkard = ? AND code_karbar = ?"),
                  {exptext::createJournal() + name, words::bookExpense(), words::opAdd(), words::noDirection(), kUser}),
            1);

  // Counted after the successful creation, so the later comparison shows that the refused attempt
  // wrote no day-book row of its own.
  const int journal = count(QStringLiteral("SELECT count(*) FROM sandoogh"));
  ScriptedMessages m;
  m.expectInput(exptext::typeNamePrompt(), name);
  EXPECT_FALSE(newExpenseType(ctx()));
  EXPECT_EQ(m.last(), QStringLiteral("هزینه \"اجاره\" در لیست هزینه ها وجود دارد\rامكان ایجاد مجدد آن وجود ندارد\r"
                                     "اطلاعات ثبت نشد"));
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM gooroh WHERE esm = ?"), {name}), 1);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM sandoogh")), journal);

  // An empty answer creates nothing.
  m.expectInput(exptext::typeNamePrompt(), QString());
  EXPECT_FALSE(newExpenseType(ctx()));
}

// The new name must replace the old one as a complete name, not as a leading piece of text. Each
// ledger table gets three rows: kind z with the name itself, kind z with a longer name that starts
// the same, and kind t with the name itself. Only the first may change.
TEST_P(ExpenseTypesTest, RenameReachesLiveRowsAndTheOnAccountTextsOfItsOwnName) {
  const QString a = QStringLiteral("حمل");
  const QString longer = QStringLiteral("حمل بار");
  const QString b = QStringLiteral("باربری");
  addType(a);
  addType(longer);
  addExpense(QStringLiteral("hazineh"), -1, a);
  addExpense(QStringLiteral("hazineh"), -2, longer);
  addExpense(QStringLiteral("bhazineh"), -3, a);
  for (const char* table : {"ashkhas", "ashkhas2", "bashkhas", "bashkhas2"}) {
    addLedger(QLatin1String(table), QStringLiteral("z"), QStringLiteral("هزینه حمل-کرایه تهران"));
    addLedger(QLatin1String(table), QStringLiteral("z"), QStringLiteral("هزینه حمل بار-کرایه شیراز"));
    addLedger(QLatin1String(table), QStringLiteral("t"), QStringLiteral("هزینه حمل-تخفیف"));
  }
  {
    TestTransaction tx(db());
    // A day-book entry that mentions the old name. It records what was done at the time, so the
    // rename has to leave its text as written.
    insertNoteRow(db(), NoteMoment(testMoment(QStringLiteral("1403/02/01-10:00:00"))), words::bookExpense(),
                  words::opAdd(), QStringLiteral("حمل-کرایه تهران"), kUser);
    tx.commit();
  }

  ScriptedMessages m;
  m.expectInput(exptext::typeNamePrompt(), b);
  ASSERT_TRUE(renameExpenseType(ctx(), {type(a)}));

  EXPECT_TRUE(expenseTypeExists(db(), b));
  EXPECT_FALSE(expenseTypeExists(db(), a));
  EXPECT_TRUE(expenseTypeExists(db(), longer));
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT kind FROM hazineh WHERE code = -1")).toString(), b);
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT kind FROM hazineh WHERE code = -2")).toString(), longer);
  // The expense in bhazineh keeps the old name, although the same rename does reach the bashkhas
  // and bashkhas2 ledgers below.
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT kind FROM bhazineh WHERE code = -3")).toString(), a);
  for (const char* table : {"ashkhas", "ashkhas2", "bashkhas", "bashkhas2"})
    EXPECT_EQ(ledgerTexts(QLatin1String(table)),
              (QStringList{QStringLiteral("t|هزینه حمل-تخفیف"), QStringLiteral("z|هزینه باربری-کرایه تهران"),
                           QStringLiteral("z|هزینه حمل بار-کرایه شیراز")}))
        << table;
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM sandoogh WHERE sharh = ?"), {QStringLiteral("حمل-کرایه تهران")}),
            1);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM sandoogh WHERE sharh = ? AND amal = ?"),
                  {exptext::changeJournal() + a + exptext::toWord() + b, words::opChange()}),
            1);
}

TEST_P(ExpenseTypesTest, RenameRefusals) {
  addType(QStringLiteral("آب"));
  addType(QStringLiteral("برق"));
  ScriptedMessages m;
  // No name is scripted for these three calls: an empty selection, two types and a built-in type
  // are turned down before the prompt.
  EXPECT_FALSE(renameExpenseType(ctx(), {}));
  EXPECT_EQ(m.last(), exptext::noTypeRowSelected());
  EXPECT_FALSE(renameExpenseType(ctx(), {type(QStringLiteral("آب")), type(QStringLiteral("برق"))}));
  EXPECT_EQ(m.last(), exptext::oneTypeRowOnly());
  // Nothing planted this type, so the list must report the built-in types in a fresh database too.
  EXPECT_FALSE(renameExpenseType(ctx(), {type(words::expenseBank())}));
  EXPECT_EQ(m.last(), exptext::builtInNotRenamed());
  // The unchanged name and another existing one are refused under the rename's caption.
  for (const QString& name : {QStringLiteral("آب"), QStringLiteral("برق")}) {
    m.expectInput(exptext::typeNamePrompt(), name);
    EXPECT_FALSE(renameExpenseType(ctx(), {type(QStringLiteral("آب"))}));
    EXPECT_TRUE(m.last().contains(exptext::typeExistsTail()));
  }
  EXPECT_TRUE(expenseTypeExists(db(), QStringLiteral("آب")));

  Session::instance().logIn(QStringLiteral("رضا"), noRights());
  // ctx() still carries the first user; the refusal follows the session's login. It comes before
  // any prompt or question, which is why none is scripted here.
  EXPECT_FALSE(renameExpenseType(ctx(), {type(QStringLiteral("آب"))}));
  EXPECT_EQ(m.last(), sessiontext::changeDeleteRefused());
  EXPECT_EQ(deleteExpenseTypes(ctx(), {type(QStringLiteral("آب"))}), 0);
  EXPECT_EQ(m.last(), sessiontext::changeDeleteRefused());
  EXPECT_TRUE(expenseTypeExists(db(), QStringLiteral("آب")));
}

// One selection mixes a built-in type, a used one and a free one. The first two are reported and
// skipped without stopping the rest, and the return value counts only what was deleted, here 1.
TEST_P(ExpenseTypesTest, DeleteRefusesBuiltInAndUsedTypesAndDeletesTheRest) {
  const QString used = QStringLiteral("آب");
  const QString free = QStringLiteral("گاز");
  addType(used);
  addType(free);
  // The only use is in bhazineh, so the check for use must look there as well as in hazineh.
  addExpense(QStringLiteral("bhazineh"), -9, used);
  // Fetched before the delete, because its code is needed afterwards to find the deletion record
  // and type() could no longer find the name.
  const ExpenseType freeType = type(free);

  ScriptedMessages m;
  // One question covers the whole selection of three, not one for each type.
  m.expect(exptext::deleteTypesQuestion(), MR_YES);
  EXPECT_EQ(deleteExpenseTypes(ctx(), {type(words::expenseDiscount()), type(used), freeType}), 1);
  EXPECT_EQ(m.shown().count(exptext::builtInNotDeleted()), 1);
  EXPECT_EQ(m.shown().count(exptext::typeInUse() + used), 1);
  EXPECT_TRUE(expenseTypeExists(db(), words::expenseDiscount()));
  EXPECT_TRUE(expenseTypeExists(db(), used));
  EXPECT_FALSE(expenseTypeExists(db(), free));
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM WDeletedRecords WHERE tblName = ? AND FKey = ?"),
                  {QStringLiteral("gooroh"), QString::number(freeType.code)}),
            1);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM sandoogh WHERE sharh = ? AND amal = ?"),
                  {exptext::deleteJournal() + free, words::opDelete()}),
            1);

  // Declined: nothing goes.
  m.expect(exptext::deleteTypesQuestion(), MR_NO);
  EXPECT_EQ(deleteExpenseTypes(ctx(), {type(used)}), 0);
  // Empties the list of shown messages, so the last one can only come from the call with nothing
  // selected, which is answered without a question.
  m.clear();
  EXPECT_EQ(deleteExpenseTypes(ctx(), {}), 0);
  EXPECT_EQ(m.last(), exptext::noTypeSelected());
}

TEST_P(ExpenseTypesTest, BuiltInNamesMatchByCodePoint) {
  for (const QString& name : {words::expenseDiscount(), words::expenseBank(), words::expenseRowDiscount(),
                              words::expenseMarketer()})
    EXPECT_TRUE(isBuiltInExpenseType(name)) << name.toStdString();
  // "بانكی" with the Arabic Kaf is built in; with the Persian Kaf, or with the
  // Arabic Yeh in place of the Persian one, a name is an ordinary type.
  const QString persianKaf = QStringLiteral("بانکی");
  const QString arabicYeh = QStringLiteral("تخفيف");
  EXPECT_FALSE(isBuiltInExpenseType(persianKaf));
  EXPECT_FALSE(isBuiltInExpenseType(arabicYeh));
  addType(arabicYeh);
  ScriptedMessages m;
  m.expectInput(exptext::typeNamePrompt(), QStringLiteral("تخفیف خرید"));
  // The lookalike name goes through rename and then delete, two operations that refuse built-in
  // types, so both must compare code points rather than a normalised form.
  EXPECT_TRUE(renameExpenseType(ctx(), {type(arabicYeh)}));
  m.expect(exptext::deleteTypesQuestion(), MR_YES);
  EXPECT_EQ(deleteExpenseTypes(ctx(), {type(QStringLiteral("تخفیف خرید"))}), 1);
}

INSTANTIATE_ENGINES(ExpenseTypesTest);

}  // namespace
