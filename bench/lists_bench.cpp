// The expense list, the persons list and the cheque register on SQLite and,
// when DAFTAR_TEST_PG names a server, on PostgreSQL: each list's model filled
// as its window fills it (marker or placeholder rows, rows, totals), beside
// the raw select of the same rows read value by value.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QMap>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "banking/cheque_filter.h"
#include "banking/cheques.h"
#include "bench_support.h"
#include "books/main_database.h"
#include "books/stored_words.h"
#include "expenses/expense_filter.h"
#include "expenses/expense_list.h"
#include "foundation/db/database.h"
#include "persons/person_texts.h"
#include "persons/persons_list.h"

namespace {

const int kExpenses = benchSize(100000, 500);
const int kPersons = benchSize(50000, 300);
const int kCheques = benchSize(50000, 300);
const QString kToday = QStringLiteral("1403/06/15");

// Expenses and incomes in date order over three years, twenty types, most of
// them paid; codes as the entry window gives them (negative).
void seedExpenses(Database& db) {
  // The added 1 rounds the daily share up, which keeps the dates inside the three years and the
  // divisor above zero. 100,000 rows give 91 + 1 = 92 a day, and the last row falls on day 99,999
  // / 92 = 1086 of 1095.
  const int perDay = kExpenses / (3 * 365) + 1;
  insertRows(db, QStringLiteral("INSERT INTO hazineh (code,kind,fakcode,naghd,mablagh,tarikh,sharh,gn,pardar)"), 9,
             kExpenses, [perDay](int i, QVariantList& v) {
               const double amount = 10000.0 + (i * 37) % 90000;
               // Every third row is paid in full, the others by half. The rest goes to gn below,
               // so naghd + gn equals mablagh in each row: row 1 has 10037, split into 5018.5 and
               // 5018.5.
               const double cash = i % 3 == 0 ? amount : amount / 2;
               v << -(i + 1) << QStringLiteral("هزینه نوع %1").arg(i % 20) << 0 << cash << amount
                 << dateTimeOf(i / perDay, (i % perDay) * 600) << QStringLiteral("شرح هزینه شماره %1").arg(i)
                 << amount - cash << (i % 5 == 0 ? words::received() : words::paid());
             });
}

// Persons over fifty groups, a third of them creditors.
void seedPersons(Database& db) {
  insertRows(db, QStringLiteral("INSERT INTO mashkhas (code,esm,mondeh,phone,address,gooroh,tozihat,ezamen,"
                                "tozihatzamen,saghf,tarikh)"),
             11, kPersons, [](int i, QVariantList& v) {
               // The balance is never zero: its size lies between 1000 and 10972, and every third
               // row is negative, such as -1003 for row 3 against 1004 for row 4.
               v << 1000 + i << QStringLiteral("شخص شماره %1").arg(i) << ((i % 3 == 0 ? -1 : 1) * (1000.0 + i % 9973))
                 << QStringLiteral("0912%1").arg(i, 7, 10, QLatin1Char('0'))
                 << QStringLiteral("خیابان %1 کوچه %2").arg(i % 300).arg(i % 17) << QStringLiteral("گروه %1").arg(i % 50)
                 << (i % 4 == 0 ? QStringLiteral("مشتری قدیمی") : QString())
                 << (i % 7 == 0 ? QStringLiteral("ضامن %1").arg(i) : QString()) << QString() << 5000000.0
                 << dateTimeOf(i % 1095, i % 86400);
             });
}

// Received and paid cheques and transfers of every status, due over three
// years in no order.
void seedCheques(Database& db) {
  using namespace words;
  // chequeNotPassed stands twice among the eight, so a quarter of the rows have it. Eight statuses
  // and five banks share no factor, so every pairing turns up within 40 rows.
  const QStringList statuses = {chequeNotPassed(), chequePassed(), chequeDeposited(), chequeCashPassed(),
                                chequeSpent(),     chequeVoid(),   chequeTransfer(),  chequeNotPassed()};
  const QStringList banks = {QStringLiteral("ملت"), QStringLiteral("ملی"), QStringLiteral("صادرات"),
                             QStringLiteral("تجارت"), QStringLiteral("سپه")};
  insertRows(db, QStringLiteral("INSERT INTO checkk (fakcode,faknum,esmcode,kind,shoomarehch,bank,tarikh,sharh,shhesab,"
                                "mablaghch,tarikhvoorod,bankhesab,status,ashkhas_table,f_ashkhas_table,kfakcode)"),
             16, kCheques, [&](int i, QVariantList& v) {
               const QString status = statuses.at(i % statuses.size());
               // 7919 and 1095 have no common factor, so each run of 1095 rows hits every day
               // once, in scattered order: row 1 gives day 254, row 2 day 508. The product has to
               // fit an int, which holds up to row 271,181.
               const int due = (i * 7919) % 1095;
               // The due date keeps just the ten characters of the day. The entry date keeps its
               // time and lies 30 days earlier, held at day 0: due day 254 is entered on day 224,
               // due day 12 on day 0. bankhesab is filled for spent cheques only.
               v << i << i << QStringLiteral("مشتری %1").arg(i % 997) << (i % 3 == 0 ? paid() : received())
                 << QString::number(100000 + i) << banks.at(i % banks.size()) << dateTimeOf(due, 0).left(10)
                 << QStringLiteral("بابت فاکتور %1").arg(i) << QString::number(4000000 + i % 1000)
                 << 100000.0 + (i * 13) % 900000 << dateTimeOf(due > 30 ? due - 30 : 0, i % 86400)
                 << (status == chequeSpent() ? QStringLiteral("تامین کننده %1").arg(i % 50) : QString()) << status
                 << QStringLiteral("ashkhas") << QStringLiteral("اشخاص") << 0;
             });
}

ExpenseFilterChoices everyExpense() { return ExpenseFilterChoices{}; }

PersonsFilterChoices everyPerson() {
  PersonsFilterChoices c;
  c.group = persontext::allPersons();
  return c;
}

QMap<QString, double> g_ms;  // median wall time per iteration, in milliseconds

// The positions matter: registerLists picks its measure by the index 0, 1 or 2.
const QStringList kMeasures = {QStringLiteral("expenses"), QStringLiteral("persons"), QStringLiteral("cheques")};

QString nameOf(const QString& kind, int measure, const QString& label) {
  return kind + QLatin1Char('_') + kMeasures[measure] + QLatin1Char('/') + label;
}

// Nothing is timed here; the callbacks run when main starts the benchmarks. They keep the db
// pointer and copies of the choices, so the database must stay open until that run ends.
void registerLists(Database* db, const QString& label) {
  {
    const ExpenseFilterChoices c = everyExpense();
    const ExpenseQuery q = buildExpenseQuery(c, ExpenseFilterTarget::List);
    registerRawSelect(db, nameOf(QStringLiteral("raw"), 0, label), q.sql, q.values, 9);
    registerFill<ExpenseListModel>(nameOf(QStringLiteral("fill"), 0, label), [db, c](ExpenseListModel& model) {
      fillExpenseList(*db, model, c, ExpenseFilterTarget::List);
      // The total belongs to the timed work; DoNotOptimize keeps the compiler from dropping a
      // result that nobody reads.
      benchmark::DoNotOptimize(expenseTotal(model));
      return model.rowCount();
    });
  }
  {
    const PersonsQuery q = buildPersonsQuery(PersonBook::persons(), everyPerson());
    registerRawSelect(db, nameOf(QStringLiteral("raw"), 1, label), q.sql, q.values, 11);
    // This fill takes the finished query, so building it is not timed, unlike in the expense and
    // cheque fills, which start from the choices.
    registerFill<PersonsListModel>(nameOf(QStringLiteral("fill"), 1, label), [db, q](PersonsListModel& model) {
      model.fill(*db, q);
      benchmark::DoNotOptimize(model.totals().debtors);
      return model.rowCount();
    });
  }
  {
    const ChequeFilterChoices c = defaultChequeFilter(kTabAll);
    const SqlFilter q = buildChequeRegisterQuery(kTabAll, c);
    registerRawSelect(db, nameOf(QStringLiteral("raw"), 2, label), q.sql(), q.values(), 17);
    registerFill<ChequeListModel>(nameOf(QStringLiteral("fill"), 2, label), [db, c](ChequeListModel& model) {
      // The captured c is const inside this lambda, so each run gets its own copy, and whatever
      // the fill changes in it does not reach the next run.
      ChequeFilterChoices choices = c;
      fillChequeRegister(*db, nullptr, kTabAll, choices, false, kToday, model);
      return model.rowCount();
    });
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);

  QTemporaryDir dir;
  const QList<BenchTarget> targets = benchTargets(dir, QStringLiteral("lists.db"));

  std::vector<std::unique_ptr<Database>> dbs;
  for (const BenchTarget& t : targets) {
    Database* db = openSeeded(t, dbs, [](Database& db) {
      seedExpenses(db);
      seedPersons(db);
      seedCheques(db);
      // Fresh statistics let the planner work with the seeded row counts. A bare ANALYZE on
      // PostgreSQL would go through the whole database, so the three tables are named there.
      db.execRaw(db.isSQLite() ? QStringLiteral("ANALYZE") : QStringLiteral("ANALYZE hazineh, mashkhas, checkk"));
      return QStringLiteral("%1 expenses, %2 persons, %3 cheques").arg(kExpenses).arg(kPersons).arg(kCheques);
    });
    registerLists(db, t.label);
  }

  MedianReporter reporter(g_ms);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::printf("\n%d expenses and incomes, %d persons, %d cheques and transfers (the register's \"all\" tab)\n",
              kExpenses, kPersons, kCheques);
  printFillTable(targets, kMeasures, g_ms, 1.25);

  // The connections have to close first, since PostgreSQL refuses to drop a database that has open
  // sessions.
  dbs.clear();
  dropBenchDatabases(targets);
  return benchExitCode();
}
