// Posting a sale-like document of 10 rows (stock, journal, ledger, cash)
// through the shared writers, beside the same statements run as raw prepared
// inserts and updates in one transaction, on SQLite and on PostgreSQL. The PG
// half runs when DAFTAR_TEST_PG names a server.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "bench_support.h"
#include "books/cash_box.h"
#include "books/fiscal_year.h"
#include "books/invoice_writers.h"
#include "books/keys.h"
#include "books/main_database.h"
#include "books/postings.h"
#include "books/stock.h"
#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "goods/goods_item.h"

namespace {

constexpr int kRows = 10;
const QString kPerson = QStringLiteral("مشتری");
const QString kStore = QStringLiteral("انبار");
const QString kWhen = QStringLiteral("1403/02/10-10:20:30");

// The one source of the goods' names: seed() stores them and both posters find the stock row by
// name and store, so a different text would leave the update without a row.
QString goodsName(int i) { return QStringLiteral("کالا %1").arg(i); }

// The books in their first year, the person and the goods.
void seed(Database& db) {
  FiscalYearGuard::createFirstYear(db, QStringLiteral("1403"));
  TestTransaction tx(db);
  PersonRow p;
  p.esm = kPerson;
  p.tarikh = kWhen;
  insertPerson(db, QStringLiteral("mashkhas"), p);
  for (int i = 0; i < kRows; ++i) {
    GoodsItem g;
    g.kala = goodsName(i);
    g.tedad = 1e9;
    g.anbarnum = kStore;
    insertGoodsItem(db, g);
  }
  tx.commit();
}

// One document through the writers, in the transaction every posting opens:
// it holds the year and checks the document's moment once.
void postWithWriters(Database& db, const PostingContext& ctx) {
  BooksTransaction tx(db);
  const PostingMoment at = tx.check(kWhen);
  // One key serves as both code and number of the document, and ties its rows, ledger entries and
  // header together.
  const qint64 fakcode = nextFakID(db).toLongLong();
  double total = 0;
  for (int i = 0; i < kRows; ++i) {
    InvoiceRow r;
    r.fakcode = fakcode;
    r.faknum = fakcode;
    r.kind = words::invoiceSale();
    r.kala = goodsName(i);
    r.tedad = 2;
    r.ghymat = 800;
    r.ghymat_2 = 1000 + i;
    r.vahed = QStringLiteral("عدد");
    r.anbarnum = kStore;
    // Counts on the goods having keys 1 to 10 in the order seed() inserted them; the stock is
    // found by name, not by this code.
    r.kalacode = i + 1;
    r.esm = kPerson;
    insertInvoiceRow(db, QStringLiteral("faktorl"), at, r, true);
    updateStock(db, r.kala, kStore, -r.tedad);
    // Twice the sum of 1,000 to 1,009, so 20,090 for the document.
    total += r.tedad * r.ghymat_2;
  }
  const double cash = 1000;
  // The sale itself: the whole total goes to the journal, the ledger and the person's balance,
  // whatever part is paid at once.
  insertCashRow(db, at, {words::opAdd(), QStringLiteral("فاكتور"), total, words::bookInvoice(), words::received(), ctx.user, {}});
  insertLedgerRow(db, words::ledgerPersons(), at, {fakcode, QStringLiteral("k"), kPerson, {}, total, -1, QStringLiteral("o"), {}});
  updateBalance(db, QStringLiteral("mashkhas"), kPerson, total, at);
  // The cash paid: the box rises by 1,000, while the ledger and the balance take the same amount
  // off again, so the person's balance rises by 19,090 in all.
  addCashBalance(db, cash);
  insertCashRow(db, at, {words::opAdd(), QStringLiteral("فاكتور"), cash, words::bookCash(), words::received(), ctx.user, {}});
  insertLedgerRow(db, words::ledgerPersons(), at, {fakcode, QStringLiteral("n"), kPerson, {}, -cash, -1, QStringLiteral("o"), {}});
  updateBalance(db, QStringLiteral("mashkhas"), kPerson, -cash, at);
  // The header comes last because it carries the total gathered over the rows.
  InvoiceHeader h;
  h.fakcode = fakcode;
  h.kind = words::invoiceSale();
  h.faknum = fakcode;
  h.esmcode = kPerson;
  h.total = total;
  h.naghd = cash;
  h.mondeh = total - cash;
  insertInvoiceHeader(db, QStringLiteral("faktor01"), at, h);
  tx.commit();
}

// The same statements as raw prepared queries on a connection of their own.
class RawPoster : RawStatements {
 public:
  // Prepares the document's statements up front, so post() measures running them without parsing
  // them. The tables must exist already: a failed prepare throws.
  explicit RawPoster(const ConnectionInfo& info) : db_(Database::open(info)), pg_(info.engine == Engine::PostgreSQL) {
    QSqlDatabase& c = db_->sql();
    auto prep = [&](QSqlQuery& q, const QString& sql) {
      q = QSqlQuery(c);
      if (!q.prepare(sql)) throw std::runtime_error("prepare failed");
    };
    // The table is used to hand out keys: an insert of defaults makes the next one. PostgreSQL
    // returns it as a row, SQLite leaves it to lastInsertId().
    prep(key_, pg_ ? QStringLiteral("INSERT INTO WNextFakID DEFAULT VALUES RETURNING AKey")
                   : QStringLiteral("INSERT INTO WNextFakID DEFAULT VALUES"));
    // Twenty-one columns and as many marks; post() binds them by position, so a change of order
    // here must be made there too.
    prep(row_, QStringLiteral("INSERT INTO faktorl (fakcode,faknum,kind,kala,tedad,ghymat,ghymat_2,tarikh,joz,vahed,anbarnum,"
                              "kalacode,esm,gooroh,rowDiscount,rowDesc,rowWage,rowWagePercent,VATPercentL,VATIncludedL,"
                              "VATVal) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    // Rounded to three decimals so that many additions leave no residue. post() binds a negative
    // amount, since a sale takes goods out.
    prep(stock_, QStringLiteral("UPDATE anbar SET tedad=") + db_->dialect().round(QStringLiteral("tedad+?"), 3) +
                     QStringLiteral(" WHERE kala=? AND anbarnum=?"));
    prep(cash_, QStringLiteral("INSERT INTO sandoogh (tarikh,amal,sharh,Bestankar_bdehkar,nov,karkard,code_karbar,"
                               "B_darsad_other) VALUES (?,?,?,?,?,?,?,?)"));
    prep(ledger_, QStringLiteral("INSERT INTO ashkhas (fchcode,kind,esmcode,tarikh,sharh,mondehf,PID,PK,st) "
                                 "VALUES (?,?,?,?,?,?,?,?,?)"));
    prep(balance_, QStringLiteral("UPDATE mashkhas SET mondeh=mondeh+?, tarikh=? WHERE esm=?"));
    prep(box_, QStringLiteral("UPDATE asandooghs SET sanmj=sanmj+? WHERE akey=1"));
    prep(header_, QStringLiteral("INSERT INTO faktor01 (fakcode,kind,faknum,esmcode,tarikh,ghymatkolyfkh,naghd,mondehfkh,"
                                 "tozihat,gn,invIden,taxStatus,billType) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"));
  }

  // Takes the same steps as postWithWriters() in the same order, 29 statements between begin and
  // commit: the key, 20 for the rows, 7 for the sale and its cash, and the header. A step added to
  // one side must be added to the other, or the ratio compares unlike work.
  void post() {
    QSqlQuery begin(db_->sql());
    run(begin, db_->dialect().beginTransaction());
    run(key_);
    qint64 fakcode = 0;
    if (pg_) {
      key_.next();
      fakcode = key_.value(0).toLongLong();
    } else {
      fakcode = key_.lastInsertId().toLongLong();
    }
    // The same statement runs again for the next document, so its result is let go here.
    key_.finish();
    double total = 0;
    for (int i = 0; i < kRows; ++i) {
      const double price = 1000 + i;
      bind(row_, {fakcode, fakcode, words::invoiceSale(), goodsName(i), 2.0, 800.0, price, kWhen, 1.0,
                  QStringLiteral("عدد"), kStore, i + 1, kPerson, QString(), 0.0, QString(), 0.0, 0.0, 0.0, 0, 0.0});
      bind(stock_, {-2.0, goodsName(i), kStore});
      total += 2 * price;
    }
    const double cash = 1000;
    bind(cash_, {kWhen, words::opAdd(), QStringLiteral("فاكتور"), total, words::bookInvoice(), words::received(),
                 QStringLiteral("bench"), QString()});
    // The last value is the day alone, the first ten characters of the stamp.
    bind(ledger_, {fakcode, QStringLiteral("k"), kPerson, kWhen, QString(), total, -1, QStringLiteral("o"), kWhen.left(10)});
    bind(balance_, {total, kWhen, kPerson});
    bind(box_, {cash});
    bind(cash_, {kWhen, words::opAdd(), QStringLiteral("فاكتور"), cash, words::bookCash(), words::received(),
                 QStringLiteral("bench"), QString()});
    bind(ledger_, {fakcode, QStringLiteral("n"), kPerson, kWhen, QString(), -cash, -1, QStringLiteral("o"), kWhen.left(10)});
    bind(balance_, {-cash, kWhen, kPerson});
    // invIden is bound as a typed null, so the column gets NULL and not 0.
    bind(header_, {fakcode, words::invoiceSale(), fakcode, kPerson, kWhen, total, cash, total - cash, QString(), 0.0,
                   QVariant(QMetaType::fromType<qlonglong>()), 1, 0});
    QSqlQuery commit(db_->sql());
    run(commit, QStringLiteral("COMMIT"));
  }

 private:
  std::unique_ptr<Database> db_;
  bool pg_;
  // Declared after db_, so destroyed before it: a query must not outlive its connection.
  QSqlQuery key_, row_, stock_, cash_, ledger_, balance_, box_, header_;
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);

  QTemporaryDir dir;
  const QList<BenchTarget> targets = benchTargets(dir, QStringLiteral("bench.db"));

  std::vector<std::unique_ptr<Database>> writers;
  std::vector<std::unique_ptr<RawPoster>> raws;
  for (const BenchTarget& t : targets) {
    writers.push_back(openMainDatabase(t.info));
    seed(*writers.back());
    // Made after seed(), because preparing needs the tables; it opens its own connection to the
    // same database.
    raws.push_back(std::make_unique<RawPoster>(t.info));
    Database* db = writers.back().get();
    RawPoster* raw = raws.back().get();
    registerDocuments(QStringLiteral("writers/") + t.label, [db](int) {
      postWithWriters(*db, PostingContext{*db, QStringLiteral("bench"), {}});
      return true;
    });
    registerDocuments(QStringLiteral("raw/") + t.label, [raw](int) {
      raw->post();
      return true;
    });
  }

  // The two names are the prefixes registered above, so both places change together.
  runRateComparison(targets, QStringLiteral("writers"), QStringLiteral("raw"));

  // Both sets of connections close before the databases are dropped, which PostgreSQL would refuse
  // while one is open.
  raws.clear();
  writers.clear();
  dropBenchDatabases(targets);
  return benchExitCode();
}
