/*
 * Turns the text typed in the query editor into a runnable query, keeps queries as numbered files,
 * and runs the maintenance actions that change data. Parameter calls in the text are replaced one
 * function at a time with computed dates or with what the user types in a box, and one cancelled
 * box abandons the whole query. The menu is rebuilt from the files in the saved queries folder, so
 * a file's number fixes its place and its first line gives the caption. The time, row and size
 * limits are read from the ini file at each call. Maintenance passes one shared gate before
 * anything touches the database.
 */
#include "shell/query_tool.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

#include "books/books_writer.h"
#include "books/schema/schema_upgrade.h"
#include "books/session.h"
#include "foundation/db/database.h"
#include "foundation/db/db_texts.h"
#include "foundation/exported_files.h"
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "foundation/picked_files.h"
#include "foundation/settings/data_folder.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/settings_files.h"
#include "foundation/settings/settings_password.h"
#include "foundation/text/bidi_text.h"
#include "foundation/text/dates.h"
#include "foundation/text/values.h"
#include "shell/query_execute.h"
#include "shell/query_failures.h"
#include "shell/query_runner.h"
#include "shell/query_texts.h"

// ---------------------------------------------------------------- parameters

namespace {

// Decides whether a call asks the user or computes: PlusDays and MinusDays open no box and count
// from the source's today, the others take their value from an input box.
enum class ParamKind { Date, Text, Number, Money, PlusDays, MinusDays };

struct ParamFunction {
  // Lower case and ending in the opening parenthesis, so the argument starts right after the
  // matched name, and the bare word without a parenthesis is left alone in the query.
  const char* name;
  ParamKind kind;
};

// In the order they are replaced.
const ParamFunction kFunctions[] = {
    {"sgettarikh(", ParamKind::Date},   {"sgettext(", ParamKind::Text},      {"sgetnum(", ParamKind::Number},
    {"sgetmoney(", ParamKind::Money},   {"ssumtoday(", ParamKind::PlusDays}, {"ssubtoday(", ParamKind::MinusDays},
};

// A value that cannot be had: its text is shown after the general message.
struct ValueError {
  // The type does not derive from std::exception, so expandQueryParameters needs a catch of its
  // own for it.
  QString text;
};

// The value of one call; nothing after Cancel.
std::optional<QString> valueOf(ParamKind kind, const QString& argument, const QueryParameterSource& source) {
  InputBoxRequest r;
  r.caption = source.caption;
  // What stands between the parentheses becomes the prompt, so sgetnum(Code) asks for "Code".
  r.prompt = argument;
  r.decimalsAllowed = source.decimalsAllowed;
  switch (kind) {
    case ParamKind::PlusDays:
    case ParamKind::MinusDays: {
      bool ok = false;
      // ssubtoday(60) gives the date 60 days before today. A fraction, or a number too big for an
      // int, is refused rather than rounded.
      const int days = argument.trimmed().toInt(&ok);
      if (!ok) throw ValueError{querytext::notWholeNumber() + argument};
      return kind == ParamKind::PlusDays ? shamsiPlusDays(source.today, days) : shamsiMinusDays(source.today, days);
    }
    case ParamKind::Date:
      r.format = starikh;
      // The box opens with the blank mask, so a date left untouched comes back as that mask and is
      // treated below as a cancel.
      r.defaultText = emptyDateMask();
      break;
    case ParamKind::Text:
      r.format = stext;
      break;
    case ParamKind::Number:
      r.format = snum;
      r.maxDigits = 20;
      break;
    case ParamKind::Money:
      r.format = snum_sprator;
      r.maxDigits = 20;
      break;
  }
  const QString typed = inputBox(r);
  // An empty answer cannot be told from Cancel; both stop the expansion without a message.
  if (typed.isEmpty() || (kind == ParamKind::Date && typed == emptyDateMask())) return std::nullopt;
  switch (kind) {
    case ParamKind::Text: {
      // The value stands inside a quoted literal of the query.
      QString v = typed;
      // Doubling the quote keeps it from ending the literal early: O'Neil becomes O''Neil.
      return v.replace(QLatin1Char('\''), QStringLiteral("''"));
    }
    case ParamKind::Number:
    case ParamKind::Money: {
      const QString clean = cleanNumber(typed);
      try {
        // Called only for the exception it throws on a bad number. The cleaned text itself goes
        // into the query, so long numbers lose no digits to floating point.
        toFloat(clean);
      } catch (const ConversionError&) {
        throw ValueError{querytext::notNumber() + typed};
      }
      return clean;
    }
    default:
      return typed;
  }
}

}  // namespace

// Returns the full query, or nullopt when the user cancelled or an error has already been shown.
// The passes follow the table, not the text, so the date boxes come before the text boxes even
// where the text call is written first.
std::optional<QString> expandQueryParameters(const QString& text, const QueryParameterSource& source) {
  QString out = text;
  for (const ParamFunction& f : kFunctions) {
    const QString name = QString::fromLatin1(f.name);
    qsizetype from = 0;
    for (;;) {
      const qsizetype at = out.indexOf(name, from, Qt::CaseInsensitive);
      if (at < 0) break;
      // The first closing parenthesis ends the call, so an argument cannot contain one.
      const qsizetype close = out.indexOf(QLatin1Char(')'), at + name.size());
      // With no closing parenthesis the call runs to the end of the text and its argument stays
      // empty, which leads to the error just below.
      const QString call = close < 0 ? out.mid(at) : out.mid(at, close - at + 1);
      const QString argument = close < 0 ? QString() : out.mid(at + name.size(), close - at - name.size());
      if (argument.trimmed().isEmpty()) {
        fail(source.caption,
                   querytext::emptyArgument() + call + QLatin1Char('\r') + querytext::characterNo() +
                       QString::number(at + 1));
        return std::nullopt;
      }
      std::optional<QString> value;
      try {
        value = valueOf(f.kind, argument, source);
      } catch (const ValueError& e) {
        fail(source.caption, querytext::programError());
        showDlg(0, source.caption, e.text);
        return std::nullopt;
      } catch (const std::exception& e) {
        fail(source.caption, querytext::programError());
        showDlg(0, source.caption, failureText(QString(), e));
        return std::nullopt;
      }
      if (!value) return std::nullopt;
      out.replace(at, call.size(), *value);
      // A value is never searched again, even when it holds a function's name.
      from = at + value->size();
    }
  }
  // The editor's text starts after the word Select, as sampleLines does, so the word is added here
  // and must not be typed.
  return QStringLiteral("Select\r") + out;
}

// ---------------------------------------------------------------- files

QString savedQueriesFolder() { return dataPath(QStringLiteral("new_programs")); }

// True only for files directly in the folder: a subfolder does not count. Both sides are made
// absolute and cleaned first, so "." and ".." parts do not spoil the comparison.
bool isInSavedQueriesFolder(const QString& path) {
  if (path.isEmpty()) return false;
  const QString dir = QDir::cleanPath(QFileInfo(path).absolutePath());
  return dir.compare(QDir::cleanPath(QFileInfo(savedQueriesFolder()).absoluteFilePath()), Qt::CaseInsensitive) == 0;
}

QString savedQueryPath(int number) {
  return QDir(savedQueriesFolder()).filePath(QString::number(number) + QStringLiteral(".dlq"));
}

// The first line of the file is the description and the rest is the query. Line breaks come back
// as \n whatever the file used.
SavedQuery readSavedQuery(const QString& path) {
  QString all = QString::fromUtf8(readPickedFile(path, kSavedQueryBytes));
  // Pairs go first; replacing the lone \r first would turn each \r\n into two line breaks.
  all.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  all.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QStringList lines = all.split(QLatin1Char('\n'));
  // writeSavedQuery ends the file with a line break, which split turns into one empty last piece.
  // Only that one is dropped, so blank lines the user left at the end survive.
  if (lines.size() > 1 && lines.last().isEmpty()) lines.removeLast();
  SavedQuery q;
  q.description = lines.isEmpty() ? QString() : lines.takeFirst();
  q.text = lines.join(QLatin1Char('\n'));
  return q;
}

// The reverse of readSavedQuery: description "D" with text "a\nb" is written as D, a and b, each
// ended by \r\n. The description must be a single line, since a break in it would push its
// remainder into the query on reading. Throws AppError when the file cannot be written.
void writeSavedQuery(const QString& path, const SavedQuery& query) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QString body = query.text;
  body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  body.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QStringList lines{query.description};
  lines += body.split(QLatin1Char('\n'));
  QString error;
  if (!writeExportedFile(path, (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8(), &error))
    throw AppError(error);
}

// Gaps are filled first: with 0.dlq and 2.dlq present the answer is 1. The number is not reserved
// until a file is written under it.
int firstFreeQueryNumber() {
  int n = 0;
  while (QFileInfo::exists(savedQueryPath(n))) ++n;
  return n;
}

// A query already in the folder keeps its file, so adding it again makes no second menu entry.
QString queryFileForAdd(const QString& currentFile) {
  if (isInSavedQueriesFolder(currentFile)) return currentFile;
  return savedQueryPath(firstFreeQueryNumber());
}

QString withQueryExtension(const QString& path) {
  return path.endsWith(QStringLiteral(".dlq"), Qt::CaseInsensitive) ? path : path + QStringLiteral(".dlq");
}

QList<SavedQueryItem> savedQueryMenu() {
  // Other files may lie in the folder; only names made wholly of digits before the extension enter
  // the menu.
  static const QRegularExpression numbered(QStringLiteral("^\\d+\\.dlq$"), QRegularExpression::CaseInsensitiveOption);
  QList<SavedQueryItem> items;
  const QDir dir(savedQueriesFolder());
  for (const QFileInfo& info : dir.entryInfoList(QDir::Files)) {
    if (!numbered.match(info.fileName()).hasMatch()) continue;
    bool ok = false;
    const int number = info.completeBaseName().toInt(&ok);
    // A run of digits too long for an int matches the pattern but has no usable number.
    if (!ok) continue;
    QString first;
    try {
      first = readSavedQuery(info.absoluteFilePath()).description;
    } catch (const AppError&) {
      // One unreadable file is left out instead of costing the user the whole menu.
      continue;
    }
    items.append({number, first.isEmpty() ? info.fileName() : first, info.absoluteFilePath()});
  }
  // The folder lists by name, which would put 10.dlq before 2.dlq.
  std::sort(items.begin(), items.end(), [](const SavedQueryItem& a, const SavedQueryItem& b) { return a.number < b.number; });
  // Shortcut letters already given, shared by all the items so that no two get the same Latin one.
  QSet<QChar> marked;
  for (SavedQueryItem& item : items) {
    QString caption = item.caption;
    // A literal ampersand must be doubled, or the menu would take it for a shortcut mark.
    caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
    for (qsizetype i = 0; i < caption.size(); ++i) {
      const QChar c = caption.at(i);
      if (c == QLatin1Char(' ') || c == QLatin1Char('-') || c == QLatin1Char('&')) continue;
      const bool latin = c.unicode() < 128;
      // After "&Sales", the caption "Stock" becomes "S&tock". Letters outside ASCII are not
      // tracked and may repeat; a caption with no free character stays unmarked.
      if (latin && marked.contains(c.toLower())) continue;
      if (latin) marked.insert(c.toLower());
      caption.insert(i, QLatin1Char('&'));
      break;
    }
    item.caption = caption;
  }
  return items;
}

// ---------------------------------------------------------------- a query that did not run

void tellQueryFailure(const QString& caption, const std::exception& error) {
  // The database's words are mostly Latin text inside a right-to-left message, and the isolate
  // keeps their order readable.
  if (const auto* failed = dynamic_cast<const QueryFailed*>(&error)) {
    fail(caption, querytext::queryFailed(ltrIsolate(failed->text())));
  } else if (const auto* refused = dynamic_cast<const QueryRefused*>(&error)) {
    fail(caption, refused->text());
  } else if (const auto* timedOut = dynamic_cast<const QueryTimedOut*>(&error)) {
    fail(caption, timedOut->text());
  } else if (const auto* told = dynamic_cast<const AppError*>(&error)) {
    // The tool's own message: a bound met, a statement that does not read,
    // a reader that could not run it.
    fail(caption, told->text());
  } else if (isCancelledForOthers(error)) {
    fail(caption, dbtext::tryAgain());
  } else {
    // An error of no known kind is told in two steps, the general message and then its details.
    fail(caption, querytext::programError());
    showDlg(0, caption, userErrorText(error));
  }
}

// ---------------------------------------------------------------- settings

namespace {
const QString kSection = QStringLiteral("QueryTool");
const QString kDefaultCode = QStringLiteral("3796");
}  // namespace

int queryTimeoutSeconds() {
  // A missing, zero or negative entry falls back to 30 seconds, so the limit cannot be switched
  // off here.
  const int s = IniFile(programIniPath()).readInt(kSection, QStringLiteral("timeout"), 30);
  return s > 0 ? s : 30;
}

void setQueryTimeoutSeconds(int seconds) {
  IniFile ini(programIniPath());
  ini.writeInt(kSection, QStringLiteral("timeout"), seconds);
  ini.save();
}

int queryRowLimit() {
  const int rows = IniFile(programIniPath()).readInt(kSection, QStringLiteral("rowLimit"), kDefaultQueryRowLimit);
  return rows > 0 ? rows : kDefaultQueryRowLimit;
}

void setQueryRowLimit(int rows) {
  IniFile ini(programIniPath());
  ini.writeInt(kSection, QStringLiteral("rowLimit"), rows);
  ini.save();
}

qint64 queryByteLimit() {
  const int megabytes = IniFile(programIniPath()).readInt(kSection, QStringLiteral("sizeLimitMB"), 0);
  // The product is taken in 64 bits: 4096 MB is 4294967296 bytes, too much for an int. Zero stands
  // for "not set" and selects the default.
  return megabytes > 0 ? megabytes * qint64(1024 * 1024) : kDefaultQueryByteLimit;
}

void setQueryByteLimitMB(int megabytes) {
  IniFile ini(programIniPath());
  // Stored in megabytes, while queryByteLimit answers in bytes.
  ini.writeInt(kSection, QStringLiteral("sizeLimitMB"), megabytes);
  ini.save();
}

bool checkMaintenanceCode(const QString& typed) {
  const QString record = IniFile(programIniPath()).readString(kSection, QStringLiteral("accessCode"));
  if (record.isEmpty()) return typed == kDefaultCode;
  // The record is the hash setMaintenanceCode stored, so it cannot be compared with the typed code
  // directly.
  return verifySecret(typed, record);
}

void setMaintenanceCode(const QString& code) {
  IniFile ini(programIniPath());
  ini.writeString(kSection, QStringLiteral("accessCode"), hashSecret(code));
  ini.save();
}

// ---------------------------------------------------------------- maintenance

namespace {

// The administrator, the confirmation and the access code, in this order.
bool maintenanceAllowed(const QString& question, const QString& prompt, const QString& caption) {
  if (!Session::instance().requireAdministrator()) return false;
  if (!confirm(caption, question, DefaultAnswer::No)) return false;
  InputBoxRequest r;
  r.caption = caption;
  r.prompt = prompt;
  r.format = spasswprdtext;
  const QString typed = inputBox(r);
  // An empty code counts as a cancel and closes quietly; only a wrong one is reported.
  if (typed.isEmpty()) return false;
  if (!checkMaintenanceCode(typed)) {
    showDlg(1, caption, querytext::wrongCode());
    return false;
  }
  return true;
}

}  // namespace

namespace {

// A statement as the items of the menu are compared: without regard to case,
// blanks or a closing semicolon.
QString offeredStatementForm(const QString& text) {
  // For comparison only, never to be run: "Delete From WDeletedRecords ;" becomes
  // "deletefromwdeletedrecords". Blanks go before the semicolons so that "; ;" at the end is
  // removed too.
  QString form = text.toLower();
  form.remove(QRegularExpression(QStringLiteral("\\s")));
  while (form.endsWith(QLatin1Char(';'))) form.chop(1);
  return form;
}

// The statements the menu puts into the editor, run by the books' writer as
// the writes of the books are; false for any other text.
bool runOfferedStatement(Database& db, const QString& text) {
  // The typed text only selects the action; the writer builds the statement that runs.
  const QString form = offeredStatementForm(text);
  if (form == offeredStatementForm(deletedRecordsStatement())) {
    writeBooks(db, [](TableWriter& w) { w.removeAll(QStringLiteral("WDeletedRecords")); });
    return true;
  }
  if (form == offeredStatementForm(personDatesStatement()) ||
      form == offeredStatementForm(QStringLiteral("update ashkhas set st = left(tarikh,10)"))) {
    writeBooks(db, [&db](TableWriter& w) {
      // Both spellings, substr and left, lead here, and the dialect supplies the form the
      // connected database understands. The filter 1=1 takes in every row.
      w.updateComputed(QStringLiteral("ashkhas"),
                       {{QStringLiteral("st"), db.dialect().left(QStringLiteral("tarikh"), 10)}},
                       RowFilter{QStringLiteral("1=1")});
    });
    return true;
  }
  return false;
}

}  // namespace

// Returns true only once the statement has run. Failures of the run are reported here before false
// is returned.
bool executeMaintenanceStatement(Database& db, const QString& text, const QString& caption,
                                 const std::function<void()>& whileWaiting) {
  if (!maintenanceAllowed(querytext::executeQuestion(), querytext::codePrompt(), caption)) return false;
  try {
    // Any other statement runs behind the database's own guard, which
    // refuses whatever would change the books (they change only through the
    // program's windows, whose saves judge what they write), their files,
    // locks or the server's powers.
    if (!runOfferedStatement(db, text)) {
      try {
        // What the statement wrote into the file's journal, committed or
        // left by a statement stopped, does not stay beside the file.
        struct EmptyJournal {
          Database& db;
          // Runs on success and on an exception alike, before the handlers below show their
          // message. Nothing may escape it, because a throw while another exception unwinds would
          // end the program.
          ~EmptyJournal() {
            try {
              emptyJournalAfterTypedStatement(db);
            } catch (const std::exception&) {
            }
          }
        } journal{db};
        // The stored limit is in seconds and the runner takes milliseconds.
        runTypedStatement(db.info(), text, queryTimeoutSeconds() * 1000, queryByteLimit(), whileWaiting);
      } catch (const QueryTimedOut& e) {
        fail(caption, e.text());
        return false;
      } catch (const AppError& e) {
        // A refusal, or a statement that cannot run here: the tool's message.
        fail(caption, e.text());
        return false;
      } catch (const StatementFailed& e) {
        // The statement's own error (a typing slip, a table that exists
        // already): told as the statement's, the database's words apart.
        fail(caption, querytext::statementFailed(ltrIsolate(e.text())));
        return false;
      }
    }
  } catch (const std::exception& e) {
    // Another computer held what it needed at that moment: tried again, it
    // may run.
    if (isCancelledForOthers(e)) {
      // Reached by errors of the offered statements and by those the inner handlers do not name.
      fail(caption, dbtext::tryAgain());
      return false;
    }
    fail(caption, querytext::programError());
    showDlg(0, caption, userErrorText(e));
    return false;
  }
  showDlg(1, caption, querytext::executeDone());
  return true;
}

// Returns -1 when the gate was not passed, 0 after a refusal or failure, and otherwise the number
// of changes made.
int dropVatColumns(Database& db, const QString& caption) {
  if (!maintenanceAllowed(querytext::dropVatQuestion(), querytext::codePromptShort(), caption)) return -1;
  // All of them or none: a refusal names what of the user's own stands in
  // the way, a failure is told with the database's words; "done" only when
  // they are gone.
  const SchemaUpgradeResult r = dropVatColumnsOfLayout(db);
  if (!r.refusal.isEmpty()) {
    warn(caption, r.refusal);
    return 0;
  }
  if (!r.ok) {
    fail(caption, querytext::dropVatFailed() + QStringLiteral("\r") + ltrIsolate(r.error));
    return 0;
  }
  inform(caption, querytext::dropDone());
  return int(r.changes.size());
}

// runOfferedStatement recognises this text by calling this same function, so the menu's text and
// the check stay in step.
QString deletedRecordsStatement() { return QStringLiteral("delete from wdeletedrecords"); }
QString personDatesStatement() { return QStringLiteral("update ashkhas set st = substr(tarikh,1,10)"); }
