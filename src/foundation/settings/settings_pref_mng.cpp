/*
 * Reads and writes settings in the table Pref_Mng and converts their texts. Reads query the
 * database directly, while writes go through a function that setWriter() must have set before.
 * setMainConnection() must come before getInstance(), which makes the shared store on first use.
 */
#include "foundation/settings/settings_pref_mng.h"

#include <QLocale>
#include <QSqlQuery>
#include <memory>

#include "foundation/db/database.h"
#include "foundation/settings/ini_file.h"

bool settingTextToBool(const QString& text) {
  const QString t = text.trimmed();
  if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
  if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
  bool ok = false;
  // The C locale fixes "." as the decimal sign whatever the computer's settings: "-1" and "0.5"
  // read true, "0.0" false.
  const double v = QLocale::c().toDouble(t, &ok);
  if (ok) return v != 0;
  int i = 0;
  // A second try, for integer forms the floating-point reading refuses.
  if (IniFile::parseInt(t, &i)) return i != 0;
  throw AppError(QStringLiteral("مقدار «%1» یک مقدار بله/خیر درست نیست").arg(text));
}

int settingTextToInt(const QString& text) {
  int v = 0;
  if (!IniFile::parseInt(text, &v)) throw AppError(QStringLiteral("مقدار «%1» یک عدد صحیح درست نیست").arg(text));
  return v;
}

QString settingBoolText(bool value) { return value ? QStringLiteral("-1") : QStringLiteral("0"); }

namespace {
Database* g_main = nullptr;
std::unique_ptr<PrefMngStore> g_instance;
}  // namespace

PrefMngStore::PrefMngStore(Database& db) : db_(db) {}

void PrefMngStore::setMainConnection(Database* db) {
  // The instance holds a reference to the old database, so it goes first; references got from
  // getInstance() end with it.
  g_instance.reset();
  g_main = db;
}

PrefMngStore& PrefMngStore::getInstance() {
  if (!g_instance) {
    if (!g_main) throw AppError(QStringLiteral("Pref_Mng: the main connection is not open"));
    g_instance = std::make_unique<PrefMngStore>(*g_main);
  }
  return *g_instance;
}

void PrefMngStore::freeMemories() { g_instance.reset(); }

QString PrefMngStore::readString(const QString& key, const QString& def) const {
  QSqlQuery q = db_.query(QStringLiteral("SELECT aValue FROM Pref_Mng WHERE akey = ?"), {key});
  if (!q.next()) return def;
  return q.value(0).toString();
}

bool PrefMngStore::readBoolean(const QString& key, bool def) const {
  // The default passes through the same conversion (true to "-1" and back). It covers a missing
  // row only; a stored text that cannot be converted raises AppError.
  return settingTextToBool(readString(key, settingBoolText(def)));
}

int PrefMngStore::readInt(const QString& key, int def) const {
  return settingTextToInt(readString(key, QString::number(def)));
}

namespace {

PrefMngStore::Writer& prefMngWriter() {
  // Made on first use, so setWriter() may be called while static objects of other files are still
  // being built.
  static PrefMngStore::Writer writer;
  return writer;
}

}  // namespace

void PrefMngStore::setWriter(Writer writer) { prefMngWriter() = std::move(writer); }

void PrefMngStore::writeString(const QString& key, const QString& value) {
  // The table is one of the main database's, written through the books'
  // door alone.
  if (!prefMngWriter()) throw AppError(QStringLiteral("Pref_Mng: no writer of the main database"));
  prefMngWriter()(db_, key, value);
}

void PrefMngStore::writeBoolean(const QString& key, bool value) { writeString(key, settingBoolText(value)); }

void PrefMngStore::writeInt(const QString& key, int value) { writeString(key, QString::number(value)); }
