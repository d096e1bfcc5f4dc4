// The users tab: a database error of any of its buttons is shown with the
// system's message and the tab goes on; the rights it offers follow the
// installation's edition.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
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
#include "support/ui/widget_test_helper.h"

namespace {

// Both captions lose their "&" before the comparison, so "&Save" finds a button that reads "Save".
// The first match among all descendants of the widget wins, and null comes back when there is
// none, so the callers assert the result before they click.
QPushButton* button(QWidget& w, const QString& text) {
  // The drawn caption may leave out the access key's "&".
  const QString plain = QString(text).remove(QLatin1Char('&'));
  for (QPushButton* b : w.findChildren<QPushButton*>())
    if (b->text().remove(QLatin1Char('&')) == plain) return b;
  return nullptr;
}

// The table is dropped only after the tab is built and "ali" is selected, so the failure falls on
// the buttons' own work and not on the loading of the tab.
TEST(UsersTab, DatabaseErrorsOfItsButtonsAreShownAndTheTabGoesOn) {
  QTemporaryDir dir;
  auto usersDb = openLocalDatabase(dir.filePath(QStringLiteral("users.db")));
  UsersStore store(*usersDb);
  store.upgradeUsersTable();
  store.insertUser(QStringLiteral("ali"), QString(), QStringLiteral("1"));
  Session::instance().logIn(sessiontext::administrator(), fullRights());
  QWidget dialog;  // the preferences window that holds the tab
  dialog.setWindowTitle(shelltext::usersTabCaption());
  // The dialog owns the tab as its Qt parent. It is declared after the store and the database, so
  // it is destroyed before them and takes the tab along.
  auto* tab = new UsersRightsTab(store, nullptr, {}, &dialog);
  dialog.show();
  tab->users()->setCurrentIndex(tab->users()->findText(QStringLiteral("ali")));
  // The users file loses its table under the open tab.
  usersDb->execRaw(QStringLiteral("DROP TABLE TUNames"));
  ScriptedMessages messages;
  for (const QString& caption : {shelltext::setRightsButton(), shelltext::deleteUserButton()}) {
    // Cleared for each button, otherwise the error shown for the first would satisfy the check for
    // the second.
    messages.clear();
    messages.expect(QStringLiteral("«ali»"), MR_YES);
    QPushButton* b = button(dialog, caption);
    ASSERT_TRUE(b) << caption.toStdString();
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_TRUE(messages.wasShown(dbtext::processError())) << caption.toStdString();
    EXPECT_TRUE(dialog.isVisible());
  }
  // The session is one object for the whole process, so the login would carry over into later
  // tests.
  Session::instance().reset();
}

// What each edition shows of the 32 rights, and that a right the edition
// hides keeps the value it had when the rights are set.
struct EditionCase {
  // Also the last part of the test's name, so it must be unique and hold only letters, digits or
  // underscores.
  const char* name;
  UsersTabEdition edition;
  QStringList shown;  // check boxes (object names) and panels shown
  QStringList hidden;
  QString purchaseCaption;  // chkkharid
  QString invoicesCaption;  // chkfaktors
};

class UsersTabEditions : public ::testing::TestWithParam<EditionCase> {};

TEST_P(UsersTabEditions, ShowTheRightsOfTheEditionAndKeepTheHiddenOnes) {
  const EditionCase& c = GetParam();
  QTemporaryDir dir;
  auto usersDb = openLocalDatabase(dir.filePath(QStringLiteral("users.db")));
  UsersStore store(*usersDb);
  store.upgradeUsersTable();
  store.insertUser(QStringLiteral("ali"), QString(), QStringLiteral("1"));
  // This copy is also the base of the final comparison: a right lost between the store, the check
  // boxes and the store again shows up as a difference.
  Rights stored = noRights();
  stored.insert(QStringLiteral("b2"), true);  // the price restriction
  stored.insert(QStringLiteral("b5"), true);  // consumables
  stored.insert(QStringLiteral("RRepSood"), true);
  store.setRights(QStringLiteral("ali"), stored);
  Session::instance().logIn(sessiontext::administrator(), fullRights());

  QWidget dialog;
  dialog.setWindowTitle(shelltext::usersTabCaption());
  auto* tab = new UsersRightsTab(store, nullptr, c.edition, &dialog);
  dialog.show();
  // A child counts as visible only while its window is shown, so the visibility checks must wait
  // for this.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, kSettleMs));
  auto widget = [&](const QString& name) { return tab->findChild<QWidget*>(name); };
  for (const QString& name : c.shown) {
    ASSERT_TRUE(widget(name)) << name.toStdString();
    TRY_EXPECT_TRUE(widget(name)->isVisible()) << name.toStdString();
  }
  for (const QString& name : c.hidden) {
    // The widget must exist even where it is hidden; a misspelt name would give null here and
    // fail, not pass as hidden.
    ASSERT_TRUE(widget(name)) << name.toStdString();
    EXPECT_FALSE(widget(name)->isVisible()) << name.toStdString();
  }
  EXPECT_EQ(tab->checkBox(QStringLiteral("bactkharid"))->text().remove(QLatin1Char('&')), c.purchaseCaption);
  EXPECT_EQ(tab->checkBox(QStringLiteral("bactsfaktor"))->text().remove(QLatin1Char('&')), c.invoicesCaption);

  // The user's rights show; one shown right is added and the rights are set.
  tab->users()->setCurrentIndex(tab->users()->findText(QStringLiteral("ali")));
  // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so the test
  // sends it itself.
  emit tab->users()->activated(tab->users()->currentIndex());
  TRY_EXPECT_TRUE(tab->checkBox(QStringLiteral("b2"))->isChecked());
  EXPECT_TRUE(tab->checkBox(QStringLiteral("RRepSood"))->isChecked());
  QCheckBox* cash = tab->checkBox(QStringLiteral("b4"));
  // A check box reacts only over its indicator and text, and the middle of a wide one may miss
  // both. The click goes 8 pixels from the right edge at half height, where a right-to-left layout
  // draws the indicator: a box of 200 by 20 is clicked at (192, 10).
  QTest::mouseClick(cash, Qt::LeftButton, {}, QPoint(cash->width() - 8, cash->height() / 2));
  TRY_ASSERT_TRUE(cash->isChecked());
  ScriptedMessages messages;
  messages.expect(QStringLiteral("«ali»"), MR_YES);
  QPushButton* set = button(dialog, shelltext::setRightsButton());
  ASSERT_TRUE(set);
  QTest::mouseClick(set, Qt::LeftButton);
  // Read back from the store and not from the check boxes, so it proves what was saved.
  const auto after = store.storedRights(QStringLiteral("ali"));
  ASSERT_TRUE(after);
  Rights expected = stored;
  expected.insert(QStringLiteral("b4"), true);
  // Goes over all right columns, so a right switched on by mistake fails as well as one that was
  // lost.
  for (const RightColumn& r : rightColumns())
    EXPECT_EQ(after->second.value(r.column), expected.value(r.column)) << c.name << ' ' << r.column.toStdString();
  Session::instance().reset();
}

const QStringList kCommon{QStringLiteral("chkSMS"), QStringLiteral("chkCash"), QStringLiteral("pnlMarketer"),
                          QStringLiteral("chkMarketerRep"), QStringLiteral("chkMarketerPref"),
                          QStringLiteral("chkMarketerCalc")};
const QStringList kRestaurant{QStringLiteral("pnlResLimit"), QStringLiteral("ChkRMasrafi"), QStringLiteral("ChkRzaye"),
                              QStringLiteral("ChkRFish"), QStringLiteral("ChkRSood")};
// The restaurant edition shows these too; only the photo edition hides them.
const QStringList kGeneralOnly{QStringLiteral("chkNoPriceChange"), QStringLiteral("chkFinanceDep")};
const QStringList kPhotoOnly{QStringLiteral("chkConsume"), QStringLiteral("chkPersoneli")};

// Each row puts every name of the four lists into either its shown or its hidden list, so a new
// name needs a place in all three rows. The captions are compared letter by letter: the first two
// rows write Yeh in its Arabic form and the photo row in its Persian form, and unifying them would
// break the match.
INSTANTIATE_TEST_SUITE_P(
    Editions, UsersTabEditions,
    ::testing::Values(
        EditionCase{"general", {false, false}, kCommon + kGeneralOnly, kPhotoOnly + kRestaurant,
                    QStringLiteral("خريد"), QStringLiteral("فاكتورها")},
        EditionCase{"restaurant", {false, true}, kCommon + kGeneralOnly + kRestaurant, kPhotoOnly,
                    QStringLiteral("خريد"), QStringLiteral("فاكتورها")},
        EditionCase{"photo", {true, false}, kCommon + kPhotoOnly, kGeneralOnly + kRestaurant,
                    QStringLiteral("قبض خرید"), QStringLiteral("گزارش قبض ها")}),
    [](const ::testing::TestParamInfo<EditionCase>& info) { return std::string(info.param.name); });

}  // namespace
