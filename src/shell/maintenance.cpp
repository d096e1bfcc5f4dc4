#include "shell/maintenance.h"

#include "books/books_writer.h"
#include "books/fiscal_year.h"
#include "books/schema/schema.h"
#include "books/schema/schema_upgrade.h"
#include "foundation/change_notifier.h"
#include "foundation/db/database.h"
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "foundation/settings/settings_new_pref.h"
#include "foundation/settings/settings_password.h"
#include "foundation/settings/settings_pref_mng.h"
#include "persons/person_texts.h"
#include "persons/tax_locations.h"
#include "photo/photo_defaults.h"
#include "printing/table_import.h"
#include "shell/maintenance_texts.h"

// The key of the deletion of all data's transaction (books/fiscal_year.h);
// its definition is seen here alone.
class AllDataDeletionKey {
 public:
  static YearAloneKey make() { return YearAloneKey(); }
};

namespace {

bool refuseUnlessAdministrator(const MaintenanceContext& ctx) {
  if (isAdministrator(ctx.currentUser)) return false;
  inform(QString(), mtext::adminOnly());
  return true;
}

// Equal texts in a time that does not depend on where they differ.
bool sameInConstantTime(const QByteArray& a, const QByteArray& b) {
  unsigned char diff = a.size() == b.size() ? 0 : 1;
  const QByteArray& other = a.size() == b.size() ? b : a;
  for (qsizetype i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ other[i]);
  return diff == 0;
}

}  // namespace

bool isAdministrator(const QString& user) { return user == mtext::administrator(); }

QString deleteAllPasswordKey() { return QStringLiteral("DelAllPass"); }
QString defaultDeleteAllPassword() { return QStringLiteral("590726461597"); }

void setDeleteAllPassword(Database& db, const QString& password) {
  if (password.isEmpty()) throw AppError(QStringLiteral("the delete-all password cannot be empty"));
  PrefMngStore(db).writeString(deleteAllPasswordKey(), hashSecret(password));
}

bool checkDeleteAllPassword(Database& db, const QString& typed) {
  if (typed.isEmpty()) return false;
  const QString record = PrefMngStore(db).readString(deleteAllPasswordKey(), QString());
  if (isSecretHash(record)) return verifySecret(typed, record);
  return sameInConstantTime(typed.toUtf8(), defaultDeleteAllPassword().toUtf8());
}

DefaultRowsOptions standardDefaultRowsOptions(bool photoStudioMode, bool showDoneMessage) {
  DefaultRowsOptions o;
  o.photoStudioMode = photoStudioMode;
  o.ensurePhotoStudioDefaults = [](Database& db) { ensurePhotoStudioDefaults(db); };
  o.taxLocations = [](Database& db) { rebuildTaxLocations(db); };
  o.showDoneMessage = showDoneMessage;
  return o;
}

NewDatabaseFill newDatabaseFill(bool photoStudioMode) {
  return [photoStudioMode](Database& db) {
    rebuildDefaultRows(db, standardDefaultRowsOptions(photoStudioMode, false));
    // The books are whole before any other computer can open them (the fill
    // runs in the transaction that makes them, under the lock of the making):
    // a start that opens them a moment later finds the layout's and this
    // version recorded and the first year made, and neither offers the
    // structure update nor makes a year of its own.
    completeNewLayout(db);
    recordDataVersion(db, programVersionNumber());
    FiscalYearGuard::createFirstYear(db, FiscalYearGuard::today().left(4));
  };
}

void deleteAllData(Database& db, const DefaultRowsOptions& rows) {
  // Tables of no current layout go first.
  for (const char* obsolete : {"cheque", "chequeItems"})
    if (db.tableExists(QLatin1String(obsolete))) db.execRaw(QStringLiteral("DROP TABLE ") + QLatin1String(obsolete));

  {
    // The years go with everything else: no save runs beside the emptying.
    YearAloneTransaction tx(db, AllDataDeletionKey::make());
    // Kept through the emptying: the password, and the two version records,
    // since the layout and the updates done on it stay as they were.
    const bool hasPrefs = db.tableExists(QStringLiteral("Pref_Mng"));
    const QString password = hasPrefs ? PrefMngStore(db).readString(deleteAllPasswordKey(), QString()) : QString();
    const int dataVersion = readDataVersion(db);
    const int layoutVersion = recordedSchemaVersion(db);
    const QList<TableDef>& tables = schemaTables();
    // Tables that others refer to come first in the schema: empty them last.
    for (auto it = tables.crbegin(); it != tables.crend(); ++it) tx.writer().removeAll(it->name);
    // The keys start again from the first.
    if (db.isPostgres()) {
      for (const TableDef& t : tables)
        for (const ColumnDef& c : t.columns)
          if (c.type == ColType::AutoNumber)
            db.scalar(QStringLiteral("SELECT setval(pg_get_serial_sequence(?, ?), 1, false)"),
                      {t.name.toLower(), c.name.toLower()});
    } else {
      db.exec(QStringLiteral("DELETE FROM sqlite_sequence"));
    }
    if (!password.isEmpty()) PrefMngStore(db).writeString(deleteAllPasswordKey(), password);
    if (dataVersion > 0) PrefMngStore(db).writeInt(dataVersionKey(), dataVersion);
    if (layoutVersion > 0) PrefMngStore(db).writeInt(schemaVersionKey(), layoutVersion);
    tx.commit();
  }
  db.clearStatementCache();
  // The emptied data has no VAT switch and no seasonal report.
  setTTMSRepEnabled(false);

  inform(mtext::deleteCaption(), mtext::allDeleted());
  inform(QString(), mtext::rowsWillBeRebuilt());
  rebuildDefaultRows(db, rows);
  // Every table changed: the shared sets (the goods search set) and every
  // open list read the emptied data.
  QStringList everyTable;
  for (const TableDef& t : schemaTables()) everyTable << t.name;
  ChangeNotifier::announce({everyTable, false});
}

bool runDeleteAllCommand(const MaintenanceContext& ctx) {
  if (refuseUnlessAdministrator(ctx)) return false;
  if (ctx.childWindowsOpen) {
    inform(mtext::deleteCaption(), mtext::closeAllWindows());
    return false;
  }
  const QString caption = mtext::deleteDataCaption();
  if (!confirm(caption, mtext::deleteAllQuestion())) return false;

  InputBoxRequest ask;
  ask.caption = caption;
  ask.prompt = mtext::typePassword();
  ask.format = spasswprdtext;
  const QString typed = inputBox(ask);
  if (typed.isEmpty()) return false;
  if (!checkDeleteAllPassword(ctx.db, typed)) {
    fail(caption, mtext::wrongPassword());
    return false;
  }
  if (!confirm(caption, mtext::deleteAllQuestion(), DefaultAnswer::Yes, {.errorPicture = true})) return false;
  if (showDlg(0, caption, mtext::deleteAllQuestion(), MB_YESNO, 10, QStringLiteral("tahoma")) != MR_YES) return false;

  try {
    deleteAllData(ctx.db, standardDefaultRowsOptions(ctx.photoStudioMode, true));
  } catch (const std::exception& e) {
    fail(mtext::deleteCaption(), mtext::processError());
    failWith(QString(), QString(), e);
    return false;
  }
  return true;
}

QString programVersion() { return QStringLiteral("12.64"); }
int programVersionNumber() { return qRound(programVersion().toDouble() * 10000.0); }

QString dataVersionKey() { return QStringLiteral("DATA_VERSION"); }

int readDataVersion(Database& db) {
  if (!db.tableExists(QStringLiteral("Pref_Mng"))) return 0;
  return PrefMngStore(db).readInt(dataVersionKey(), 0);
}

void recordDataVersion(Database& db, int version) {
  if (readDataVersion(db) >= version) return;
  PrefMngStore(db).writeInt(dataVersionKey(), version);
}

bool structureUpdateDue(Database& db) { return readDataVersion(db) < programVersionNumber(); }

bool runStructureUpdate(const MaintenanceContext& ctx) {
  const SchemaUpgradeResult r = upgradeSchema(ctx.db);
  if (!r.refusal.isEmpty()) {
    warn(mtext::structureCommand(), r.refusal);
    return false;
  }
  if (!r.ok) {
    fail(mtext::structureCommand(), mtext::processError() + QStringLiteral("\r\n") + r.failedStep + QStringLiteral("\r\n") + r.error);
    return false;
  }
  // The letters: the conversion reports its own failure, which does not undo
  // the upgrade but ends the update before the data version is recorded.
  const YehKafOptions letters{false, {}};
  const YehKafResult converted =
      ctx.runYehKaf ? ctx.runYehKaf(letters) : convertYehKaf(ctx.db, ctx.dataFolder, letters);
  if (!converted.ok) return false;

  inform(QString(), mtext::rowsWillBeRebuilt());
  try {
    rebuildDefaultRows(ctx.db, standardDefaultRowsOptions(ctx.photoStudioMode, true));
    recordDataVersion(ctx.db, programVersionNumber());
  } catch (const std::exception& e) {
    failWith(mtext::structureCommand(), mtext::processError() + QStringLiteral("\r\n"), e);
    return false;
  }
  showDlg(1, QString(), mtext::operationDone());
  return true;
}

bool runYehKafCommand(const MaintenanceContext& ctx) {
  if (!ask(QString(), mtext::yehTakesLong(), DefaultAnswer::No, {.fontSize = 12})) return false;
  const YehKafOptions again{true, {}};
  const YehKafResult r = ctx.runYehKaf ? ctx.runYehKaf(again) : convertYehKaf(ctx.db, ctx.dataFolder, again);
  // A refusal or a failure was told as such; only work done is "done".
  if (r.ok) showDlg(1, QString(), mtext::yehFinished());
  return r.ok;
}

bool runStructureCommand(const MaintenanceContext& ctx) {
  if (refuseUnlessAdministrator(ctx)) return false;
  return runStructureUpdate(ctx);
}

bool runRebuildRowsCommand(const MaintenanceContext& ctx) {
  if (refuseUnlessAdministrator(ctx)) return false;
  try {
    rebuildDefaultRows(ctx.db, standardDefaultRowsOptions(ctx.photoStudioMode, true));
  } catch (const std::exception& e) {
    failWith(QString(), mtext::processError(), e);
    return false;
  }
  return true;
}

bool runTaxLocationImportCommand(const MaintenanceContext& ctx, const QString& path) {
  if (refuseUnlessAdministrator(ctx)) return false;
  const QString caption = persontext::taxImportCaption();
  try {
    const TaxLocationFile file = readTaxLocationFile(path);
    const TaxLocationImport r = importTaxLocations(ctx.db, file);
    inform(caption, taxImportReport(r));
  } catch (const DbError& e) {
    failWith(caption, mtext::processError() + QStringLiteral("\r\n"), e);
    return false;
  } catch (const AppError& e) {
    fail(caption, e.text());
    return false;
  } catch (const std::exception& e) {
    // Memory that ran out, or another error of the reader.
    fail(caption, importErrorText(e));
    return false;
  }
  return true;
}

bool runRebuildBracesCommand(const MaintenanceContext& ctx) {
  if (refuseUnlessAdministrator(ctx)) return false;
  try {
    rebuildBraces(ctx.db);
  } catch (const std::exception& e) {
    failWith(QString(), QStringLiteral("removing {}: "), e);
    return false;
  }
  showDlg(1, QString(), mtext::operationDone());
  return true;
}
