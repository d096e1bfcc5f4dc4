// Window places kept by an earlier version of the program: formspos.ini keeps
// one section per child window, named by the window's stored name. A file
// written before the classes got their present names still puts every child
// window at its place.

#include <gtest/gtest.h>

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "app/installers.h"
#include "books/session_texts.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/window_state.h"
#include "goods/goods_search.h"
#include "shell/ui/main_window_fixture.h"
#include "support/scripted_messages.h"
#include "support/ui/widget_test_helper.h"

namespace {

class StoredWindowState : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    if (IsSkipped()) return;
    logInAs(sessiontext::administrator());
  }
  void TearDown() override {
    GoodsSearchSet::shared().close();
    MainWindowFixture::TearDown();
  }
};

struct StoredWindow {
  const char* action;  // the main window's action that opens it
  const char* section;  // its section in formspos.ini, as earlier versions wrote it
};

TEST_P(StoredWindowState, ChildWindowsOpenWhereAnEarlierVersionKeptThem) {
  const StoredWindow windows[] = {
      {"actanbar", "frmanbar"},       {"actfaktors", "frmfaktor"},
      {"actkalalist", "frmlistkala"}, {"actdaily", "frmdaily"}, {"actbank", "frmbank"},
      {"actcheckd", "frmchecks"},   {"actpersons", "Frmmashkhas"}, {"actexpenselist", "frmlhazineh"},
      {"actnewexpense", "frmhazineh"},
  };
  // The file as an earlier version left it: a place and size of its own for each window.
  IniFile ini(formsPosPath());
  int i = 0;
  for (const StoredWindow& w : windows) {
    const QString section = QString::fromLatin1(w.section);
    ini.writeInt(section, QStringLiteral("left"), 111 + i);
    ini.writeInt(section, QStringLiteral("top"), 7 + i);
    ini.writeInt(section, QStringLiteral("w"), 500 + 10 * i);
    ini.writeInt(section, QStringLiteral("h"), 300 + 5 * i);
    ++i;
  }
  ini.save();

  ScriptedMessages answers;
  installSubsystems(mainWindow());
  form->resize(1300, 740);
  i = 0;
  for (const StoredWindow& w : windows) {
    SCOPED_TRACE(w.action);
    QAction* action = form->action(QString::fromLatin1(w.action));
    ASSERT_NE(action, nullptr);
    action->trigger();
    QMdiSubWindow* child = nullptr;
    for (QMdiSubWindow* sub : form->mdiArea()->subWindowList())
      if (sub->widget() && sub->widget()->objectName() == QLatin1String(w.section)) child = sub;
    ASSERT_NE(child, nullptr) << "no child window with the stored name " << w.section;
    // The stored place, which no window takes by itself (some widen to show their columns).
    EXPECT_EQ(child->pos(), QPoint(111 + i, 7 + i));
    child->close();
    TRY_EXPECT_FALSE(form->mdiArea()->subWindowList().contains(child));
    ++i;
  }
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Engines, StoredWindowState, ::testing::Values(Engine::SQLite), engineParamName);
