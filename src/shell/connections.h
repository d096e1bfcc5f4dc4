#pragma once
// The three connections of the program: the main database (`adc`), the
// settings database (`adc_pref`, table `tbl_Pref`) and the users database
// (`adc_users`, table `TUNames`). All three are used from the main thread only.

#include <memory>

#include "foundation/db/database.h"

struct AppConnections {
  std::unique_ptr<Database> adc;
  std::unique_ptr<Database> adc_pref;
  std::unique_ptr<Database> adc_users;
  bool prefCreated = false;  // the settings store was new at this start
};

// File names of the two local databases in the data folder.
QString settingsDatabaseFile();
QString usersDatabaseFile();

// Opens (creating when missing) an SQLite file that only this user may read.
std::unique_ptr<Database> openLocalDatabase(const QString& path);

// Opens the settings and users databases of the data folder. The main
// connection is opened by the start-up from DataBase.txt.
void openLocalConnections(AppConnections& connections);
