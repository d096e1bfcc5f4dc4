/*
 * Checks window helpers against real Qt widgets: saving and loading a window's place and a panel's
 * controls, fading in, turning Persian digits into Latin ones, moving on with Enter and sorting by
 * a column title. The saving tests write from one widget and read into a second one whose starting
 * values differ, so a restored value can be told from one left alone. The fade, Enter and
 * title-click tests call the step, pass the key event or emit the signal themselves, so the result
 * doesn't hang on a timer tick or a mouse position.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QtTest/QTest>

#include "foundation/settings/ini_file.h"
#include "foundation/settings/settings_files.h"
#include "foundation/settings/window_state.h"
#include "foundation/ui/window_helpers.h"
#include "support/scripted_messages.h"
#include "support/ui/widget_test_helper.h"

namespace {

class WindowState : public DataFolderFixture {};

TEST_F(WindowState, PlaceAndSizeSurviveARestart) {
  {
    QWidget w;
    w.setObjectName(QStringLiteral("frmList"));
    w.setGeometry(120, 80, 500, 300);
    w.show();
    // Moved after it shows, so the place expected below is 130, 90 and not the 120, 80 it was
    // first given.
    w.move(130, 90);
    saveFormPos(&w);
  }
  QWidget again;  // as after a restart: a new window reads the file
  again.setObjectName(QStringLiteral("frmList"));
  // The height of 200 differs from the saved 300, so the check below can tell a height left alone
  // from one read back.
  again.resize(200, 200);
  loadFormPos(&again);
  EXPECT_EQ(again.pos(), QPoint(130, 90));
  EXPECT_EQ(again.width(), 500);
  EXPECT_EQ(again.height(), 200);  // only the invoice window keeps its height

  QWidget invoice;
  // This window has no object name, so the section is named in the call. It is saved as form2 and
  // read as FORM2: the case of the name must not matter.
  invoice.resize(700, 450);
  invoice.show();
  saveFormPos(&invoice, QStringLiteral("form2"));
  QWidget invoice2;
  invoice2.resize(10, 10);
  loadFormPos(&invoice2, QStringLiteral("FORM2"), false);
  EXPECT_EQ(invoice2.size(), QSize(700, 450));
}

TEST_F(WindowState, MaximisedWindowLeavesTheFileAndMissingSectionGoesTopLeft) {
  QWidget w;
  w.setObjectName(QStringLiteral("frmBig"));
  w.showMaximized();
  saveFormPos(&w);
  // A maximised window writes nothing: with no earlier save in this test, even the file must not
  // exist.
  EXPECT_FALSE(QFile::exists(formsPosPath()));

  QWidget fresh;
  fresh.setObjectName(QStringLiteral("frmNew"));
  fresh.setGeometry(50, 60, 321, 123);
  // With no section to read, the window goes from 50, 60 to 0, 0 but keeps its own size.
  loadFormPos(&fresh, QString(), true);
  EXPECT_EQ(fresh.pos(), QPoint(0, 0));
  EXPECT_EQ(fresh.size(), QSize(321, 123));
}

TEST_F(WindowState, PanelStatesRoundTripWithDefaults) {
  QWidget panel;
  auto* check = new QCheckBox(&panel);
  check->setObjectName(QStringLiteral("chkA"));
  auto* edit = new QLineEdit(&panel);
  edit->setObjectName(QStringLiteral("edtA"));
  check->setChecked(false);
  edit->setText(QStringLiteral("۱۲ x"));
  savePanelSettings(panelStatesPath(), QStringLiteral("frmCheckReminder"), &panel);

  QWidget panel2;
  auto* check2 = new QCheckBox(&panel2);
  check2->setObjectName(QStringLiteral("chkA"));
  auto* edit2 = new QLineEdit(&panel2);
  edit2->setObjectName(QStringLiteral("edtA"));
  auto* newCheck = new QCheckBox(&panel2);
  newCheck->setObjectName(QStringLiteral("chkNew"));
  auto* newEdit = new QLineEdit(&panel2);
  newEdit->setObjectName(QStringLiteral("edtNew"));
  // Must come before the load of the real section, which changes the new controls. A missing
  // section leaves them as they were made: unchecked and empty.
  loadPanelSettings(panelStatesPath(), QStringLiteral("missing"), &panel2);
  EXPECT_FALSE(newCheck->isChecked());
  EXPECT_EQ(newEdit->text(), QString());
  loadPanelSettings(panelStatesPath(), QStringLiteral("FRMCHECKREMINDER"), &panel2);
  EXPECT_FALSE(check2->isChecked());
  EXPECT_EQ(edit2->text(), QStringLiteral("۱۲ x"));
  // The section exists but was saved without these two controls, so they take the defaults:
  // checked for a box, "0" for an edit.
  EXPECT_TRUE(newCheck->isChecked());
  EXPECT_EQ(newEdit->text(), QStringLiteral("0"));
}

TEST(FadeIn, TwentyOneTicksToFullThenOff) {
  QWidget w;
  QTimer timer;
  startFadeIn(&w, &timer);
  EXPECT_EQ(windowAlpha(&w), 150);
  EXPECT_TRUE(timer.isActive());
  // From 150 to 255 is 105, which 21 steps cover at 5 each. The last of them reaches full but
  // leaves the fade on; one more step ends it and stops the timer. No event loop runs here, so the
  // timer adds no steps of its own.
  for (int i = 0; i < 21; ++i) fadeInStep(&w, &timer);
  EXPECT_EQ(windowAlpha(&w), 255);
  EXPECT_TRUE(isFading(&w));
  fadeInStep(&w, &timer);
  EXPECT_FALSE(isFading(&w));
  EXPECT_FALSE(timer.isActive());
  EXPECT_EQ(windowAlpha(&w), 255);
}

class DigitNormalising : public DataFolderFixture {};

TEST_F(DigitNormalising, EditsAndEditableCombosOnly) {
  ScriptedMessages messages;
  QWidget window;
  auto* a = new QLineEdit(QStringLiteral("۱۲"), &window);
  auto* inner = new QWidget(&window);  // a panel inside the window
  auto* b = new QLineEdit(QStringLiteral("x۳"), inner);
  auto* password = new QLineEdit(QStringLiteral("۴"), &window);
  password->setEchoMode(QLineEdit::Password);
  auto* list = new QComboBox(&window);
  // A combo that can't be edited keeps its Persian digit, since its text is a list item and not
  // something typed.
  list->addItem(QStringLiteral("۵"));
  auto* editable = new QComboBox(&window);
  editable->setEditable(true);
  editable->setEditText(QStringLiteral("۶۷"));
  normalizeFormDigits(&window);
  EXPECT_EQ(a->text(), QStringLiteral("12"));
  EXPECT_EQ(b->text(), QStringLiteral("x3"));
  EXPECT_EQ(password->text(), QStringLiteral("۴"));
  EXPECT_EQ(list->currentText(), QStringLiteral("۵"));
  EXPECT_EQ(editable->currentText(), QStringLiteral("67"));
  EXPECT_TRUE(isComboNumeric(editable));
  // Two edits with Persian digits count once.
  EXPECT_EQ(IniFile(programIniPath()).readInt(QStringLiteral("gen"), QStringLiteral("oldCountFASNums"), 0), 1);
  EXPECT_EQ(messages.shown().size(), 1);
}

TEST(EntryAids, EnterMovesOnAndQuotesStayOut) {
  QWidget window;
  auto* first = new QLineEdit(&window);
  auto* disabled = new QLineEdit(&window);
  disabled->setEnabled(false);
  auto* second = new QLineEdit(&window);
  window.show();
  // A widget has the focus only in an active window, so the focus checks below need this wait
  // first.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window, kSettleMs));
  first->setFocus();
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  // The disabled edit was made between the two others, so Enter has to pass over it to reach the
  // second.
  EXPECT_TRUE(enterToNext(&window, &enter));
  TRY_EXPECT_TRUE(second->hasFocus());
  QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
  // False tells the caller that the key was not used.
  EXPECT_FALSE(enterToNext(&window, &other));

  // Texts keep what was typed, quotes too.
  typeText(first, QStringLiteral("a\"b'c"));
  EXPECT_EQ(first->text(), QStringLiteral("a\"b'c"));
}

TEST(EntryAids, ComboTakesQuotesAsTyped) {
  ScriptedMessages messages;
  QComboBox combo;
  combo.setEditable(true);
  typeText(combo.lineEdit(), QStringLiteral("ab\""));
  EXPECT_EQ(combo.currentText(), QStringLiteral("ab\""));
  EXPECT_TRUE(messages.shown().isEmpty());
}

TEST(EntryAids, TitleClicksSortTheRowsOneWayThenTheOther) {
  QStandardItemModel model(0, 1);
  // These numbers sort differently as text: ascending text would put 10 first and descending text
  // 9, where numbers give 9 and then 100.
  for (int n : {10, 9, 100}) {
    auto* item = new QStandardItem;
    item->setData(n, Qt::EditRole);
    model.appendRow(item);
  }
  QSortFilterProxyModel proxy;
  proxy.setSourceModel(&model);
  proxy.setSortRole(Qt::EditRole);
  QTableView view;
  view.setModel(&proxy);
  sortOnHeaderClicks(&view, &proxy);
  auto first = [&] { return proxy.index(0, 0).data(Qt::EditRole).toInt(); };
  emit view.horizontalHeader()->sectionClicked(0);
  EXPECT_EQ(first(), 9);  // by the number, not its text
  emit view.horizontalHeader()->sectionClicked(0);
  EXPECT_EQ(first(), 100);
  EXPECT_EQ(view.horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
}

}  // namespace
