// The columns chosen in a list are kept in `GridColumns.ini` as they always
// were: a section per list with "count", "visible<n>" ("true" or "false")
// and "width<n>". A file written before reads back, and what is written now
// reads back with Qt's own ini reader, which wrote the earlier files.

#include <gtest/gtest.h>

#include <QSettings>

#include "foundation/settings/data_folder.h"
#include "printing/column_choices.h"
#include "support/temp_data_folder.h"

namespace {

TEST(ColumnChoices, KeepTheirFileAsItWasWritten) {
  TempDataFolder data;
  data.writeFile(QStringLiteral("GridColumns.ini"),
                 QStringLiteral("[GReminderCheck]\ncount=3\nvisible0=true\nvisible1=false\nvisible2=true\n"
                                "width0=120\nwidth1=80\nwidth2=64\n\n[FrmPersonsVATG1]\ncount=1\nvisible0=false\n"
                                "width0=50\n"));
  EXPECT_EQ(loadColumnChoices(QStringLiteral("GReminderCheck")),
            (QList<ColumnChoice>{{true, 120}, {false, 80}, {true, 64}}));
  EXPECT_TRUE(loadColumnChoices(QStringLiteral("other")).isEmpty());

  // A shorter choice leaves no column of the longer one behind; another
  // list keeps its own.
  saveColumnChoices(QStringLiteral("GReminderCheck"), {{false, 90}, {true, 70}});
  EXPECT_EQ(loadColumnChoices(QStringLiteral("GReminderCheck")), (QList<ColumnChoice>{{false, 90}, {true, 70}}));
  EXPECT_EQ(loadColumnChoices(QStringLiteral("FrmPersonsVATG1")), (QList<ColumnChoice>{{false, 50}}));
  saveColumnChoices(QStringLiteral("a/b\\c"), {{true, 30}});
  EXPECT_EQ(loadColumnChoices(QStringLiteral("a/b\\c")), (QList<ColumnChoice>{{true, 30}}));

  QSettings qt(dataPath(QStringLiteral("GridColumns.ini")), QSettings::IniFormat);
  EXPECT_EQ(qt.value(QStringLiteral("GReminderCheck/count")).toInt(), 2);
  EXPECT_FALSE(qt.value(QStringLiteral("GReminderCheck/visible0")).toBool());
  EXPECT_TRUE(qt.value(QStringLiteral("GReminderCheck/visible1")).toBool());
  EXPECT_EQ(qt.value(QStringLiteral("GReminderCheck/width0")).toInt(), 90);
  EXPECT_FALSE(qt.contains(QStringLiteral("GReminderCheck/width2")));
  EXPECT_EQ(qt.value(QStringLiteral("a_b_c/width0")).toInt(), 30);
}

}  // namespace
