#include "fiscal/exclusive_access.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

#include "foundation/db/database.h"
#include "foundation/messages.h"

namespace {
const QString kCaption = QStringLiteral("** *  *   * توجه *   *  * **");
}

bool othersConnected(Database& db) {
  if (db.isPostgres()) {
    // Sessions of this program are tagged with its process; other processes count.
    return db.scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname=current_database() "
                                    "AND pid<>pg_backend_pid() AND application_name<>?"),
                     {Database::applicationName()})
               .toInt() > 0;
  }
  // On SQLite every open connection of the shared file holds a lock on it: a
  // probe that takes the file exclusively succeeds only when nobody else is there.
  bool others = false;
  db.reconnect([&] {
    const QString name = QStringLiteral("exclusive-probe-") + QUuid::createUuid().toString(QUuid::Id128);
    {
      QSqlDatabase probe = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
      probe.setDatabaseName(db.info().path);
      probe.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=200"));
      if (!probe.open()) {
        others = true;
      } else {
        QSqlQuery q(probe);
        others = !(q.exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE")) && q.exec(QStringLiteral("BEGIN EXCLUSIVE")) &&
                   q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) && q.exec(QStringLiteral("COMMIT")));
        q.finish();
        probe.close();
      }
    }
    QSqlDatabase::removeDatabase(name);
  });
  return others;
}

bool confirmExclusiveAccess(Database& db, bool isClient) {
  if (isClient) {
    inform(kCaption, QStringLiteral("عمل بایگانی فقط از طریق کامپیوتر مرکزی امکان پییر می باشد"), {.fontSize = 11});
    return false;
  }
  if (!ask(kCaption, QStringLiteral("هنگام انجام عمل بایگانی هیچ کاربری به جز خود شما نباید در حال استفاده از برنامه باشد \rدر صورتی که چنین می باشد ، دکمه «بلی» را انتخاب کنید"), DefaultAnswer::No, {.fontSize = 11})) return false;
  if (!confirm(kCaption, QStringLiteral("در صورتی که کاربران دیگری در حال استفاده از برنامه باشند\r****!! !!!!!! اطلاعات ناقص خواهند شد !!!!!! !!****\rدر صورتی که کاربران دیگر در حال استفاده از برنامه نمی باشنددکمه بلی را بفشارید"), DefaultAnswer::No, {.fontSize = 11})) return false;
  if (showDlg(0, kCaption, QStringLiteral("آیا فقط خود شما در حال استفاده از برنامه حسابداری می باشید؟\r\nدر صورتی که چنین نباشد\r\n* *  *  *اطلاعات ناقص خواهند شد* *  *   *"), MB_YESNO, 10, QStringLiteral("Tahoma"), 0, true) != MR_YES) return false;
  if (othersConnected(db)) throw AppError(QStringLiteral("کاربران دیگر در حال استفاده از برنامه می باشند"));
  return true;
}
