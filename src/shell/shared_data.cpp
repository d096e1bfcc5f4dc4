#include "shell/shared_data.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QThread>

#include "foundation/db/database.h"
#include "foundation/db/db_texts.h"
#include "shell/maintenance_texts.h"
#include "foundation/messages.h"

namespace {

TKDM* g_instance = nullptr;
constexpr int kCounterAttempts = 50;

const QString& counterColumn(const QString& column) {
  if (column.compare(TKDM::personnelCounter(), Qt::CaseInsensitive) != 0 &&
      column.compare(TKDM::serviceCounter(), Qt::CaseInsensitive) != 0)
    throw AppError(QStringLiteral("no such receipt counter: ") + column);
  return column;
}

QString readCounter(Database& db, const QString& column) {
  const QVariant v = db.scalar(QStringLiteral("SELECT %1 FROM anums WHERE akey = 1").arg(column));
  if (!v.isValid()) throw DbError(dbtext::rowChangedByOthers(), DbError::Kind::RowChanged);
  return v.toString();
}

// The restaurant program's database: its connection string is the first line
// of DataBase2.txt. An SQLite file must exist already: opening never makes one.
std::unique_ptr<Database> openRestaurant(const QString& folder) {
  QFile f(QDir(folder).filePath(QStringLiteral("DataBase2.txt")));
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) throw AppError(f.fileName() + QStringLiteral(": ") + f.errorString());
  const QString line = QString::fromUtf8(f.readLine()).trimmed();
  QString error;
  const auto info = ConnectionInfo::parse(line, &error);
  if (!info) throw AppError(error);
  if (info->engine == Engine::SQLite && !QFileInfo::exists(info->path))
    throw AppError(info->path + QStringLiteral(": file not found"));
  auto db = Database::open(*info);
  // Read only: this program never writes into the other program's data.
  db->execRaw(db->isSQLite() ? QStringLiteral("PRAGMA query_only = 1")
                             : QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY"));
  return db;
}

}  // namespace

TKDM::TKDM(Database& main, const QString& dataFolder, bool restaurantMode) : main_(main) {
  if (!restaurantMode) return;
  try {
    radc_ = openRestaurant(dataFolder);
  } catch (const std::exception& e) {
    radc_.reset();
    showMsgBox(QLatin1Char('e'), QString(), mtext::restaurantConnectError() + exceptionText(e));
  }
}

TKDM::~TKDM() {
  if (g_instance == this) g_instance = nullptr;
}

TKDM* TKDM::instance() { return g_instance; }
void TKDM::setInstance(TKDM* kdm) { g_instance = kdm; }

QString TKDM::nextCounterValue(const QString& stored) {
  QString prefix, digits;
  for (const QChar c : stored) {
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digits += c;
    else prefix += c;
  }
  // Decimal text plus one, of any length.
  QString n = digits;
  int i = n.size() - 1;
  for (; i >= 0; --i) {
    if (n[i] == QLatin1Char('9')) {
      n[i] = QLatin1Char('0');
    } else {
      n[i] = QChar(n[i].unicode() + 1);
      break;
    }
  }
  if (i < 0) n.prepend(QLatin1Char('1'));
  while (n.size() > 1 && n.startsWith(QLatin1Char('0'))) n.remove(0, 1);
  return prefix + n;
}

QString TKDM::NextNum(const QString& column) {
  const QString col = counterColumn(column);
  for (int attempt = 1;; ++attempt) {
    Transaction tx(main_);
    const QString old = readCounter(main_, col);
    const QString next = nextCounterValue(old);
    // Stored only over the value read: another computer that was first makes
    // this change nothing, and the number is taken again.
    const int changed =
        main_.exec(QStringLiteral("UPDATE anums SET %1 = ? WHERE akey = 1 AND %1 = ?").arg(col), {next, old});
    if (changed == 1) {
      tx.commit();
      return next;
    }
    tx.rollback();
    if (attempt >= kCounterAttempts) throw DbError(dbtext::rowChangedByOthers(), DbError::Kind::RowChanged);
    QThread::msleep(QRandomGenerator::global()->bounded(1, 5 + attempt));
  }
}

QString TKDM::showNextNum(const QString& column) {
  try {
    return nextCounterValue(readCounter(main_, counterColumn(column)));
  } catch (const std::exception& e) {
    showDlg(0, QString(), mtext::processErrorLine() + exceptionText(e));
    throw;
  }
}

QStringList TKDM::columnValues(const QString& sql, int column) {
  QStringList out;
  QSqlQuery q = main_.query(sql);
  while (q.next()) out << q.value(column).toString();
  return out;
}
