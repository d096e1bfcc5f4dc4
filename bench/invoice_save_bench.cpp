// Saving a sale of 20 rows settled in cash, by a cheque, by a voucher and on
// account through the invoice save (its checks, its number, its transaction),
// beside the same statements run as raw prepared queries in one transaction,
// on SQLite and on PostgreSQL. The PG half runs when DAFTAR_TEST_PG names a
// server.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench_support.h"
#include "books/fiscal_year.h"
#include "books/main_database.h"
#include "books/postings.h"
#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "foundation/text/values.h"
#include "goods/goods_item.h"
#include "invoicing/invoice_save.h"
#include "invoicing/settlement.h"

namespace {

// Times how fast one fixed sale can be saved through saveInvoice and through a hand-written series
// of statements. Each target is opened and seeded with a person and 20 goods, and the invoice
// lines built while seeding are given to both sides. The invoice side builds a new Settlement for
// each save, while RawSaver keeps its statements prepared on a second connection and runs them in
// one transaction. The amounts are constants shared by both, so the cash, cheque, voucher and
// account parts must go on adding up to the sale's total. The comparison runs after all targets
// are registered, and both connections are closed before the databases are dropped.
constexpr int kRows = 20;
const QString kPerson = QStringLiteral("مشتری");
const QString kStore = QStringLiteral("انبار");
const QString kGroup = QStringLiteral("لوازم");
const QString kDate = QStringLiteral("1403/02/10");
const QString kWhen = QStringLiteral("1403/02/10-10:20:30");
const QString kCurrency = QStringLiteral("ریال");
// Each row: 2 units at 1,000 + i; the sale's total and how it is settled.
constexpr double kTotal = 2 * (kRows * 1000.0 + kRows * (kRows - 1) / 2.0);
constexpr double kCash = 10000;
constexpr double kCheque = 15000;
constexpr double kVoucherFace = 5000;
// The voucher's face value of 5,000 less 10 percent. It must agree with the percentage given in
// settle and in RawSaver::save.
constexpr double kVoucherFinal = 4500;
// What the other payments leave over. The total is 2 * (20000 + 190) = 40,380, and less 10,000,
// 15,000 and 4,500 that leaves 10,880 for the person's account.
constexpr double kOnAccount = kTotal - kCash - kCheque - kVoucherFinal;

QString goodsName(int i) { return QStringLiteral("کالا %1").arg(i); }

// Prepares the books and returns the lines of the sale, one for each goods item. The fiscal year
// is created first, outside the transaction that adds the person and the goods.
std::vector<InvoiceLine> seed(Database& db) {
  FiscalYearGuard::createFirstYear(db, QStringLiteral("1403"));
  TestTransaction tx(db);
  PersonRow p;
  p.esm = kPerson;
  p.gooroh = kGroup;
  p.tarikh = kWhen;
  insertPerson(db, QStringLiteral("mashkhas"), p);
  std::vector<InvoiceLine> rows;
  for (int i = 0; i < kRows; ++i) {
    GoodsItem g;
    g.kala = goodsName(i);
    // Each save takes 2 units away, so a stock this large is not used up however many saves the
    // benchmark makes.
    g.tedad = 1e9;
    g.anbarnum = kStore;
    g.gooroh = kGroup;
    InvoiceLine l;
    // The key of the new goods row goes into the line, so the sale refers to a goods item that
    // exists.
    l.code = insertGoodsItem(db, g).toLongLong();
    l.name = g.kala;
    l.warehouse = kStore;
    l.group = kGroup;
    l.number = i + 1;
    l.quantity = 2;
    l.price = 1000 + i;
    l.costPrice = 800;
    l.ratio = 1;
    l.unit = QStringLiteral("عدد");
    // Runs from 2,000 for the first line to 2,038 for the last; the 20 amounts add up to kTotal. A
    // change to quantity or price here has to be made in kTotal as well.
    l.amount = l.quantity * l.price;
    rows.push_back(l);
  }
  tx.commit();
  return rows;
}

// Builds the part of the sale that stays the same for all saves. The payments are not in it;
// settle adds them to a Settlement of its own each time.
InvoiceToSave sale(const std::vector<InvoiceLine>& rows, const QString& personCode) {
  InvoiceToSave invoice;
  SettlementRequest& r = invoice.request;
  r.kind = InvoiceKind::Sale;
  r.date = kDate;
  r.person = kPerson;
  r.personCode = personCode;
  r.personDefined = true;
  r.rows = rows;
  r.total = kTotal;
  invoice.currencyWord = kCurrency;
  return invoice;
}

// The settlement as the window leaves it: cash, a cheque, a voucher at -10 %
// and the rest on the person's account.
void settle(Settlement& s, int i) {
  s.setAmountLine(QLatin1Char('n'), formatAmount(kCash));
  formcheckh c;
  c.tarikhcheck = QStringLiteral("1403/03/01");
  c.bank = QStringLiteral("ملی");
  // The cheque number grows with i, so saves with different i do not share one. RawSaver::save
  // forms it in the same way.
  c.shoomarehch = QString::number(100000 + i);
  c.mablagh = formatAmount(kCheque);
  s.addCheque(c, chequeLineText(c));
  s.addVoucher(formatAmount(kVoucherFace), QStringLiteral("10"), formatAmount(kVoucherFinal), kCurrency);
  // Puts the remainder on the account, which brings the settlement up to exactly the sale's total.
  s.addToSideLine(kOnAccount);
}

// The statements the save runs for that invoice, as raw prepared queries on
// a connection of their own.
class RawSaver : RawStatements {
 public:
  RawSaver(const ConnectionInfo& info, const std::vector<InvoiceLine>& rows)
      : db_(Database::open(info)), pg_(info.engine == Engine::PostgreSQL), rows_(rows) {
    // Ties the query to this object's own connection before preparing it. A failed prepare throws,
    // so a renamed column stops the program at the start instead of distorting the times.
    auto prep = [&](QSqlQuery& q, const QString& sql) {
      q = QSqlQuery(db_->sql());
      if (!q.prepare(sql)) throw std::runtime_error("prepare failed");
    };
    prep(person_, QStringLiteral("SELECT gooroh, code FROM mashkhas WHERE esm=?"));
    prep(counter_, QStringLiteral("UPDATE WFakNums SET foorosh=COALESCE(foorosh,0)+1 WHERE akey=1"));
    prep(number_, QStringLiteral("SELECT foorosh FROM WFakNums WHERE akey=1"));
    // The engines hand back the new key differently: PostgreSQL as a returned row, SQLite through
    // lastInsertId. save reads it by the same pg_ test.
    prep(key_, pg_ ? QStringLiteral("INSERT INTO WNextFakID DEFAULT VALUES RETURNING AKey")
                   : QStringLiteral("INSERT INTO WNextFakID DEFAULT VALUES"));
    prep(row_, QStringLiteral("INSERT INTO faktorl (fakcode,faknum,kind,kala,tedad,ghymat,ghymat_2,tarikh,joz,vahed,anbarnum,"
                              "kalacode,esm,gooroh,rowDiscount,rowDesc,rowWage,rowWagePercent,VATPercentL,VATIncludedL,"
                              "VATVal) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    // Stock is changed relative to its present value and rounded to 3 decimals, so fractions do
    // not drift over many saves. The row is found by goods name and warehouse, not by code.
    prep(stock_, QStringLiteral("UPDATE anbar SET tedad=") + db_->dialect().round(QStringLiteral("tedad+?"), 3) +
                     QStringLiteral(",ghymatf=? WHERE kala=? AND anbarnum=?"));
    prep(journal_, QStringLiteral("INSERT INTO sandoogh (tarikh,amal,sharh,Bestankar_bdehkar,nov,karkard,code_karbar,"
                                  "B_darsad_other) VALUES (?,?,?,?,?,?,?,?)"));
    prep(box_, QStringLiteral("UPDATE asandooghs SET sanmj=sanmj+? WHERE akey=1"));
    prep(balance_, QStringLiteral("UPDATE mashkhas SET mondeh=mondeh+?, tarikh=? WHERE esm=?"));
    prep(ledger_, QStringLiteral("INSERT INTO ashkhas (fchcode,kind,esmcode,tarikh,sharh,mondehf,PID,PK,st) "
                                 "VALUES (?,?,?,?,?,?,?,?,?)"));
    prep(header_, QStringLiteral("INSERT INTO faktor01 (fakcode,kind,faknum,esmcode,tarikh,ghymatkolyfkh,naghd,mondehfkh,"
                                 "tozihat,gn,invIden,taxStatus,billType) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    prep(taxPending_, QStringLiteral("SELECT count(*) FROM TaxTable WHERE invoiceIden=? AND uploadStatus IN (0,2)"));
    prep(tax_, QStringLiteral("INSERT INTO TaxTable (invoiceIden,invDateTime,uploadStatus,uuqid) VALUES (?,?,0,?)"));
    prep(cheque_, QStringLiteral("INSERT INTO checkk (fakcode,faknum,esmcode,kind,shoomarehch,bank,tarikh,sharh,shhesab,"
                                 "mablaghch,tarikhvoorod,bankhesab,status,ashkhas_table,f_ashkhas_table,kfakcode) "
                                 "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    prep(voucher_, QStringLiteral("INSERT INTO bon (fakcode,hcode,esm,pardar,mablagh,darsad,mablaghNet,tarikhvoorod) "
                                  "VALUES (?,?,?,?,?,?,?,?)"));
  }

  // Writes one whole sale. The number and the key are fetched first, because nearly all later rows
  // carry one or the other.
  void save(int i) {
    QSqlQuery begin(db_->sql());
    run(begin, db_->dialect().beginTransaction());
    // The person's row is fetched for the cost of the lookup; its values are not used. finish()
    // ends the read and leaves the statement prepared for the next save.
    bind(person_, {kPerson}, true);
    person_.finish();
    // The counter is raised before it is read. On PostgreSQL the update locks the row until the
    // commit, so another transaction cannot take the same number in between.
    bind(counter_, {});
    bind(number_, {}, true);
    const qint64 number = number_.value(0).toLongLong();
    number_.finish();
    run(key_);
    qint64 fakcode = 0;
    if (pg_) {
      key_.next();
      fakcode = key_.value(0).toLongLong();
    } else {
      fakcode = key_.lastInsertId().toLongLong();
    }
    key_.finish();
    const QString sale = words::invoiceSale();
    const QString received = words::received();
    // Two statements for each line, 40 for the sale: the invoice row and the stock change. The
    // quantity is negated because a sale takes goods out.
    for (const InvoiceLine& l : rows_) {
      bind(row_, {fakcode, number, sale, l.name, l.quantity, l.costPrice, l.price, kWhen, l.ratio, l.unit, l.warehouse,
                  l.code, kPerson, l.group, 0.0, QString(), 0.0, 0.0, 0.0, 0, 0.0});
      bind(stock_, {-l.quantity, l.price, l.name, l.warehouse});
    }
    const QString label = QStringLiteral("فاكتور فروش") + QString::number(number);
    // Fills the columns common to all day-book rows; callers vary only the amount, the book and
    // the direction word.
    auto journal = [&](double amount, const QString& book, const QString& karkard) {
      bind(journal_, {kWhen, words::opAdd(), label, amount, book, karkard, QStringLiteral("bench"), QString()});
    };
    // The invoice enters with -40,380, and the four payment rows that follow, 10,000, 10,880,
    // 15,000 and 4,500, bring the sum of the five back to zero.
    journal(-kTotal, words::bookInvoice(), words::paid());
    bind(box_, {kCash});
    journal(kCash, words::bookCash(), received);
    // The stored balance and the ledger row after it take the same amount, 10,880, so the person's
    // balance moves in step with the ledger.
    bind(balance_, {kOnAccount, kWhen, kPerson});
    bind(ledger_, {fakcode, QStringLiteral("k"), kPerson, kWhen, label, kOnAccount, -1, QStringLiteral("o"), kDate});
    journal(kOnAccount, words::bookPersons(), words::noDirection());
    // The header repeats the key as invIden, and the tax statements below use that same value as
    // invoiceIden.
    bind(header_, {fakcode, sale, number, kPerson, kWhen, kTotal, kCash, kOnAccount, QString(), 0.0, fakcode, 1, 0});
    // The count is read but does not steer anything; the query is here for its cost. The tax row
    // is inserted in either case.
    bind(taxPending_, {fakcode}, true);
    taxPending_.finish();
    // A new UUID for each save, so creating it is part of the measured time.
    bind(tax_, {fakcode, kWhen, QUuid::createUuid().toString(QUuid::WithoutBraces)});
    bind(cheque_, {fakcode, 0, kPerson, received, QString::number(100000 + i), QStringLiteral("ملی"),
                   QStringLiteral("1403/03/01"), QString(), QString(), kCheque, kWhen, QString(),
                   words::chequeNotPassed(), words::ledgerPersons(), words::bookPersons(), 0});
    journal(kCheque, words::bookCheque(), received);
    bind(voucher_, {fakcode, 0, kPerson, received, kVoucherFace, -10.0, kVoucherFinal, kWhen});
    bind(box_, {kVoucherFace});
    journal(kVoucherFinal, words::bookVoucher(), received);
    QSqlQuery commit(db_->sql());
    // The whole sale becomes permanent here at once, so each save pays for one commit.
    run(commit, QStringLiteral("COMMIT"));
  }

 private:
  // Declared before the queries on purpose: members are destroyed in reverse order, so the queries
  // are gone before their connection closes.
  std::unique_ptr<Database> db_;
  bool pg_;
  // A copy, because the vector in main ends with its turn of the loop while save is called later.
  std::vector<InvoiceLine> rows_;
  QSqlQuery person_, counter_, number_, key_, row_, stock_, journal_, box_, balance_, ledger_, header_, taxPending_,
      tax_, cheque_, voucher_;
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  // Fixes date and time to the moment held in kWhen, inside the fiscal year 1403 that seed
  // creates. It has to come before seeding and saving.
  FiscalYearGuard::setClock([] { return kDate; }, [] { return QStringLiteral("10:20:30"); });

  QTemporaryDir dir;
  const QList<BenchTarget> targets = benchTargets(dir, QStringLiteral("bench.db"));

  std::vector<std::unique_ptr<Database>> savers;
  std::vector<std::unique_ptr<RawSaver>> raws;
  for (const BenchTarget& t : targets) {
    // The order in this loop matters: the opened database is seeded and committed first, then the
    // person's code can be read, and only then does RawSaver connect and prepare against the same
    // tables.
    savers.push_back(openMainDatabase(t.info));
    Database* db = savers.back().get();
    const std::vector<InvoiceLine> rows = seed(*db);
    const QString personCode = db->scalar(QStringLiteral("SELECT code FROM mashkhas WHERE esm=?"), {kPerson}).toString();
    raws.push_back(std::make_unique<RawSaver>(t.info, rows));
    RawSaver* raw = raws.back().get();
    const InvoiceToSave invoice = sale(rows, personCode);
    // The invoice is captured by value since it is local to this turn of the loop. Each call
    // starts with an empty Settlement, so payments do not pile up from one save to the next.
    registerDocuments(QStringLiteral("save/") + t.label, [db, invoice](int i) {
      Settlement s(SettlementDirection::Received);
      settle(s, i);
      return saveInvoice(PostingContext{*db, QStringLiteral("bench"), {}}, invoice, s, QStringLiteral("bench"))
          .has_value();
    });
    registerDocuments(QStringLiteral("raw/") + t.label, [raw](int i) {
      raw->save(i);
      return true;
    });
  }

  runRateComparison(targets, QStringLiteral("save"), QStringLiteral("raw"));

  // Both sets of connections must be closed before the drop, as PostgreSQL does not drop a
  // database in use.
  raws.clear();
  savers.clear();
  dropBenchDatabases(targets);
  return benchExitCode();
}
