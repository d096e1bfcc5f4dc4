// The users tab: a database error of any of its buttons is shown with the
// system's message and the tab goes on.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "books/rights.h"
#include "books/session.h"
#include "books/session_texts.h"
#include "foundation/db/database.h"
#include "foundation/db/db_texts.h"
#include "shell/connections.h"
#include "shell/shell_texts.h"
#include "shell/ui/users_tab.h"
#include "shell/users.h"
#include "support/scripted_messages.h"

namespace {

QPushButton* button(QWidget& w, const QString& text) {
  // The drawn caption may leave out the access key's "&".
  const QString plain = QString(text).remove(QLatin1Char('&'));
  for (QPushButton* b : w.findChildren<QPushButton*>())
    if (b->text().remove(QLatin1Char('&')) == plain) return b;
  return nullptr;
}

TEST(UsersTab, DatabaseErrorsOfItsButtonsAreShownAndTheTabGoesOn) {
  QTemporaryDir dir;
  auto usersDb = openLocalDatabase(dir.filePath(QStringLiteral("users.db")));
  UsersStore store(*usersDb);
  store.upgradeUsersTable();
  store.insertUser(QStringLiteral("ali"), QString(), QStringLiteral("1"));
  Session::instance().logIn(sessiontext::administrator(), fullRights());
  QWidget dialog;  // the preferences window that holds the tab
  dialog.setWindowTitle(shelltext::usersTabCaption());
  auto* tab = new UsersRightsTab(store, nullptr, &dialog);
  dialog.show();
  tab->users()->setCurrentIndex(tab->users()->findText(QStringLiteral("ali")));
  // The users file loses its table under the open tab.
  usersDb->execRaw(QStringLiteral("DROP TABLE TUNames"));
  ScriptedMessages messages;
  for (const QString& caption : {shelltext::setRightsButton(), shelltext::deleteUserButton()}) {
    messages.clear();
    messages.expect(QStringLiteral("«ali»"), MR_YES);
    QPushButton* b = button(dialog, caption);
    ASSERT_TRUE(b) << caption.toStdString();
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_TRUE(messages.wasShown(dbtext::processError())) << caption.toStdString();
    EXPECT_TRUE(dialog.isVisible());
  }
  Session::instance().reset();
}

}  // namespace
