#pragma once
// Fixtures of the schema tests: a fresh main database per test, for tables of
// named cases run on every engine.

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>

#include "foundation/db/database.h"
#include "support/test_db.h"

inline bool skipEngine(Engine engine) { return engine == Engine::PostgreSQL && testPostgresUrl().isEmpty(); }

// A test over (engine, case); the case type has a `name` member.
template <typename Case>
class EngineCaseTest : public ::testing::TestWithParam<std::tuple<Engine, Case>> {
 protected:
  void SetUp() override {
    if (skipEngine(engine())) GTEST_SKIP() << "no PostgreSQL server: run the tests through ./test.sh";
    fresh_ = std::make_unique<FreshDatabase>(engine());
  }
  void TearDown() override { fresh_.reset(); }
  Engine engine() const { return std::get<0>(this->GetParam()); }
  const Case& param() const { return std::get<1>(this->GetParam()); }
  Database& db() { return fresh_->db(); }

 private:
  std::unique_ptr<FreshDatabase> fresh_;
};

template <typename Case>
std::string engineCaseName(const ::testing::TestParamInfo<std::tuple<Engine, Case>>& info) {
  return engineName(std::get<0>(info.param)).toStdString() + "_" + std::get<1>(info.param).name;
}

#define INSTANTIATE_ENGINE_CASES(Suite, CaseType, cases)                                                      \
  INSTANTIATE_TEST_SUITE_P(Engines, Suite,                                                                    \
                           ::testing::Combine(::testing::ValuesIn(testEngines()),         \
                                              ::testing::ValuesIn(cases)),                                   \
                           engineCaseName<CaseType>)

// Column names of a table or view, lower case, in order.
inline QStringList resultColumns(Database& db, const QString& tableOrView) {
  QSqlQuery q = db.query(QStringLiteral("SELECT * FROM %1 WHERE 1=0").arg(tableOrView));
  QStringList names;
  const QSqlRecord r = q.record();
  for (int i = 0; i < r.count(); ++i) names << r.fieldName(i).toLower();
  return names;
}
