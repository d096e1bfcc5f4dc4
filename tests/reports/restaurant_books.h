#pragma once
// The restaurant program's database the restaurant reports read: a second
// database of the test's engine holding `VTransKala`, `rfakitM` and
// `RHazinehDaramad`, provided through the registry key while the fixture
// lives; and the kitchen rows of the main database.

#include "foundation/window_registry.h"
#include "reports/restaurant_reports.h"
#include "support/test_db.h"
#include "support/test_transactions.h"

class RestaurantBooksTest : public BooksTest {
 protected:
  void SetUp() override {
    BooksTest::SetUp();
    restaurant_ = std::make_unique<FreshDatabase>(GetParam());
    Database& r = restaurant_->db();
    // The main schema's photo-studio view of the same name is not the restaurant's relation.
    r.execRaw(QStringLiteral("DROP VIEW VTranskala"));
    r.execRaw(QStringLiteral("CREATE TABLE VTransKala (kid INTEGER, esm VARCHAR(60), tedad DOUBLE PRECISION, "
                             "ghymatkol DOUBLE PRECISION, tarikh VARCHAR(10))"));
    r.execRaw(QStringLiteral("CREATE TABLE rfakitM (tedad DOUBLE PRECISION, ghymat DOUBLE PRECISION)"));
    r.execRaw(QStringLiteral("CREATE TABLE RHazinehDaramad (MABLAGH DOUBLE PRECISION, tarikh VARCHAR(10))"));
    WindowRegistry::provide(kRestaurantDatabase, [this]() -> Database* { return reachable_ ? &restaurant_->db() : nullptr; });
  }
  void TearDown() override {
    WindowRegistry::provide(kRestaurantDatabase, nullptr);
    restaurant_.reset();
    BooksTest::TearDown();
  }
  Database& restaurant() { return restaurant_->db(); }
  void sale(qint64 kid, const QString& esm, double tedad, double amount, const QString& tarikh) {
    restaurant().exec(planted, QStringLiteral("INSERT INTO VTransKala (kid, esm, tedad, ghymatkol, tarikh) VALUES (?, ?, ?, ?, ?)"),
                      {kid, esm, tedad, amount, tarikh});
  }
  qint64 article(const QString& kala, double joz) {
    return db().insertReturningKey(planted, 
        QStringLiteral("INSERT INTO anbar (kala, tedad, ghymat, gooroh, anbarnum, vahed1, vahed2, joz) "
                       "VALUES (?, 0, 10, 'g', '0', 'u', 'box', ?)"),
        {kala, joz}, QStringLiteral("cod"));
  }
  void kitchenRow(const QString& table, qint64 kid, const QString& tarikh, double tedad, double ghymat) {
    db().exec(planted, QStringLiteral("INSERT INTO ") + table +
                  QStringLiteral(" (kid, tarikh, saat, tedad, ghymat, sharh) VALUES (?, ?, '10:00:00', ?, ?, '')"),
              {kid, tarikh, tedad, ghymat});
  }
  int count(const QString& sql, const QVariantList& values = {}) { return db().scalar(sql, values).toInt(); }
  // Whether the key gives the database (false: it cannot be reached).
  bool reachable_ = true;

 private:
  std::unique_ptr<FreshDatabase> restaurant_;
};
