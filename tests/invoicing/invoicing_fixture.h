#pragma once
// Books for the invoice tests: a fresh database with its first fiscal year
// and the administrator logged in, goods and persons added in one line each,
// and the row entry driven as the window drives it (pick, boxes, add).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <tuple>

#include "banking/cheque_writers.h"
#include "books/fiscal_year.h"
#include "books/session.h"
#include "invoicing/invoice_article.h"
#include "invoicing/invoice_filter.h"
#include "invoicing/invoice_options.h"
#include "invoicing/invoice_rows.h"
#include "invoicing/row_entry.h"
#include "books/session_texts.h"
#include "books/rights.h"
#include "support/test_db.h"
#include "support/test_transactions.h"

struct ArticleSpec {
  ArticleSpec(const QString& n) : name(n) {}  // NOLINT: a name alone makes a spec
  QString name;
  double stock = 100;
  double buyPrice = 1;
  double salePrice = 0;
  QString group = QStringLiteral("لوازم");
  QString secondUnit;
  double ratio = 0;
  double vatPercent = 0;
  bool vatIncluded = false;
  double ceiling = 0;
  QString warehouse = QStringLiteral("1");
};

class InvoiceBooks {
 public:
  explicit InvoiceBooks(Engine engine) : fresh_(std::make_unique<FreshDatabase>(engine)) {
    FiscalYearGuard::createYear(db(), QStringLiteral("1402"), QStringLiteral("0000/00/00-00:00:00"), QStringLiteral("1"));
    FiscalYearGuard::setClock([] { return QStringLiteral("1402/05/10"); }, [] { return QStringLiteral("10:20:30"); });
    Session::instance().logIn(sessiontext::administrator(), fullRights());
  }
  ~InvoiceBooks() {
    Session::instance().reset();
    FiscalYearGuard::resetClock();
  }
  Database& db() { return fresh_->db(); }
  FreshDatabase& fresh() { return *fresh_; }

  qint64 addArticle(const ArticleSpec& a) {
    return db().insertReturningKey(planted, 
        QStringLiteral("INSERT INTO anbar (kala,anbarnum,tedad,ghymat,ghymatf,gooroh,saghf,joz,vahed1,vahed2,kharab,"
                       "p2,p3,p4,barcode,VATType,VATPercent,VATIncluded) "
                       "VALUES (?,?,?,?,?,?,?,?,?,?,0,0,0,0,'',?,?,?)"),
        {a.name, a.warehouse, a.stock, a.buyPrice, a.salePrice, a.group, a.ceiling, a.ratio, QStringLiteral("عدد"),
         a.secondUnit, a.vatPercent == 0 ? 0 : (a.vatIncluded ? 1 : 2), a.vatPercent, a.vatIncluded ? 1 : 0},
        QStringLiteral("cod"));
  }
  void addPerson(qint64 code, const QString& name, double balance = 0, double ceiling = 0) {
    db().exec(planted, QStringLiteral("INSERT INTO mashkhas (code,esm,mondeh,saghf,gooroh) VALUES (?,?,?,?,'g')"),
              {code, name, balance, ceiling});
  }
  // A bank account of the books, through the banks' writer.
  void addBank(const QString& name = QStringLiteral("ملت"), const QString& account = QStringLiteral("1-2")) {
    TestTransaction tx(db());
    insertBank(db(), QStringLiteral("bank"), name, account, 0, QString());
    tx.commit();
  }
  void setNationalCode(qint64 code, const QString& nationalCode) {
    db().exec(planted, QStringLiteral("INSERT INTO PersonExtraInfo (personId,nationalCode) VALUES (?,?)"),
              {code, nationalCode});
  }

  // Picks the article as the window does, chooses the unit, types quantity
  // and price, and adds the row.
  RowEntryResult add(InvoiceRows& rows, InvoiceKind kind, const InvoiceOptions& options, qint64 code,
                     const QString& quantity, const QString& price, int unit = 0, int taxStatus = 1) {
    const auto row = articleByCode(db(), code);
    EXPECT_TRUE(row.has_value());
    ArticleEntry entry;
    ArticleBoxes boxes;
    pickArticle(*row, kind, 0, false, options.firstUnitPricing, entry, boxes);
    changeUnit(entry, boxes, unit, options.firstUnitPricing);
    boxes.quantity = quantity;
    boxes.price = price;
    return addArticleRow(db(), kind, options, taxStatus, entry, boxes, rows);
  }

  int count(const QString& sql, const QVariantList& values = {}) { return db().scalar(sql, values).toInt(); }
  double number(const QString& sql, const QVariantList& values = {}) { return db().scalar(sql, values).toDouble(); }

 private:
  std::unique_ptr<FreshDatabase> fresh_;
};

// Data-layer tests of the invoice logic, on every engine.
class InvoicingTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override { books_ = std::make_unique<InvoiceBooks>(GetParam()); }
  void TearDown() override { books_.reset(); }
  InvoiceBooks& books() { return *books_; }
  Database& db() { return books_->db(); }

 private:
  std::unique_ptr<InvoiceBooks> books_;
};

// A table of scenarios run on every engine: one named case, one script.
struct BooksCase {
  const char* name;
  std::function<void(InvoiceBooks&)> run;
};
inline void PrintTo(const BooksCase& c, std::ostream* os) { *os << c.name; }

class BooksTable : public ::testing::TestWithParam<std::tuple<Engine, BooksCase>> {
 protected:
  void runCase() {
    InvoiceBooks books(std::get<0>(GetParam()));
    std::get<1>(GetParam()).run(books);
  }
};

inline std::string booksCaseName(const ::testing::TestParamInfo<std::tuple<Engine, BooksCase>>& info) {
  return engineName(std::get<0>(info.param)).toStdString() + "_" + std::get<1>(info.param).name;
}

#define INSTANTIATE_BOOKS_TABLE(Suite, cases)                                                              \
  INSTANTIATE_TEST_SUITE_P(Cases, Suite, ::testing::Combine(::testing::ValuesIn(testEngines()), cases), \
                           booksCaseName)

// The choices both invoice filters keep alike that a test of their stored
// records gives its own values; setStoredBasics switches the others on.
struct StoredBasics {
  int sortField = 0;
  QString pattern;
  int operatorIndex = 0;
  int valueField = 0;
  QString valueText;
  QString fromNumber;
  QString toNumber;
  int textField = 0;
};
// Every shared choice away from its default: descending, auto-show, the
// archive, the advanced part open with "not like", the dates 1402/05/01 to
// 1402/05/09 and the number range on, with `v`'s values.
inline void setStoredBasics(InvoiceFilterBasics& c, const StoredBasics& v) {
  c.sortField = v.sortField;
  c.sortDirection = 1;
  c.autoShow = true;
  c.archive = true;
  c.advancedOpen = true;
  c.likeIndex = 1;
  c.pattern = v.pattern;
  c.operatorIndex = v.operatorIndex;
  c.valueField = v.valueField;
  c.valueText = v.valueText;
  c.dateRangeOn = true;
  c.fromDate = QStringLiteral("1402/05/01");
  c.toDate = QStringLiteral("1402/05/09");
  c.numberRangeOn = true;
  c.fromNumber = v.fromNumber;
  c.toNumber = v.toNumber;
  c.textField = v.textField;
}
