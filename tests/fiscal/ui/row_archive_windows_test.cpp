// The archive commands from their windows offscreen on a real database: the
// statement's archive button over the rows chosen in its list, with the
// question and the wait window, the archived rows listed again with the
// archive option and refusing their delete; the register's archive button of
// a tab, off while archived rows are listed, and the placeholder row first
// once rows were archived.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

#include "banking/cheque_writers.h"
#include "banking/cheques.h"
#include "banking/ui/banking_installer.h"
#include "banking/ui/cheque_filter_dialog.h"
#include "banking/ui/cheque_register_window.h"
#include "fiscal/row_archive_texts.h"
#include "fiscal/ui/row_archive_commands.h"
#include "foundation/settings/data_folder.h"
#include "foundation/settings/settings_pref_db.h"
#include "persons/person_texts.h"
#include "persons/statement_fixture.h"
#include "persons/statement_windows.h"
#include "persons/ui/persons_installer.h"
#include "persons/ui/statement_filter_dialog.h"
#include "persons/ui/statement_window.h"
#include "support/scripted_messages.h"
#include "support/test_transactions.h"
#include "support/ui/test_host.h"
#include "support/ui/widget_test_helper.h"

namespace {

class RowArchiveWindowsTest : public StatementTest {
 protected:
  void SetUp() override {
    StatementTest::SetUp();
    ASSERT_TRUE(setDataFolder(dir.path()));
    // The host is given a bare pointer to this database, so `prefs` has to outlive it; TearDown
    // closes the host first for that reason.
    prefs = openSettingsDatabase(dir.filePath("pref.db"));
    // One connection: the archive needs the database alone.
    host = std::make_unique<TestHost>(db(), prefs.get());
    installPersons(*host);
    installBanking(*host);
    provideRowArchiveCommands(*host);
    host->show();
  }
  void TearDown() override {
    closeHost(host);
    prefs.reset();
    StatementTest::TearDown();
  }
  // Scripts a Yes to the three warnings that come before the archive's own question. That question
  // is left to the caller, because a refused row never gets as far as being asked about.
  void expectAlone(ScriptedMessages& m) {
    m.expect(QStringLiteral("هنگام انجام عمل بایگانی"), MR_YES);
    m.expect(QStringLiteral("اطلاعات ناقص خواهند شد"), MR_YES);
    m.expect(QStringLiteral("آیا فقط خود شما"), MR_YES);
  }
  QStringList kindsListed(StatementWindow* s) {
    QStringList kinds;
    for (const StatementRow& r : s->model()->rows()) kinds << r.kind;
    return kinds;
  }
  // Adds a received cheque for the fixture's person and gives its code. The cheque number is the
  // amount without its fraction, so 100 becomes "100", and cheques of different amounts get
  // different numbers.
  qint64 addCheque(const QString& status, double amount) {
    ChequeRow r;
    r.esmcode = person();
    r.kind = words::received();
    r.shoomarehch = QString::number(static_cast<qint64>(amount));
    r.bank = QStringLiteral("ملت");
    r.tarikh = QStringLiteral("1403/02/10");
    r.mablaghch = amount;
    r.status = status;
    r.ashkhasTable = words::ledgerPersons();
    r.fAshkhasTable = words::bookPersons();
    TestTransaction tx(db());
    const qint64 code = insertChequeRecord(db(), testMoment(QStringLiteral("1403/02/01-08:00:00")), r).toLongLong();
    // Committed before the code is handed back, so the cheque is in the database when a window
    // lists it.
    tx.commit();
    return code;
  }
  QTemporaryDir dir;
  std::unique_ptr<Database> prefs;
  std::unique_ptr<TestHost> host;
};

// The three rows add up to 100 - 30 + 50 = 120. That balance must stay the same through the
// archiving and the refused delete, while the rows themselves move to bashkhas.
TEST_P(RowArchiveWindowsTest, TheStatementArchivesTheChosenRowsAndListsThemAgainWithTheArchiveOption) {
  addRow(QStringLiteral("u"), 100, QStringLiteral("1403/01/01-10:00:00"), QStringLiteral("اول"));
  addRow(QStringLiteral("u"), -30, QStringLiteral("1403/01/02-10:00:00"), QStringLiteral("دوم"));
  addRow(QStringLiteral("u"), 50, QStringLiteral("1403/01/03-10:00:00"), QStringLiteral("سوم"));
  ASSERT_TRUE(WindowRegistry::open(kPersonStatementWindow, book()));
  StatementWindow* s = StatementWindow::instance();
  ASSERT_NE(s, nullptr);
  // The list may fill after the window opens, so the count is waited for before the balance is
  // read.
  TRY_ASSERT_EQ(s->model()->rowCount(), 3);
  EXPECT_EQ(s->edtmondeh->text(), "120");
  EXPECT_TRUE(s->btnbayegani->isEnabled());

  {
    ScriptedMessages m;
    expectAlone(m);
    // Scripted after the three warnings, in the order in which the window asks.
    m.expect(rowarchivetext::question(), MR_YES);
    focusOn(s->view());
    // Selects every row from the keyboard; the archive works on the rows selected in the list.
    pressKey(Qt::Key_A, Qt::ControlModifier);
    TRY_EXPECT_EQ(s->selectedRows().size(), 3);
    focusOn(s->btnbayegani);
    pressKey(Qt::Key_Space);
    // The list comes back with the summary row alone, the balance as it was.
    TRY_EXPECT_EQ(kindsListed(s), QStringList{QStringLiteral("y")});
    EXPECT_EQ(s->edtmondeh->text(), "120");
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM bashkhas")), 3);
  }
  {
    // The summary row itself is refused before the question.
    ScriptedMessages m;
    expectAlone(m);
    // The summary row is the only one left in the list, so it is row 0.
    s->selectRows({0});
    focusOn(s->btnbayegani);
    pressKey(Qt::Key_Space);
    EXPECT_EQ(m.last(), rowarchivetext::summaryRowRefused());
  }

  // With archived rows listed the archive command is off, and an archived row
  // refuses its delete.
  StatementFilterChoices c = s->filterDialog()->choices();
  c.archived = true;
  // Setting the choices only fills the dialog; its OK click is what lists the rows again. Starting
  // from a copy of the current choices leaves the others unchanged.
  s->filterDialog()->setChoices(c);
  s->filterDialog()->btnokClick();
  TRY_EXPECT_EQ(s->model()->rowCount(), 3);
  EXPECT_FALSE(s->btnbayegani->isEnabled());
  {
    ScriptedMessages m;
    m.expect(persontext::deleteQuestion(), MR_YES);
    // Row 0 is the earliest of the archived rows, the one whose description the refusal names.
    s->selectRows({0});
    pressKey(s->view(), Qt::Key_Delete);
    // The delete question is shown as well as the refusal, so the text is looked for in all the
    // messages joined together.
    EXPECT_TRUE(m.shown().join(QLatin1Char('|')).contains(persontext::archivedRowNotDeleted(QStringLiteral("اول"))))
        << m.shown().join(QLatin1Char('|')).toStdString();
  }
  // The refused delete took nothing from the archive, and the balance is still 120.
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM bashkhas")), 3);
  EXPECT_DOUBLE_EQ(balance(), 120);
}

TEST_P(RowArchiveWindowsTest, TheRegisterArchivesFromItsTabAndTurnsTheCommandOffForArchivedRows) {
  // Only the first two cheques are to be archived. The third has not passed, and the filter below
  // keeps it out of the list by its code, so selecting all rows does not reach it.
  const qint64 passed = addCheque(words::chequePassed(), 100);
  const qint64 spent = addCheque(words::chequeSpent(), 200);
  const qint64 open = addCheque(words::chequeNotPassed(), 300);
  ChequeRegisterWindow* r = openChequeRegister(*host, kTabAll);
  ASSERT_NE(r, nullptr);
  r->listRows(SqlFilter(QStringLiteral("select ") + chequeSelectColumns() +
                        QStringLiteral(" from checkk where code<>") + QString::number(open) + " order by code"));
  TRY_ASSERT_EQ(r->model()->rowCount(), 2);
  // Each tab has its own archive button, so the one taken here must belong to the tab that was
  // opened.
  QPushButton* archive = r->archiveButtons[kTabAll];
  EXPECT_TRUE(archive->isVisible());
  EXPECT_TRUE(archive->isEnabled());
  {
    ScriptedMessages m;
    expectAlone(m);
    m.expect(rowarchivetext::question(), MR_YES);
    focusOn(r->view());
    pressKey(Qt::Key_A, Qt::ControlModifier);
    TRY_EXPECT_EQ(r->selectedRows().size(), 2);
    focusOn(archive);
    pressKey(Qt::Key_Space);
    EXPECT_EQ(m.last(), rowarchivetext::done());
  }
  // Looked up by code, so the two rows found are the very cheques that were selected.
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM bcheckk WHERE code IN (?,?)"), {passed, spent}), 2);
  // Three cheques less the two archived leaves the one not passed; the placeholder row added by
  // the archiving makes the count 2.
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM checkk")), 2);
  // Filled again: the placeholder row stands first.
  TRY_EXPECT_TRUE(r->model()->rowCount() > 0 && r->model()->record(0).isPlaceholder());

  ChequeFilterChoices c = r->filterDialog()->choices();
  c.archive = true;
  r->filterDialog()->setChoices(c);
  r->filterDialog()->btnokClick();
  TRY_EXPECT_FALSE(archive->isEnabled());
  // The same choices with only the archive option turned back, so the button's return can come
  // from nothing else.
  c.archive = false;
  r->filterDialog()->setChoices(c);
  r->filterDialog()->btnokClick();
  TRY_EXPECT_TRUE(archive->isEnabled());
}

INSTANTIATE_ENGINES(RowArchiveWindowsTest);

}  // namespace
