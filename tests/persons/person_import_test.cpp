// The import of persons from a workbook: the cleaning of the cells, the rows
// refused with their reasons, the balances and groups of the imported rows,
// one transaction for all.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "persons/person_import.h"
#include "persons/person_texts.h"
#include "persons/persons_fixture.h"
#include "printing/table_import.h"
#include "support/workbook_files.h"
#include "support/test_transactions.h"

namespace {

// Writes small sheets to real workbook files, reads them back and runs the import's two steps on
// them. planPersonsImport sorts the rows into persons to create and refusals with a row number and
// a reason; importPersons then writes the persons of that plan. The plan is made before anything
// is written, so a test can change the books between the two steps. Checks on refusals and cleaned
// values read the plan, while checks on balances, groups and day-book rows read the tables after
// the import. The cleaning of a single cell is tested without a database.
class PersonImportTest : public PersonsTest {
 protected:
  // The sheet as the importer reads it, through a real workbook file.
  ImportedTable sheetOf(const QList<QList<QVariant>>& rows, bool xls = false) {
    const QString path = dir.filePath(xls ? "persons.xls" : "persons.xlsx");
    const QList<TestSheet> sheets = {{"persons", rows}};
    // EXPECT rather than ASSERT, because a googletest ASSERT can only stand in a function
    // returning void. A failed write is therefore reported and the read still runs.
    EXPECT_TRUE(xls ? writeTestXls(path, sheets) : writeTestXlsx(path, sheets));
    return readActiveSheet(path);
  }
  // googletest builds a new fixture for each test, so the directory and its files go when the test
  // ends. Within one test, a second sheet of the same format takes the place of the first.
  QTemporaryDir dir;
};

TEST(PersonImportCleaning, NormalizeYeh) {
  // One string carries several rules: outer blanks go, the Arabic yeh becomes the Persian one,
  // square brackets become round, Persian digits become Latin, and both kinds of quotes stay.
  EXPECT_EQ(normalizeYeh("  علي [۱۲] \"x\" 'y'  ", 60), "علی (12) \"x\" 'y'");
  EXPECT_EQ(normalizeYeh(QString(70, 'a'), 60), QString(60, 'a'));
  EXPECT_EQ(normalizeYeh("   ", 60), "");
}

// A row without a name is refused with its number; the rows after it are
// read on; blank rows at the sheet's end are no rows.
TEST_P(PersonImportTest, ARowWithoutANameIsRefusedAndTheRowsAfterItAreRead) {
  ImportColumns c;
  c.name = 1;
  for (bool xls : {false, true}) {
    SCOPED_TRACE(xls ? "xls" : "xlsx");
    // The header is sheet row 1. Row 2 has text but no name and is refused, row 3 is the person
    // "later", and rows 4 and 5 are blank to the end, so they appear in neither list.
    const ImportPlan plan = planPersonsImport(
        db(),
        sheetOf({{QString("name")}, {QVariant(), QString("x")}, {QString("later")}, {QString("  "), QString(" ")},
                 {QVariant()}},
                xls),
        c);
    // ASSERT, since the next line indexes the list and would read past its end if it were empty.
    ASSERT_EQ(plan.persons.size(), 1);
    EXPECT_EQ(plan.persons[0].sheetRow, 3);
    ASSERT_EQ(plan.refused.size(), 1);
    EXPECT_EQ(plan.refused[0].sheetRow, 2);
    // A refusal keeps only the first line of the message box text, which is the part before the
    // first '\r'.
    EXPECT_EQ(plan.refused[0].reason, persontext::noName().section('\r', 0, 0));
  }
  // A sheet of a header alone imports nothing and refuses nothing.
  const ImportPlan empty = planPersonsImport(db(), sheetOf({{QString("name")}}), c);
  EXPECT_TRUE(empty.persons.isEmpty());
  EXPECT_TRUE(empty.refused.isEmpty());
  EXPECT_EQ(importPersons(ctx(), empty), 0);
  EXPECT_TRUE(importSummary(0, empty.refused).startsWith(persontext::importDone()));
}

TEST_P(PersonImportTest, RowsAreCheckedThenImportedTogether) {
  newPerson("existing");
  // Column numbers count from 1, so name = 1 is the sheet's first column.
  ImportColumns c;
  c.name = 1;
  c.balance = 2;
  c.phone = 3;
  c.group = 4;
  c.ceiling = 5;
  c.address = 6;
  const QString longName = QString(70, QChar(0x0628));
  // The numbers beside the rows are sheet rows with the header as 1; the expected refusals and
  // sheetRow values below depend on them. Inserting a row shifts them all.
  const QList<QList<QVariant>> rows = {
      {QString("name"), QString("balance"), QString("phone"), QString("group"), QString("ceiling"), QString("addr")},
      {QString("0"), 10.0},                                                 // 2 reserved
      {QString("سرمایه"), 10.0},                                            // 3 reserved
      {QString("علي \"قلی\" [الف]"), 1234.56789, QString("۰۷۱۱"), QString("gnew"), QString("1,500"),
       QString("addr")},                                                    // 4
      {longName, -1500.0, QVariant(), QString("gnew")},                     // 5
      {QString("zero"), 0.0},                                               // 6
      {QString("nobalance")},                                               // 7
      {QString("existing")},                                                // 8 in the books
      {QString("zero")},                                                    // 9 earlier in the sheet
      {QString("badnumber"), QString("12x")},                               // 10
      {QString("badceiling"), 1.0, QVariant(), QVariant(), QString("y")},   // 11
      {QString("studio_")},                                                 // 12 trailing _
      {QString("   ")},                                                     // 13 blanks only
      {QVariant(), QString("no name")},                                     // 14 no name
      {QString("after it")},                                                // 15
      {QString(" ")},                                                       // blank: the end
      {}};
  for (bool xls : {false, true}) {
    SCOPED_TRACE(xls ? "xls" : "xlsx");
    const ImportPlan plan = planPersonsImport(db(), sheetOf(rows, xls), c);
    QList<int> refused;
    for (const ImportRefusal& r : plan.refused) refused << r.sheetRow;
    // Refusals come in sheet order, so an index into plan.refused maps to this list: index 3 is
    // row 9 and index 8 is row 14.
    EXPECT_EQ(refused, (QList<int>{2, 3, 8, 9, 10, 11, 12, 13, 14}));
    ASSERT_EQ(plan.persons.size(), 5);
    auto firstLine = [](const QString& text) { return text.section('\r', 0, 0); };
    EXPECT_EQ(plan.refused[0].reason, firstLine(persontext::cannotCreateZero()));
    EXPECT_EQ(plan.refused[2].reason, firstLine(persontext::nameExists("existing")));
    // Index 3 is row 9, the second "zero"; the reason names row 6, where that name first stood.
    EXPECT_EQ(plan.refused[3].reason, persontext::repeatedInSheet(6));
    EXPECT_EQ(plan.refused[4].reason,
              firstLine(persontext::badNumberInSheet(persontext::previousBalanceWord(), "badnumber")));
    EXPECT_EQ(plan.refused[5].reason, firstLine(persontext::badNumberInSheet(persontext::ceilingWord(), "badceiling")));
    const ImportedPerson& ali = plan.persons[0];
    EXPECT_EQ(ali.person.esm, "علی \"قلی\" (الف)");
    // The amount is rounded to four decimals: 1234.56789 becomes 1234.5679.
    EXPECT_EQ(ali.amount, 1234.5679);
    EXPECT_FALSE(ali.creditor);
    EXPECT_EQ(ali.person.phone, "0711");
    EXPECT_EQ(ali.person.saghf, 1500);
    EXPECT_EQ(plan.persons[1].person.esm, longName.left(60));
    EXPECT_TRUE(plan.persons[1].creditor);
    // The sign moves into the creditor flag and the amount is kept positive: -1500 gives creditor
    // and 1500.
    EXPECT_EQ(plan.persons[1].amount, 1500);
    // Index 2 is "zero" from row 6, which has no group cell and so falls to the general group.
    EXPECT_EQ(plan.persons[2].person.gooroh, words::groupAll());
    EXPECT_EQ(plan.persons[3].amount, 0);
    EXPECT_EQ(plan.persons[4].person.esm, "after it");
    EXPECT_EQ(plan.persons[4].sheetRow, 15);
    EXPECT_EQ(plan.refused[1].reason, firstLine(persontext::cannotCreateCapital()));
    EXPECT_EQ(plan.refused[7].reason, firstLine(persontext::noName()));
    EXPECT_EQ(plan.refused[8].reason, firstLine(persontext::noName()));
  }

  // Planning writes nothing. Had the loop above created these persons, their names would now be
  // refused as already in the books.
  const ImportPlan plan = planPersonsImport(db(), sheetOf(rows), c);
  EXPECT_EQ(importPersons(ctx(), plan), 5);
  EXPECT_NEAR(balance("علی \"قلی\" (الف)"), 1234.5679, 0.001);
  // A creditor's balance is negative in the books, so the plan's 1500 turns back into -1500.
  EXPECT_EQ(balance(longName.left(60)), -1500);
  // An opening row of kind 'u' is written even when the balance is 0 or its cell is missing.
  EXPECT_EQ(count("SELECT count(*) FROM ashkhas WHERE kind = 'u' AND esmcode IN ('zero', 'nobalance') AND mondehf = 0"),
            2);
  // Two rows name the group "gnew"; it is created once, with one day-book row.
  EXPECT_EQ(count("SELECT count(*) FROM gooroh WHERE kind = ? AND esm = 'gnew'", {words::groupPersons()}), 1);
  EXPECT_EQ(count("SELECT count(*) FROM sandoogh WHERE sharh = ?", {persontext::groupCreatedJournal() + "gnew"}), 1);
  EXPECT_EQ(count("SELECT count(*) FROM PersonExtraInfo p INNER JOIN mashkhas m ON p.personId = m.code "
                  "WHERE m.esm = 'zero' AND p.cityId = 1701000"),
            1);
  const QString summary = importSummary(5, plan.refused);
  EXPECT_TRUE(summary.contains(persontext::importedCount(5)));
  EXPECT_TRUE(summary.contains(persontext::refusedRow(14, plan.refused[8].reason)));
  EXPECT_TRUE(summary.contains(persontext::refusedRow(8, plan.refused[2].reason)));

  // A database error rolls every row back: a name taken meanwhile.
  const ImportPlan again = planPersonsImport(db(), sheetOf({{QString("name")}, {QString("fresh")}, {QString("late")}}), c);
  // Planted after the plan was made, so the plan still holds "late" as a free name and the clash
  // comes up only during the import. "fresh" stands before it in the sheet, and its absence
  // afterwards shows the rollback.
  db().exec(planted, "INSERT INTO mashkhas (code, esm, mondeh) VALUES (9000, 'late', 0)");
  EXPECT_ANY_THROW(importPersons(ctx(), again));
  EXPECT_EQ(count("SELECT count(*) FROM mashkhas WHERE esm = 'fresh'"), 0);
}

INSTANTIATE_ENGINES(PersonImportTest);

}  // namespace
