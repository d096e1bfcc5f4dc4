// The register's filter: the select it builds (text and bound values), the
// checks that stop a run before any query, the rows a run lists on both
// engines, and the 28 stored choices of each tab.

#include <gtest/gtest.h>

#include "banking/cheque_filter.h"
#include "banking/cheque_fixture.h"
#include "banking/cheque_texts.h"
#include "foundation/settings/settings_pref_db.h"
#include "support/scripted_messages.h"
#include "support/test_transactions.h"

namespace {

// Checks the register's filter at two levels. The plain tests build a query from changed default
// choices and compare its text and its bound values, which this helper flattens to strings,
// without touching a database. The tests on ChequeFilterTest insert cheques, run the filter into a
// list model and compare the listed codes, order included. The last one saves choices to a
// settings database and loads them back.
QStringList texts(const QVariantList& values) {
  QStringList out;
  for (const QVariant& v : values) out << v.toString();
  return out;
}

// The values have to stand in the order of the question marks, so text and values are checked
// together for each tab.
TEST(ChequeFilterBuild, TabsSelectTheirKindsStatusesAndOrder) {
  struct Case {
    int tab;
    QString where;
    QStringList values;
  };
  // The transfer status plays three parts: the cheque tabs bind it first to exclude it, the
  // transfer tabs bind it as their one status, and the tab of all cheques lists it last among
  // seven.
  const QString h = words::chequeTransfer();
  // The received and paid lists differ only in their last status, spent for the one and void for
  // the other.
  const QStringList fiveReceived = {words::chequePassed(), words::chequeCashPassed(), words::chequeDeposited(),
                                    words::chequeNotPassed(), words::chequeSpent()};
  const QStringList fivePaid = {words::chequePassed(), words::chequeCashPassed(), words::chequeDeposited(),
                                words::chequeNotPassed(), words::chequeVoid()};
  // Each order ends in the code, which keeps cheques with the same due date in a fixed order. On
  // the received tab the seven marks take one excluded status, one kind and five statuses.
  const Case cases[] = {
      {kTabReceived, " where status<>? and kind in (?) and status in (?,?,?,?,?) order by tarikh asc, code asc",
       QStringList{h, words::received()} + fiveReceived},
      {kTabPaid, " where status<>? and kind in (?) and status in (?,?,?,?,?) order by tarikh asc, code asc",
       QStringList{h, words::paid()} + fivePaid},
      {kTabSpent, " where status<>? and kind in (?) and status in (?) order by tarikh asc, code asc",
       {h, words::received(), words::chequeSpent()}},
      {kTabTransfersReceived, " where status=? and kind in (?) order by tarikh asc, code asc", {h, words::received()}},
      {kTabTransfersPaid, " where status=? and kind in (?) order by tarikh asc, code asc", {h, words::paid()}},
      {kTabAll, " where kind in (?,?) and status in (?,?,?,?,?,?,?) order by tarikh asc, code asc",
       QStringList{words::paid(), words::received()} + fiveReceived + QStringList{words::chequeVoid(), h}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tab);
    // The table is an argument because the same choices are also run against the archive table.
    const SqlFilter f = buildChequeTabQuery(c.tab, defaultChequeFilter(c.tab), QStringLiteral("checkk"));
    EXPECT_EQ(f.sql(), QStringLiteral("select ") + chequeSelectColumns() + QStringLiteral(" from checkk") + c.where);
    EXPECT_EQ(texts(f.values()), c.values);
  }
}

// Fills in nearly every kind of condition at once, to show that typed text reaches the query as
// bound values and that the conditions keep one fixed order.
TEST(ChequeFilterBuild, EveryTypedValueIsBound) {
  ChequeFilterChoices c = defaultChequeFilter(kTabReceived);
  // Leaves the not passed box alone, so the status list shrinks to a single mark.
  c.passed = c.cashPassed = c.deposited = c.spentOrVoid = false;
  c.personOn = true;
  // Both kinds of quote would end a literal early if the name were pasted into the statement. It
  // is expected unchanged among the values.
  c.person = QStringLiteral("O'Neil \"x\"");
  c.dateOn = true;
  c.dateFrom = QStringLiteral("1403/01/01");
  c.dateTo = QStringLiteral("1403/12/29");
  c.numberOn = true;
  c.numberFrom = QStringLiteral("100");
  c.numberTo = QStringLiteral("200");
  // The grid and the typed list further down make separate conditions joined by "and", so a number
  // has to be in both to be listed.
  c.numberGrid = {QStringLiteral("7")};
  c.advancedOpen = true;
  // The index counts within the tab's own columns: the description is 2 here but 0 on the
  // transfers tab used further down.
  c.likeColumn = 2;  // description
  c.likeNot = 1;
  // The percent sign and underscore are the user's wildcards and are bound as typed, with no
  // escaping added.
  c.pattern = QStringLiteral("50%_off");
  c.compareField = kCompareAmount;
  c.compareOperator = 5;  // >=
  // The grouping comma is dropped before binding: "1,500" becomes 1500.
  c.compareValue = QStringLiteral("1,500");
  // The ampersand separates numbers, so this text gives two marks and two values.
  c.numberList = QStringLiteral("1200&1350");
  c.sortField = 6;  // amount
  // Descending applies to the code as well as to the amount, so ties are reversed too.
  c.sortDirection = 1;
  const SqlFilter f = buildChequeTabQuery(kTabReceived, c, QStringLiteral("checkk"));
  EXPECT_EQ(f.sql(), QStringLiteral("select ") + chequeSelectColumns() +
                         QStringLiteral(" from checkk where status<>? and kind in (?) and status in (?) and esmcode=? "
                                        "and tarikh>=? and tarikh<=? and shoomarehch>=? and shoomarehch<=? and "
                                        "shoomarehch in (?) and sharh NOT LIKE ? ESCAPE '\\' and mablaghch>=? and "
                                        "shoomarehch in (?,?) order by mablaghch desc, code desc"));
  // Thirteen values for thirteen marks: excluded status, kind, status, person, two dates, two
  // number bounds, the grid's number, the pattern, the amount and the two listed numbers.
  EXPECT_EQ(texts(f.values()), (QStringList{words::chequeTransfer(), words::received(), words::chequeNotPassed(),
                                            c.person, c.dateFrom, c.dateTo, QStringLiteral("100"), QStringLiteral("200"),
                                            QStringLiteral("7"), QStringLiteral("50%_off"), QStringLiteral("1500"),
                                            QStringLiteral("1200"), QStringLiteral("1350")}));
}

// Entry dates are stored as text with the time behind the day, so each operator on a day has to
// become a bound at its first or last second, or a pattern on its start.
TEST(ChequeFilterBuild, EntryDateComparesTheDay) {
  struct Case {
    int op;
    QString condition;
    QString value;
  };
  const QString d = QStringLiteral("1403/02/10");
  // Compared as text, "1403/02/10-15:00:00" is greater than the bare "1403/02/10", so > with the
  // bare day would list cheques of that same day. With -23:59:59 added, > begins on the next day
  // and <= takes in the whole day. Equal and not equal match the day followed by anything.
  const Case cases[] = {{0, QStringLiteral("tarikhvoorod<?"), d + QStringLiteral("-00:00:00")},
                        {1, QStringLiteral("tarikhvoorod<=?"), d + QStringLiteral("-23:59:59")},
                        {2, QStringLiteral("tarikhvoorod NOT LIKE ? ESCAPE '\\'"), d + QStringLiteral("%")},
                        {3, QStringLiteral("tarikhvoorod LIKE ? ESCAPE '\\'"), d + QStringLiteral("%")},
                        {4, QStringLiteral("tarikhvoorod>?"), d + QStringLiteral("-23:59:59")},
                        {5, QStringLiteral("tarikhvoorod>=?"), d + QStringLiteral("-00:00:00")}};
  for (const Case& c : cases) {
    ChequeFilterChoices choices = defaultChequeFilter(kTabTransfersPaid);
    choices.advancedOpen = true;
    choices.compareField = kCompareEntryDate;
    choices.compareOperator = c.op;
    choices.compareValue = d;
    const SqlFilter f = buildChequeTabQuery(kTabTransfersPaid, choices, QStringLiteral("checkk"));
    // With nothing else chosen, the comparison is the last condition before the order, which is
    // why its value is the last one bound.
    EXPECT_TRUE(f.sql().contains(QStringLiteral(" and ") + c.condition + QStringLiteral(" order by"))) << f.sql().toStdString();
    EXPECT_EQ(f.values().last().toString(), c.value);
  }
}

// Each run fills a new model, so nothing is carried over from the run before. The choices are
// taken by value, so a test can go on altering its own copy between runs.
class ChequeFilterTest : public ChequeTest {
 protected:
  // The codes the run lists, the placeholder row left out.
  QList<qint64> run(int tab, ChequeFilterChoices c, ChequeFillResult* result = nullptr) {
    ChequeListModel model;
    const ChequeFillResult r = fillChequeRegister(db(), nullptr, tab, c, false, kToday, model);
    if (result) *result = r;
    QList<qint64> codes;
    for (int i = 0; i < model.rowCount(); ++i)
      if (!model.record(i).isPlaceholder()) codes << model.record(i).code;
    return codes;
  }
};

// Cheque numbers are text, and a range follows text order, not numeric size.
TEST_P(ChequeFilterTest, NumbersCompareAsTextAndListsAreBound) {
  const qint64 n15 = addRow(words::received(), words::chequeNotPassed(), 1, QStringLiteral("15"));
  const qint64 n1000 = addRow(words::received(), words::chequeNotPassed(), 1, QStringLiteral("1000"));
  const qint64 n1200 = addRow(words::received(), words::chequeNotPassed(), 1, QStringLiteral("1200"));
  addRow(words::received(), words::chequeNotPassed(), 1, QStringLiteral("300"));
  addRow(words::received(), words::chequeNotPassed(), 1, QStringLiteral("099"));
  ChequeFilterChoices c = defaultChequeFilter(kTabReceived);
  c.sortField = 4;  // number
  c.numberOn = true;
  c.numberFrom = QStringLiteral("100");
  c.numberTo = QStringLiteral("200");
  // As text, "100" <= "1000" < "1200" < "15" <= "200", so all three are in range and come in that
  // order, while "099" lies below it and "300" above. By size, 15, 1000 and 1200 would all be
  // outside.
  EXPECT_EQ(run(kTabReceived, c), (QList<qint64>{n1000, n1200, n15}));

  // One end empty takes the other's value.
  c.numberTo.clear();
  c.numberFrom = QStringLiteral("15");
  // The empty upper end becomes 15 as well, so the range holds that one number. Left open, it
  // would have let "300" in.
  EXPECT_EQ(run(kTabReceived, c), QList<qint64>{n15});

  // The range is switched off first; its bounds of 15 would otherwise still shut out 1200.
  c.numberOn = false;
  c.advancedOpen = true;
  c.numberList = QStringLiteral("1200&15");
  EXPECT_EQ(run(kTabReceived, c), (QList<qint64>{n1200, n15}));
}

// A refused run reports its reason and touches neither the list nor the rows already shown.
TEST_P(ChequeFilterTest, ChecksStopARunBeforeAnyQuery) {
  ScriptedMessages messages;
  addRow(words::received(), words::chequeNotPassed(), 10);
  const qint64 transfer = addRow(words::received(), words::chequeTransfer(), 20);
  ChequeListModel model;
  // The list starts with one row, so a refused run that cleared it would be noticed.
  model.appendRecord(cheque(transfer));

  ChequeFilterChoices none = defaultChequeFilter(kTabReceived);
  none.passed = none.cashPassed = none.deposited = none.open = none.spentOrVoid = false;
  const ChequeFillResult refused = fillChequeRegister(db(), nullptr, kTabReceived, none, true, kToday, model);
  EXPECT_EQ(refused.status, ChequeFillResult::Refused);
  EXPECT_EQ(messages.last(), chqtext::noStatusChosen());
  EXPECT_EQ(model.rowCount(), 1) << "the list stays as it was";

  // The transfer tabs have no status boxes.
  ChequeFillResult ran;
  // The same choices, with every status box off, run here and list the transfer.
  EXPECT_EQ(run(kTabTransfersReceived, none, &ran), QList<qint64>{transfer});
  EXPECT_EQ(ran.status, ChequeFillResult::Filled);

  ChequeFilterChoices numbers = defaultChequeFilter(kTabAll);
  numbers.numberOn = true;
  // One empty end is filled from the other, but with both empty there is nothing to take, so the
  // check stops at the first of the two fields.
  EXPECT_EQ(checkChequeFilter(kTabAll, numbers, false), ChequeFilterField::NumberFrom);
  EXPECT_EQ(messages.last(), chqtext::noDocumentNumber());

  ChequeFilterChoices all = defaultChequeFilter(kTabAll);
  // This tab has seven boxes, two more than the received tab, and a message of its own when all
  // are off.
  all.passed = all.cashPassed = all.deposited = all.open = all.spentOrVoid = all.voided = all.transfer = false;
  EXPECT_EQ(checkChequeFilter(kTabAll, all, false), ChequeFilterField::Status);
  EXPECT_EQ(messages.last(), chqtext::noBoxChosen());
  // One ticked box is enough. The kind then narrows the list to received transfers, and the open
  // cheque of 10 stays out by its status.
  all.transfer = true;
  all.kind = kKindReceived;
  EXPECT_EQ(run(kTabAll, all), QList<qint64>{transfer});
}

// The tab's status is fixed: another ticked box is ignored by the run and cannot stand in for the
// spent one in the check.
TEST_P(ChequeFilterTest, SpentTabListsOnlySpentCheques) {
  ScriptedMessages messages;
  addRow(words::received(), words::chequeNotPassed(), 10);
  const qint64 spent = addRow(words::received(), words::chequeSpent(), 20);
  ChequeFilterChoices c = defaultChequeFilter(kTabSpent);
  c.open = true;  // unticked by the run
  EXPECT_EQ(run(kTabSpent, c), QList<qint64>{spent});
  c.spentOrVoid = false;
  c.open = true;
  // Open is ticked, yet the check refuses, because it wants the spent box itself and not just any
  // box.
  EXPECT_EQ(checkChequeFilter(kTabSpent, c, false), ChequeFilterField::Status);
  EXPECT_EQ(messages.last(), chqtext::spentRequired());
}

TEST_P(ChequeFilterTest, ArchiveOptionAddsArchivedRowsByUnion) {
  // Due after the archived cheque, so the archived row has to come first once the two are sorted
  // together.
  const qint64 live = addRow(words::received(), words::chequeNotPassed(), 10, QString(), QStringLiteral("1403/03/01"));
  ChequeRow archived;
  archived.esmcode = kReza;
  archived.kind = words::received();
  archived.tarikh = QStringLiteral("1403/01/01");
  archived.status = words::chequePassed();
  TestTransaction tx(db());
  // Written straight into the archive table under a chosen code, so the expected list can name
  // 500.
  insertChequeRowWithCode(db(), QStringLiteral("bcheckk"), 500, testMoment(QStringLiteral("1403/01/01-10:00:00")), archived);
  tx.commit();

  ChequeFilterChoices c = defaultChequeFilter(kTabReceived);
  ChequeFillResult r;
  EXPECT_EQ(run(kTabReceived, c, &r), QList<qint64>{live});
  // archiveEnabled is true after a run without the archive and false after one that included it.
  EXPECT_TRUE(r.archiveEnabled);
  c.archive = true;
  EXPECT_EQ(run(kTabReceived, c, &r), (QList<qint64>{500, live})) << "sorted together by due date";
  EXPECT_FALSE(r.archiveEnabled);
  const SqlFilter f = buildChequeRegisterQuery(kTabReceived, c);
  EXPECT_EQ(f.sql().count(QStringLiteral(" union ")), 1);
  // One order for the whole union: sorting each half by itself would not merge live and archived
  // rows by due date.
  EXPECT_EQ(f.sql().count(QStringLiteral("order by")), 1);
}

TEST_P(ChequeFilterTest, PatternsKeepTheUsersWildcardsAndEntryDatesTheirDay) {
  // Commits each row by itself and takes the due date from the first ten characters of the moment,
  // "1403/02/10" out of "1403/02/10-23:59:59".
  auto addEntered = [&](const QString& entered, const QString& sharh) {
    ChequeRow r;
    r.esmcode = kAli;
    r.kind = words::paid();
    r.status = words::chequeTransfer();
    r.sharh = sharh;
    r.tarikh = entered.left(10);
    TestTransaction tx(db());
    const qint64 code = insertChequeRecord(db(), testMoment(entered), r).toLongLong();
    tx.commit();
    return code;
  };
  // The four moments sit around one day: an hour before it, its first second, its last second and
  // just after it. An operator that misses an edge lists one row too many or too few.
  const qint64 before = addEntered(QStringLiteral("1403/02/09-23:00:00"), QStringLiteral("شرح اول"));
  const qint64 first = addEntered(QStringLiteral("1403/02/10-00:00:00"), QStringLiteral("شاهد"));
  const qint64 last = addEntered(QStringLiteral("1403/02/10-23:59:59"), QStringLiteral("100% نقد"));
  const qint64 after = addEntered(QStringLiteral("1403/02/11-00:00:01"), QStringLiteral("1005 نقد"));

  ChequeFilterChoices c = defaultChequeFilter(kTabTransfersPaid);
  // Sorting by entry date makes the listed order the order in which the rows were added, so the
  // expected lists can be written that way.
  c.sortField = 1;  // entry date
  c.advancedOpen = true;
  c.compareField = kCompareEntryDate;
  c.compareValue = kToday;
  // Operator index against expected rows. The pairs 4 and 1, 3 and 2, and 0 and 5 are opposites,
  // so each pair shares out all four rows between them.
  const QList<QPair<int, QList<qint64>>> cases = {{4, {after}},
                                                  {1, {before, first, last}},
                                                  {3, {first, last}},
                                                  {2, {before, after}},
                                                  {0, {before}},
                                                  {5, {first, last, after}}};
  for (const auto& [op, codes] : cases) {
    c.compareOperator = op;
    EXPECT_EQ(run(kTabTransfersPaid, c), codes) << chequeCompareOperators().at(op).toStdString();
  }

  // The empty date mask counts as no value, so the entry date condition drops out and the pattern
  // alone decides.
  c.compareValue = words::dateMask();
  c.likeColumn = 0;  // description
  c.pattern = QStringLiteral("ش_ح%");
  // The underscore stands for exactly one letter, so only the first description fits: the other
  // word beginning with the same letter has a different third letter.
  EXPECT_EQ(run(kTabTransfersPaid, c), QList<qint64>{before});
  c.pattern = QStringLiteral("100%");
  // The percent sign is a wildcard even where the user might mean it literally, so both "100%" and
  // "1005" descriptions match.
  EXPECT_EQ(run(kTabTransfersPaid, c), (QList<qint64>{last, after}));
  c.likeNot = 1;
  EXPECT_EQ(run(kTabTransfersPaid, c), (QList<qint64>{before, first}));
}

// Every tab keeps its choices as a group of numbered records, and a save replaces the group
// however its name was spelled.
TEST_P(ChequeFilterTest, ChoicesKeepTwentyEightRecordsPerTab) {
  auto prefDb = openSettingsDatabase(fresh().dir() + QStringLiteral("/pref.db"));
  // Rows stored under another spelling of the group are the same group.
  writePref(*prefDb, QStringLiteral("1"), QStringLiteral("Havalehd"), 0);
  // The last argument is the record's position: 0 holds the sort field, 2 the person switch and 3
  // the name. A stored "-1" reads back as on.
  writePref(*prefDb, QStringLiteral("-1"), QStringLiteral("Havalehd"), 2);
  writePref(*prefDb, QStringLiteral("کاظم"), QStringLiteral("Havalehd"), 3);
  ChequeFilterChoices loaded = loadChequeFilter(*prefDb, kTabTransfersReceived);
  EXPECT_EQ(loaded.sortField, 1);
  EXPECT_TRUE(loaded.personOn);
  EXPECT_EQ(loaded.person, QStringLiteral("کاظم"));

  ChequeFilterChoices c = defaultChequeFilter(kTabTransfersReceived);
  c.sortField = 3;
  c.sortDirection = 1;
  c.personOn = true;
  c.person = kReza;
  c.dateOn = true;
  c.dateFrom = QStringLiteral("1403/01/01");
  c.dateTo = QStringLiteral("1403/02/31");
  c.advancedOpen = true;
  c.likeColumn = 1;
  c.pattern = QStringLiteral("a%");
  c.compareField = kCompareAmount;
  c.compareOperator = 4;
  c.compareValue = QStringLiteral("2,000");
  c.numberList = QStringLiteral("1&2");
  c.archive = true;
  c.autoShow = true;
  saveChequeFilter(*prefDb, kTabTransfersReceived, c);
  // 28 and not 31: the three rows written by hand above are replaced, not kept beside the saved
  // ones.
  EXPECT_EQ(prefDb->scalar(QStringLiteral("SELECT count(*) FROM tbl_Pref WHERE lower(fileName)='havalehd'")).toInt(), 28);
  EXPECT_EQ(prefDb->scalar(QStringLiteral("SELECT count(*) FROM tbl_Pref WHERE fileName='Havalehd'")).toInt(), 0);

  const ChequeFilterChoices back = loadChequeFilter(*prefDb, kTabTransfersReceived);
  EXPECT_EQ(back.sortField, 3);
  EXPECT_EQ(back.sortDirection, 1);
  EXPECT_EQ(back.person, kReza);
  EXPECT_EQ(back.dateTo, c.dateTo);
  EXPECT_EQ(back.pattern, c.pattern);
  // The amount is stored as typed, with its comma; the comma goes only when the query is built.
  EXPECT_EQ(back.compareValue, c.compareValue);
  EXPECT_EQ(back.numberList, c.numberList);
  EXPECT_TRUE(back.archive && back.autoShow && back.advancedOpen);

  // The spent tab lists spent cheques whatever was stored.
  ChequeFilterChoices spent = defaultChequeFilter(kTabSpent);
  // Boxes that do not belong to this tab are ticked before saving, to show that loading brings
  // back the spent box alone.
  spent.open = spent.passed = true;
  saveChequeFilter(*prefDb, kTabSpent, spent);
  const ChequeFilterChoices spentBack = loadChequeFilter(*prefDb, kTabSpent);
  EXPECT_FALSE(spentBack.open || spentBack.passed);
  EXPECT_TRUE(spentBack.spentOrVoid);
}

// Runs the TEST_P bodies on each engine; the ChequeFilterBuild tests need no database and run
// once.
INSTANTIATE_ENGINES(ChequeFilterTest);

}  // namespace
