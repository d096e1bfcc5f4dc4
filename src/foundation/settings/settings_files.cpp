/*
 * Names the ini files of the data folder in one place; each call asks dataPath() again, so no path
 * is kept here.
 */
#include "foundation/settings/settings_files.h"

#include "foundation/settings/data_folder.h"

QString programIniPath() { return dataPath(QStringLiteral("daftar.ini")); }
QString activationDataPath() { return dataPath(QStringLiteral("activationData.ini")); }
QString panelStatesPath() { return dataPath(QStringLiteral("pnlStates.ini")); }
QString posPrefPath() { return dataPath(QStringLiteral("POS_Pref.ini")); }
QString updateInfoPath() { return dataPath(QStringLiteral("updateInfo.ini")); }
