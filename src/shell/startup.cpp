#include "shell/startup.h"

#include "books/schema/schema_upgrade.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QProcess>
#include <QRawFont>
#include <QStringDecoder>
#include <QTextStream>
#include <cmath>

#include "books/books_writer.h"
#include "books/fiscal_year.h"
#include "books/schema/schema_upgrade.h"
#include "foundation/db/database.h"
#include "foundation/db/judged_files.h"
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/settings_pref_db.h"
#include "foundation/settings/settings_new_pref.h"
#include "foundation/settings/settings_pref_mng.h"
#include "foundation/text/bidi_text.h"
#include "foundation/text/values.h"
#include "shell/maintenance.h"
#include "shell/shell_texts.h"
#include "shell/update_check.h"

using namespace shelltext;

namespace startup {

int versionNumber(double version) { return static_cast<int>(std::lround(version * 10000.0)); }
// One version for the whole program: the maintenance commands' own.
int programVersionNumber() { return ::programVersionNumber(); }
QString programVersionText() { return ::programVersion(); }

// ---------------------------------------------------------------- files

namespace {
QString inFolder(const QString& folder, const QString& name) { return QDir(folder).filePath(name); }

void restoreFromPending(const QString& folder, const QString& name, const QString& pending) {
  const QString target = inFolder(folder, name);
  if (QFile::exists(target)) return;
  QFile::rename(inFolder(folder, pending), target);  // a failed move is ignored
}
}  // namespace

void restoreHeaderFooterFiles(const QString& folder) {
  restoreFromPending(folder, QStringLiteral("FFOOTER_U.SAD"), QStringLiteral("FFOOTER_U_.SAD"));
  restoreFromPending(folder, QStringLiteral("FHEADER_U.SAD"), QStringLiteral("FHEADER_U_.SAD"));
}

QString versionMarkerName() { return QStringLiteral("v") + programVersionText() + QStringLiteral(".sad"); }

bool versionMarkerOk(const QString& programFolder) {
  const QDir dir(programFolder);
  const QStringList markers = dir.entryList({QStringLiteral("v*.sad")}, QDir::Files);
  return markers.isEmpty() || markers.contains(versionMarkerName(), Qt::CaseInsensitive);
}

// ---------------------------------------------------------------- fonts

QString PersianFonts::install() {
  struct Face {
    const char* regular;
    const char* bold;
  };
  static const Face faces[] = {
      {"/usr/share/fonts/truetype/noto/NotoNaskhArabic-Regular.ttf",
       "/usr/share/fonts/truetype/noto/NotoNaskhArabic-Bold.ttf"},
      {"/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf",
       "/usr/share/fonts/truetype/noto/NotoSansArabic-Bold.ttf"},
      {"/usr/share/fonts/truetype/farsiweb/nazli.ttf", "/usr/share/fonts/truetype/farsiweb/nazlib.ttf"},
  };
  for (const Face& f : faces) {
    if (!QFile::exists(QLatin1String(f.regular))) continue;
    const int id = QFontDatabase::addApplicationFont(QLatin1String(f.regular));
    if (id < 0) continue;
    ids_ << id;
    const int bold = QFontDatabase::addApplicationFont(QLatin1String(f.bold));
    if (bold >= 0) ids_ << bold;
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? QString() : families.first();
  }
  return QString();
}

void PersianFonts::remove() {
  for (int id : std::as_const(ids_)) QFontDatabase::removeApplicationFont(id);
  ids_.clear();
}

// ---------------------------------------------------------------- Persian letters

QStringList fontFamiliesToCheck() {
  QStringList families = QFontDatabase::families(QFontDatabase::Arabic);
  for (const QString& f : QFontDatabase::families())
    if (!families.contains(f)) families << f;
  return families;
}

QString familyWithPersianLetters(const QStringList& families) {
  // The letters Persian adds to the Arabic alphabet, the Persian forms of
  // kaf and yeh, and two letters they join with.
  static const char16_t letters[] = {0x067E, 0x0686, 0x0698, 0x06AF, 0x06A9, 0x06CC, 0x0627, 0x0628};
  for (const QString& family : families) {
    QFont font(family);
    font.setStyleStrategy(QFont::NoFontMerging);
    // A family the system does not have comes back as another one ("Name
    // [Foundry]" names one of two families of the same name).
    const QString plainName = family.section(QStringLiteral(" ["), 0, 0);
    if (QFontInfo(font).family().compare(plainName, Qt::CaseInsensitive) != 0) continue;
    const QRawFont raw = QRawFont::fromFont(font, QFontDatabase::Arabic);
    // Without any font file Qt draws boxes, which "hold" every letter: a
    // real font has its table of characters.
    if (!raw.isValid() || raw.fontTable("cmap").isEmpty()) continue;
    bool all = true;
    for (char16_t c : letters) all = all && raw.supportsCharacter(QChar(c));
    if (all) return family;
  }
  return QString();
}

bool checkPersianSupport(const QStringList& families) {
  if (!getValidateFarsi()) return true;
  if (!familyWithPersianLetters(families).isEmpty()) return true;
  warn(programCaption(), noPersianFont() + ltrIsolate(persianFontInstallCommand()));
  return false;
}

// ---------------------------------------------------------------- update

QString updaterProgramPath(const QString& programFolder) {
  return QDir(programFolder).filePath(QStringLiteral("daftar-updater"));
}

bool updateWaiting(const QString& dataFolder, const QString& programFolder) {
  const IniFile ini(inFolder(dataFolder, QStringLiteral("updateInfo.ini")));
  // A recorded version that is no version (no number, or past the range of
  // versions) waits for nothing.
  bool ok = false;
  const int downloaded = updateVersionNumber(
      ini.readString(QStringLiteral("gen"), QStringLiteral("lastDownloadedVersion"), QStringLiteral("0")), &ok);
  if (!ok || downloaded <= programVersionNumber()) return false;
  // Offered only when the unpacked update and the program that installs it
  // are both really there.
  const QString folder = ini.readString(QStringLiteral("gen"), QStringLiteral("lastFolderName"));
  if (folder.isEmpty()) return false;
  const QFileInfo unpacked(QDir::isAbsolutePath(folder) ? folder : inFolder(dataFolder, folder));
  if (!unpacked.isDir()) return false;
  return QFileInfo(updaterProgramPath(programFolder)).isExecutable();
}

bool startUpdater(const QString& programFolder, const QString& dataFolder) {
  const QString program = updaterProgramPath(programFolder);
  if (QProcess::startDetached(program, {QStringLiteral("--data"), dataFolder}, programFolder)) return true;
  fail(programCaption(), updaterFailed() + ltrIsolate(program));
  return false;
}

// ---------------------------------------------------------------- DataBase.txt

QString connectionFilePath(const QString& dataFolder) { return inFolder(dataFolder, QStringLiteral("DataBase.txt")); }

QString defaultConnectionString(const QString& dataFolder) { return inFolder(dataFolder, QStringLiteral("daftar.db")); }

QString readConnectionString(const QString& dataFolder, bool isClient) {
  const QString path = connectionFilePath(dataFolder);
  QString text;
  if (QFile::exists(path)) {
    JudgedFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
      fail(programCaption(), connectError() + QLatin1Char('\r') + fileErrorText(path, f.errorString()));
      return QString();
    }
    QTextStream in(&f);
    text = in.readLine().trimmed();
  } else if (!isClient) {
    text = defaultConnectionString(dataFolder);
  }
  // A network client works on the server's books: without its connection
  // file it has none, and an empty database made here would take its
  // documents. The embedded default is for a single computer only.
  if (text.isEmpty()) {
    fail(programCaption(), connectError() + QLatin1Char('\r') + noConnectionString() + QLatin1Char('\r') + ltrIsolate(path));
    return QString();
  }
  if (!isClient) return text;
  if (ask(programCaption(), askConnectionRight() + text) &&
      !text.isEmpty())
    return text;
  InputBoxRequest r;
  r.caption = connectCaption();
  r.prompt = connectPrompt();
  r.defaultText = text;
  r.format = sengtext;
  r.maxDigits = 255;
  const QString typed = inputBox(r).trimmed();
  if (typed.isEmpty()) return QString();
  JudgedSaveFile out(path);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Text) || out.write(typed.toUtf8() + '\n') < 0 || !out.commit()) {
    fail(programCaption(), connectError() + QLatin1Char('\r') + fileErrorText(path, out.errorString()));
    return QString();
  }
  return typed;
}

// ---------------------------------------------------------------- version gates

QString dataVersionKey() { return ::dataVersionKey(); }
int readDataVersion(Database& mainDb) { return ::readDataVersion(mainDb); }
void recordDataVersion(Database& mainDb, int version) { ::recordDataVersion(mainDb, version); }

namespace {
// Sets a counter text of `anums` to at least `floor`; a higher counter stays.
void raiseCounter(Database& db, const QString& column, int floor) {
  const QVariant v = db.scalar(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM anums WHERE akey = 1"));
  if (!v.isValid()) return;
  bool ok = false;
  const qint64 now = v.toString().trimmed().toLongLong(&ok);
  if (ok && now >= floor) return;
  // Matched on the text read, so a counter another computer moved meanwhile stays.
  writeBooks(db, [&](TableWriter& w) {
    w.update(QStringLiteral("anums"), {setTo(column, QString::number(floor))},
             {eq(QStringLiteral("akey"), 1), eq(column, v.toString())});
  });
}
}  // namespace

GateResult runVersionGates(Database& mainDb, const QString& folder, const std::function<void()>& structureUpdate) {
  GateResult r;
  const int v = ::readDataVersion(mainDb);
  r.dataVersion = v;
  if (v <= 96300) QFile::remove(inFolder(folder, QStringLiteral("frmsearchKala_grid")));
  r.taxLocationsOutdated = v < 98100;
  if (v <= 103900) QFile::remove(inFolder(folder, QStringLiteral("GSize/gF2Gardesh")));
  if (v <= 111200) {
    raiseCounter(mainDb, QStringLiteral("ghabznum"), 99);
    raiseCounter(mainDb, QStringLiteral("faknums"), 499);
  }
  if (v <= 112700) QFile::remove(inFolder(folder, QStringLiteral("GSize/repfish")));
  // An older data version is offered the update; a layout older than this
  // build's is brought in by the same call without the offer.
  r.structureUpdateOffered = v < programVersionNumber();
  if ((r.structureUpdateOffered || recordedSchemaVersion(mainDb) < kSchemaVersion) && structureUpdate) structureUpdate();
  return r;
}

// ---------------------------------------------------------------- fiscal year

void createFirstYear(Database& mainDb) {
  try {
    // The guard looks again inside the transaction that makes the year: a
    // computer started at the same moment may have made it meanwhile, and
    // then nothing is made and nothing is shown.
    if (FiscalYearGuard::getActiveYearId(mainDb) == QLatin1String("-1"))
      FiscalYearGuard::createFirstYear(mainDb, FiscalYearGuard::today().left(4));
  } catch (const std::exception& e) {
    showDlg(0, programCaption(), failureText(firstYearError(), e));
  }
}

// ---------------------------------------------------------------- legacy settings

QStringList legacySettingsGroups() {
  return {QStringLiteral("allchecks"), QStringLiteral("ANBAR"),    QStringLiteral("ASHKHAS"),   QStringLiteral("CHECKKH"),
          QStringLiteral("CHECKP"),    QStringLiteral("CHECKS"),   QStringLiteral("FAKTOR"),    QStringLiteral("Havalehd"),
          QStringLiteral("Havalehp"),  QStringLiteral("HAZINEH"),  QStringLiteral("KALALIST"),  QStringLiteral("KOL"),
          QStringLiteral("MASHKHAS"),  QStringLiteral("PREF"),     QStringLiteral("PRNPREF"),   QStringLiteral("rooznameh")};
}

namespace {
// The file of a group, whatever the case of its name on disk.
QString legacyFile(const QString& folder, const QString& group) {
  const QString wanted = group + QStringLiteral(".sad");
  const QStringList found = QDir(folder).entryList({QStringLiteral("*.sad")}, QDir::Files);
  for (const QString& f : found)
    if (f.compare(wanted, Qt::CaseInsensitive) == 0) return inFolder(folder, f);
  return inFolder(folder, wanted);
}

QString decodeAnsi(const QByteArray& bytes) {
  // The legacy files were written in the Persian Windows code page.
  QStringDecoder decoder("windows-1256");
  if (decoder.isValid()) return decoder.decode(bytes);
  return QString::fromLatin1(bytes);
}
}  // namespace

bool copyOldSettings(Database& prefDb, const QString& folder, bool announce, bool onlyWhenPresent) {
  const QStringList groups = legacySettingsGroups();
  if (onlyWhenPresent) {
    bool any = false;
    for (const QString& g : groups) any = any || QFile::exists(legacyFile(folder, g));
    if (!any) return true;
  }
  try {
    for (const QString& group : groups) {
      JudgedFile f(legacyFile(folder, group));
      if (!f.open(QIODevice::ReadOnly)) throw AppError(fileErrorText(f.fileName(), f.errorString()));
      const QByteArray data = f.readAll();
      constexpr int kRecord = 27;
      for (int i = 0; (i + 1) * kRecord <= data.size(); ++i) {
        const QByteArray rec = data.mid(i * kRecord, kRecord);
        const int len = qMin<int>(static_cast<unsigned char>(rec.at(0)), kRecord - 1);
        writePref(prefDb, decodeAnsi(rec.mid(1, len)), group, i);
      }
    }
  } catch (const DbError& e) {
    showDlg(0, programCaption(), failureText(oldSettingsCopyError(), e));
    return false;
  } catch (const AppError& e) {
    showDlg(0, programCaption(), failureText(oldSettingsCopyError(), e));
    return false;
  }
  if (announce) showDlg(1, programCaption(), oldSettingsCopied());
  return true;
}

// ---------------------------------------------------------------- closing

bool rollbackLeftOpenTransaction(std::unique_ptr<Database>& mainDb) {
  if (!mainDb || !mainDb->inTransaction()) return false;
  fail(programCaption(), transactionLeftOpen());
  const ConnectionInfo info = mainDb->info();
  mainDb.reset();  // closing the connection rolls the open transaction back
  try {
    mainDb = Database::open(info);
  } catch (const DbError&) {
    mainDb.reset();
  }
  return true;
}

}  // namespace startup
