#pragma once
// The fiscal windows on a test main window over a fresh SQLite database, with
// a data folder and a second folder of their own; the clock, the session and
// the window go back at the end.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

#include "books/fiscal_year.h"
#include "books/session.h"
#include "foundation/settings/data_folder.h"
#include "support/test_db.h"
#include "support/ui/test_host.h"

class FiscalWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(setDataFolder(data.path()));
    fresh = std::make_unique<FreshDatabase>(Engine::SQLite);
  }
  void TearDown() override {
    closeHost(host);
    Session::instance().reset();
    FiscalYearGuard::resetClock();
    fresh.reset();
  }
  Database& db() { return fresh->db(); }

  QTemporaryDir data;
  QTemporaryDir folder;
  std::unique_ptr<FreshDatabase> fresh;
  std::unique_ptr<TestHost> host;
};
