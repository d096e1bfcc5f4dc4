#pragma once
// Books where the administrator types statements into the query window's
// "Execute": logged in, with a data folder of the test's own.

#include <QString>

#include "books/reader_role.h"
#include "books/rights.h"
#include "books/session.h"
#include "books/session_texts.h"
#include "shell/query_texts.h"
#include "shell/query_tool.h"
#include "support/scripted_messages.h"
#include "support/temp_data_folder.h"
#include "support/test_db.h"

class TypedStatementFixture : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Session::instance().logIn(sessiontext::administrator(), Rights{});
  }
  void TearDown() override {
    Session::instance().reset();
    EngineTest::TearDown();
  }
  bool pg() { return GetParam() == Engine::PostgreSQL; }
  // Runs the text through Execute as the administrator with the access code,
  // the question and the code answered through `m`; gives whether it ran.
  bool execute(const QString& text, ScriptedMessages& m) {
    m.expect(querytext::executeQuestion(), MR_YES);
    m.expectInput(querytext::codePrompt(), QStringLiteral("3796"));
    return executeMaintenanceStatement(db(), text, querytext::caption());
  }
  // What stands before the name of a table Execute made: on a server the
  // schema of the role typed statements run under, with its dot; nothing on
  // SQLite.
  QString ownSchema() { return pg() ? statementRoleName(db().info().database) + QLatin1Char('.') : QString(); }

  TempDataFolder folder_;
};
