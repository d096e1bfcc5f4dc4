#pragma once
// What a restore's success message tells the shop: every file of the data
// folder a backup does not hold, which the shop copies by hand from the old
// computer, and the folder to copy them into, read as it is written.

#include <gtest/gtest.h>

#include <QDir>
#include <QString>
#include <QStringList>

#include "foundation/settings/data_folder.h"
#include "foundation/text/bidi_text.h"
#include "support/ui/drawn_text.h"

inline void expectFilesOutsideBackupNamed(const QString& message) {
  // The invoice header and footer, the installment choices, the invoice
  // logo, the edition with its switches, the preferences' invoice switches,
  // the program's ini file, the settings and the users.
  const QStringList files = {QStringLiteral("fheader_U.sad"),      QStringLiteral("ffooter_U.sad"),
                             QStringLiteral("ghestinew.ini"),      QStringLiteral("logo1.bmp"),
                             QStringLiteral("activationData.ini"), QStringLiteral("newPref.config"),
                             QStringLiteral("daftar.ini"),         QStringLiteral("pref.db"),
                             QStringLiteral("pref_u.db")};
  for (const QString& file : files) EXPECT_TRUE(message.contains(file)) << file.toStdString();
  // The folder last, read as it is written: its leading slash first.
  const QString folder = QDir::toNativeSeparators(dataFolder());
  EXPECT_TRUE(message.endsWith(ltrIsolate(folder))) << message.toStdString();
  EXPECT_EQ(drawnMessage(message).split(QLatin1Char('\n')).last(), folder);
}
