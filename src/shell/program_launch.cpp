/*
 * Turns a stored command line, a desktop entry or a fixed folder layout into a program path with
 * separate arguments, and starts it as a detached process or hands a URL to the desktop. Finding a
 * command and starting it are separate steps: the lookups only return a command, and
 * `launchProgram` resolves it, asks when needed, starts it and records it. The program ini file
 * carries the state between runs, one section for configured commands and one for the paths last
 * started. Two replaceable function objects stand in front of the real process start and the real
 * URL opening.
 */
#include "shell/program_launch.h"

#include <QCollator>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>

#include "foundation/messages.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/settings_files.h"
#include "foundation/text/bidi_text.h"
#include "shell/shell_action_texts.h"

namespace {

const QString kStartedSection = QStringLiteral("startedPrograms");
const QString kProgramsSection = QStringLiteral("programs");

// Empty until overridden, and an empty function means the real start. Returning a reference to the
// static lets the override assign through it.
ProgramStarter& programStarter() {
  static ProgramStarter starter;
  return starter;
}

std::function<bool(const QUrl&)>& documentOpener() {
  static std::function<bool(const QUrl&)> opener;
  return opener;
}

// Without a desktop (the offscreen platform of the tests) there is nowhere a
// started program or an opened document could show: nothing is started.
bool withoutDesktop() {
  const QString platform = QGuiApplication::platformName();
  return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

bool startDetachedProcess(const ProgramCommand& command, QString* error) {
  if (withoutDesktop()) {
    if (error) *error = acttext::noDesktop();
    return false;
  }
  QProcess process;
  process.setProgram(command.program);
  process.setArguments(command.arguments);
  // Relative file names the program uses resolve beside its executable, not in this process's
  // current folder.
  process.setWorkingDirectory(QFileInfo(command.program).absolutePath());
  if (process.startDetached()) return true;
  if (error) *error = process.errorString();
  return false;
}

// One desktop entry's value of `key` in its [Desktop Entry] group.
QString desktopEntryValue(const QStringList& lines, const QString& key) {
  bool inEntry = false;
  for (const QString& raw : lines) {
    const QString line = raw.trimmed();
    if (line.startsWith(QLatin1Char('['))) {
      // Each group header sets this anew, so an `Exec` under a later group such as a desktop
      // action is not taken for the entry's own.
      inEntry = line == QLatin1String("[Desktop Entry]");
      continue;
    }
    if (!inEntry) continue;
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    // Cutting at the first equals sign keeps later ones in the value: `Exec=env A=1 tool` gives
    // `env A=1 tool`. The key must match whole, so `Name[fa]` does not answer for `Name`, and the
    // first match wins.
    if (eq > 0 && line.left(eq).trimmed() == key) return line.mid(eq + 1).trimmed();
  }
  return QString();
}

}  // namespace

std::optional<ProgramCommand> parseProgramCommand(const QString& commandLine) {
  const QStringList parts = QProcess::splitCommand(commandLine.trimmed());
  if (parts.isEmpty() || parts.first().isEmpty()) return std::nullopt;
  return ProgramCommand{parts.first(), parts.mid(1)};
}

QString existingExecutable(const QString& path) {
  if (path.trimmed().isEmpty()) return QString();
  QString found = path;
  // Only a bare name is searched for; a relative path with a slash is taken from the current
  // folder.
  if (!path.contains(QLatin1Char('/'))) found = QStandardPaths::findExecutable(path);
  if (found.isEmpty()) return QString();
  const QFileInfo info(found);
  if (!info.isFile() || !info.isExecutable()) return QString();
  return info.absoluteFilePath();
}

QString lastStartedProgram(const QString& purpose) {
  return IniFile::read(programIniPath(), kStartedSection, purpose);
}

LaunchResult launchProgram(const QString& purpose, const ProgramCommand& command) {
  const QString program = existingExecutable(command.program);
  if (program.isEmpty()) {
    fail(acttext::programCaption(), acttext::programMissing() + ltrIsolate(command.program));
    return LaunchResult::Missing;
  }
  // With nothing recorded the stored path is empty, so the first start for a purpose asks too.
  // Both sides are absolute paths, because `existingExecutable` gave the one that was recorded.
  if (lastStartedProgram(purpose) != program &&
      !ask(acttext::programCaption(), acttext::startNewProgram() + ltrIsolate(program) + QStringLiteral("\r\n") +
                                          acttext::startNewProgramQuestion(),
           DefaultAnswer::No))
    return LaunchResult::Declined;
  QString error;
  // Starts the very path that was compared and shown, instead of looking the bare name up a second
  // time.
  const ProgramCommand resolved{program, command.arguments};
  const bool started = programStarter() ? programStarter()(resolved, &error) : startDetachedProcess(resolved, &error);
  if (!started) {
    fail(acttext::programCaption(), acttext::processError() + error);
    return LaunchResult::Failed;
  }
  // Written only after a successful start, so a declined or failed program is asked about again
  // next time.
  IniFile::write(programIniPath(), kStartedSection, purpose, program);
  return LaunchResult::Started;
}

bool openDocument(const QUrl& url) {
  if (url.isLocalFile() && !QFileInfo(url.toLocalFile()).isFile()) {
    fail(acttext::programCaption(), fileErrorText(url.toLocalFile(), acttext::noSuchFile()));
    return false;
  }
  // A replaced opener's result is returned as it is, with no message on false; the check for a
  // missing local file has already run.
  if (documentOpener()) return documentOpener()(url);
  if (!withoutDesktop() && QDesktopServices::openUrl(url)) return true;
  fail(acttext::programCaption(), acttext::processError() + ltrIsolate(url.toDisplayString()));
  return false;
}

// ---------------------------------------------------------------- desktop tools

QString desktopToolKey(DesktopTool tool) {
  return tool == DesktopTool::Calculator ? QStringLiteral("calculator") : QStringLiteral("notepad");
}

// `editor --new %U` becomes `editor` with the one argument `--new`, and an argument `50%%` becomes
// `50%`. The program part is left as written.
std::optional<ProgramCommand> desktopExecCommand(const QString& exec) {
  const std::optional<ProgramCommand> parsed = parseProgramCommand(exec);
  if (!parsed) return std::nullopt;
  ProgramCommand command{parsed->program, {}};
  for (const QString& arg : parsed->arguments) {
    // A field code stands alone: the file or address the entry would be given.
    if (arg.size() == 2 && arg.startsWith(QLatin1Char('%')) && arg != QLatin1String("%%")) continue;
    QString kept = arg;
    kept.replace(QLatin1String("%%"), QLatin1String("%"));
    command.arguments << kept;
  }
  return command;
}

std::optional<ProgramCommand> desktopEntryCommand(const QStringList& applicationFolders, const QString& category) {
  QCollator order;
  // Folder order outranks file name: a match in an earlier folder ends the search.
  for (const QString& folder : applicationFolders) {
    QStringList names = QDir(folder).entryList({QStringLiteral("*.desktop")}, QDir::Files);
    std::sort(names.begin(), names.end(), [&order](const QString& a, const QString& b) { return order.compare(a, b) < 0; });
    for (const QString& name : names) {
      QFile file(QDir(folder).filePath(name));
      if (!file.open(QIODevice::ReadOnly)) continue;
      const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
      if (desktopEntryValue(lines, QStringLiteral("Type")) != QLatin1String("Application")) continue;
      const auto yes = [&lines](const char* key) {
        return desktopEntryValue(lines, QLatin1String(key)).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
      };
      // A program of the terminal would start with no terminal to show it.
      if (yes("Hidden") || yes("NoDisplay") || yes("Terminal")) continue;
      const QStringList categories = desktopEntryValue(lines, QStringLiteral("Categories")).split(QLatin1Char(';'));
      // Compares whole list items, so a longer category containing the word does not match; the
      // empty item after a trailing semicolon does no harm.
      if (!categories.contains(category)) continue;
      const std::optional<ProgramCommand> command = desktopExecCommand(desktopEntryValue(lines, QStringLiteral("Exec")));
      // An entry whose program is not installed is passed over for the next one. The check's
      // resolved path is dropped, and the command keeps the name from the entry.
      if (command && !existingExecutable(command->program).isEmpty()) return command;
    }
  }
  return std::nullopt;
}

std::optional<ProgramCommand> desktopToolCommand(DesktopTool tool) {
  const QString stored = IniFile::read(programIniPath(), kProgramsSection, desktopToolKey(tool)).trimmed();
  // A stored command settles the matter even if its program does not exist; only a missing or
  // blank one leads to the desktop entries.
  if (!stored.isEmpty()) return parseProgramCommand(stored);
  return desktopEntryCommand(QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation),
                             tool == DesktopTool::Calculator ? QStringLiteral("Calculator") : QStringLiteral("TextEditor"));
}

// ---------------------------------------------------------------- companion programs

QString companionPurpose(CompanionProgram which) {
  return which == CompanionProgram::ChequePrinting ? QStringLiteral("chequePrinting") : QStringLiteral("barcodePrinting");
}

// The purpose text serves as both folder and file name: `/opt/app` gives
// `/opt/app/chequePrinting/chequePrinting`. Changing that text therefore moves the path. Existence
// is not checked here.
QString companionProgramPath(const QString& programFolder, CompanionProgram which) {
  const QString name = companionPurpose(which);
  return QDir(QDir(programFolder).filePath(name)).filePath(name);
}

void overrideProgramStarter(ProgramStarter starter) { programStarter() = std::move(starter); }
void overrideDocumentOpener(std::function<bool(const QUrl&)> opener) { documentOpener() = std::move(opener); }
