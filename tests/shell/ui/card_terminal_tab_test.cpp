// The preferences window's card-terminal page as a shop owner sets a terminal
// up: everything off when it opens, the use box turning the terminal off at
// once, the checks before a test, a test payment on a terminal the test runs
// on 127.0.0.1, and the save that only a payment made allows.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "foundation/settings/ini_file.h"
#include "foundation/settings/settings_files.h"
#include "invoicing/card_terminal_settings.h"
#include "invoicing/card_terminal_texts.h"
#include "shell/ui/card_terminal_tab.h"
#include "shell/ui/main_window_fixture.h"
#include "shell/ui/preferences_window.h"
#include "support/fake_card_terminal.h"
#include "support/scripted_messages.h"
#include "support/ui/widget_test_helper.h"

namespace {

class CardTerminalPage : public MainWindowFixture {
 protected:
  QString stored(const char* key) { return IniFile::read(posPrefPath(), QStringLiteral("gen"), QLatin1String(key)); }
};

TEST_P(CardTerminalPage, UseBoxTestAndSave) {
  ScriptedMessages msgs;
  FakeCardTerminal terminal;
  saveTerminalInUse(true);
  PreferencesWindow window(db(), *connections.adc_pref, *users, false);
  showActive(&window);
  CardTerminalTab* tab = window.cardTerminalTab;
  ASSERT_NE(tab, nullptr);
  int page = -1;
  for (int i = 0; i < window.tabs->count(); ++i)
    if (window.tabs->tabText(i) == cardtext::preferencesTab()) page = i;
  ASSERT_EQ(page, window.tabs->count() - 1);
  window.tabs->setCurrentIndex(page);
  TRY_ASSERT_TRUE(tab->isVisible());

  // It opens with everything off, whatever the file says.
  EXPECT_FALSE(tab->chkPOS->isChecked());
  for (QWidget* w : {static_cast<QWidget*>(tab->edtAddress), static_cast<QWidget*>(tab->cmbKind),
                     static_cast<QWidget*>(tab->cmbUnit), static_cast<QWidget*>(tab->btnTest),
                     static_cast<QWidget*>(tab->btnSave)})
    EXPECT_FALSE(w->isEnabled());
  EXPECT_EQ(tab->cmbKind->currentIndex(), -1);
  EXPECT_EQ(tab->cmbUnit->currentIndex(), -1);
  EXPECT_EQ(tab->cmbKind->itemText(1), QStringLiteral("پوز نوع 1"));
  EXPECT_EQ(tab->cmbKind->itemText(2), QStringLiteral("پوز نوع 2"));

  // Ticked: the controls open, the file stays; unticked: off in the file at once.
  tab->chkPOS->click();
  EXPECT_TRUE(tab->edtAddress->isEnabled());
  EXPECT_TRUE(tab->btnTest->isEnabled());
  EXPECT_FALSE(tab->btnSave->isEnabled());
  EXPECT_EQ(stored("CUsePOS"), QStringLiteral("1"));
  tab->chkPOS->click();
  EXPECT_EQ(stored("CUsePOS"), QStringLiteral("0"));
  EXPECT_EQ(msgs.last(), cardtext::useTurnedOff());
  EXPECT_FALSE(tab->btnTest->isEnabled());
  tab->chkPOS->click();

  // No kind; then the kind "-".
  tab->btnTest->click();
  EXPECT_EQ(msgs.last(), cardtext::chooseKind());
  focusOn(tab->cmbKind);
  pressKey(Qt::Key_Down);
  TRY_ASSERT_EQ(tab->cmbKind->currentIndex(), 0);
  tab->btnTest->click();
  EXPECT_EQ(msgs.last(), cardtext::chooseKind());
  pressKey(Qt::Key_Down);
  TRY_ASSERT_EQ(tab->cmbKind->currentIndex(), 1);

  // The amount asked (empty stops), a wrong address, no unit.
  msgs.expectInput(cardtext::amountPrompt(), QString());
  msgs.clear();
  tab->btnTest->click();
  EXPECT_EQ(msgs.shown(), QStringList{cardtext::amountPrompt()});
  focusOn(tab->edtAddress);
  tab->edtAddress->selectAll();
  typeText(QStringLiteral("127.0.0"));
  msgs.expectInput(cardtext::amountPrompt(), QStringLiteral("1000"));
  tab->btnTest->click();
  EXPECT_EQ(msgs.last(), cardtext::badAddress());
  focusOn(tab->edtAddress);
  tab->edtAddress->selectAll();
  typeText(QStringLiteral("۱۲۷.۰.۰.۱"));  // Persian digits, made Latin
  msgs.expectInput(cardtext::amountPrompt(), QStringLiteral("1000"));
  tab->btnTest->click();
  EXPECT_EQ(tab->edtAddress->text(), QStringLiteral("127.0.0.1"));
  EXPECT_EQ(msgs.last(), cardtext::chooseUnit());
  EXPECT_TRUE(terminal.lines().isEmpty());
  focusOn(tab->cmbUnit);
  pressKey(Qt::Key_Down);
  pressKey(Qt::Key_Down);
  TRY_ASSERT_EQ(tab->cmbUnit->currentIndex(), 1);  // toman

  // A refused test payment leaves the save closed.
  terminal.reply = "51";
  msgs.expectInput(cardtext::amountPrompt(), QStringLiteral("1000"));
  tab->btnTest->click();
  ASSERT_EQ(terminal.lines().size(), 1);
  EXPECT_EQ(terminal.lines().at(0).section(QLatin1Char(','), 1, 2), QStringLiteral("10000,"));
  EXPECT_TRUE(msgs.wasShown(cardtext::errorCodeLead() + QStringLiteral("51")));
  EXPECT_EQ(msgs.last(), cardtext::paymentFailed());
  EXPECT_FALSE(tab->btnSave->isEnabled());

  // A payment made opens the save, which keeps address, unit, kind and use.
  terminal.reply = "00";
  msgs.expectInput(cardtext::amountPrompt(), QStringLiteral("2500"));
  tab->btnTest->click();
  ASSERT_EQ(terminal.lines().size(), 2);
  EXPECT_EQ(terminal.lines().at(1).section(QLatin1Char(','), 1, 1), QStringLiteral("25000"));
  EXPECT_EQ(msgs.last(), cardtext::testSucceeded());
  ASSERT_TRUE(tab->btnSave->isEnabled());
  tab->btnSave->click();
  EXPECT_EQ(msgs.last(), cardtext::useTurnedOn());
  EXPECT_EQ(stored("CIPAddressKey"), QStringLiteral("127.0.0.1"));
  EXPECT_EQ(stored("CCurrUnitKey"), QStringLiteral("10"));
  EXPECT_EQ(stored("CProviderName"), QStringLiteral("1"));
  EXPECT_EQ(stored("CUsePOS"), QStringLiteral("1"));
  EXPECT_TRUE(terminalInUse());

  // Unticked after the save: off again, the save closed.
  tab->chkPOS->click();
  EXPECT_FALSE(terminalInUse());
  EXPECT_FALSE(tab->btnSave->isEnabled());
  window.btnClose->click();
  TRY_EXPECT_FALSE(window.isVisible());
}

TEST_P(CardTerminalPage, ThePhotoStudioHasNoTerminalPage) {
  PreferencesWindow window(db(), *connections.adc_pref, *users, true);
  EXPECT_EQ(window.cardTerminalTab, nullptr);
  for (int i = 0; i < window.tabs->count(); ++i) EXPECT_NE(window.tabs->tabText(i), cardtext::preferencesTab());
}

INSTANTIATE_ENGINES(CardTerminalPage);

}  // namespace
