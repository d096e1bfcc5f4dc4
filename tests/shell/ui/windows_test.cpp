// The help window and the database-update prompt.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include "foundation/settings/data_folder.h"
#include "foundation/settings/settings_new_pref.h"
#include "shell/db_update_prompt.h"
#include "shell/help.h"
#include "shell/maintenance.h"
#include "shell/ui/db_update_prompt_window.h"
#include "shell/ui/help_window.h"
#include "support/test_db.h"
#include "support/ui/widget_test_helper.h"

// The temporary data folder keeps the changed setting of this test away from other data.
TEST(HelpWindow, ShowsPagesOfTheProgramOnly) {
  QTemporaryDir folder;
  setDataFolder(folder.path());
  HelpWindow help;
  EXPECT_FALSE(help.showHlp("hlp_nothing"));
  EXPECT_FALSE(help.showHlp("../hlp_index"));
  EXPECT_FALSE(help.isVisible());

  ASSERT_TRUE(help.showHlp(helpIndexTopic()));
  TRY_EXPECT_TRUE(help.isVisible());
  EXPECT_TRUE(help.autoShow()->isChecked());  // the setting's default
  const QString html = help.browser()->toHtml();
  // Every page the index links to is in the program.
  static const QRegularExpression link(QStringLiteral("href=\"([A-Za-z_]+)\\.htm\""));
  // Counted so that the loop can't pass by finding no link at all.
  int links = 0;
  for (auto it = link.globalMatch(html); it.hasNext(); ++links) {
    // The capture leaves out the extension: href="hlp_index.htm" gives hlp_index.
    const QString topic = it.next().captured(1);
    EXPECT_FALSE(helpPageUrl(topic).isEmpty()) << topic.toStdString();
  }
  EXPECT_GE(links, 2);

  help.autoShow()->setChecked(false);
  help.close();
  EXPECT_FALSE(getAutoShowHlp());
}

class DatabaseUpdatePrompt : public EngineTest {};

// The prompt is due both with no version recorded and with the older 126300, and no longer once
// the program's own number is recorded.
TEST_P(DatabaseUpdatePrompt, RunsTheUpdateAndOnlyThenCloses) {
  EXPECT_TRUE(databaseUpdatePromptDue(db()));
  recordDataVersion(db(), 126300);
  EXPECT_TRUE(databaseUpdatePromptDue(db()));

  int runs = 0;
  // The callback stands in for the real update: it counts its runs, records the version that ends
  // the need for the prompt, and returns true for success.
  DbUpdatePromptWindow prompt([&] {
    ++runs;
    recordDataVersion(db(), programVersionNumber());
    return true;
  });
  prompt.show();
  // The window must refuse this close, since the update has not run yet; after the button's
  // successful run it closes by itself.
  prompt.close();  // no way out but the button
  TRY_EXPECT_TRUE(prompt.isVisible());
  EXPECT_FALSE(prompt.btnLater()->isVisible());
  QTest::mouseClick(prompt.btnNow(), Qt::LeftButton);
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(prompt.updated());
  TRY_EXPECT_FALSE(prompt.isVisible());
  EXPECT_FALSE(databaseUpdatePromptDue(db()));
}

INSTANTIATE_ENGINES(DatabaseUpdatePrompt);
