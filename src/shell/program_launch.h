#pragma once
// The programs and documents the main window starts: the tax-terminal
// plug-in, the calculator and the text editor, the two companion programs,
// the contract document and help pages in the browser.
//
// A program starts only when its path names an existing executable file, as
// a process of its own with its arguments apart (no shell ever reads a
// command line). The path last started for each purpose is kept in this
// computer's program ini file (section `startedPrograms`); a path other than
// that one is shown and asked about first, so a path written into the shared
// database by another computer never starts unseen.

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>

struct ProgramCommand {
  QString program;
  QStringList arguments;
  bool operator==(const ProgramCommand&) const = default;
};

// A command line split into its program and arguments at blanks, a part in
// double quotes kept whole (three double quotes for a literal one), without
// running any shell; nothing when it is empty.
std::optional<ProgramCommand> parseProgramCommand(const QString& commandLine);

// The absolute path of the executable file `path` names (found on the search
// path when it is a bare name), or empty when it names no existing executable
// file (a folder, a missing file, a file without the right to run it).
QString existingExecutable(const QString& path);

enum class LaunchResult { Started, Declined, Missing, Failed };

// Starts `command` for `purpose` (the key of the last-started path): refuses a
// program that is no existing executable file with the system's message,
// asks first when the program differs from the last one started for that
// purpose on this computer, and reports a failed start with "خطایی در روند
// برنامه پیش آمد\r" and the error text.
LaunchResult launchProgram(const QString& purpose, const ProgramCommand& command);
// The path last started for `purpose` on this computer.
QString lastStartedProgram(const QString& purpose);

// Opens a document or a web page with the program the desktop gives it. A
// local file that does not exist is refused with the system's file message.
bool openDocument(const QUrl& url);

// ---- the calculator and the text editor: per-computer commands
// The program ini file's section `programs`, keys `calculator` and
// `notepad`; without one, the first application of this desktop whose
// desktop entry is of the category "Calculator" (or "TextEditor").
enum class DesktopTool { Calculator, TextEditor };
QString desktopToolKey(DesktopTool tool);
// The command of the tool, or nothing when there is none on this computer.
std::optional<ProgramCommand> desktopToolCommand(DesktopTool tool);
// The command of the first desktop entry of `category` in the folders
// `applicationFolders` (in order, the entries of each by file name) that is
// shown, runs in a window of its own (not in a terminal) and whose program is
// there.
std::optional<ProgramCommand> desktopEntryCommand(const QStringList& applicationFolders, const QString& category);
// The command of one desktop entry's `Exec` value: its field codes ("%f",
// "%U", ...) dropped, "%%" a percent sign.
std::optional<ProgramCommand> desktopExecCommand(const QString& exec);

// ---- the companion programs, each in a folder of its own in the program folder
enum class CompanionProgram { ChequePrinting, BarcodePrinting };
QString companionProgramPath(const QString& programFolder, CompanionProgram which);
QString companionPurpose(CompanionProgram which);

// ---- tests
// The process starter and the document opener; null restores the real ones,
// which start and open nothing on a platform without a desktop (offscreen).
using ProgramStarter = std::function<bool(const ProgramCommand& command, QString* error)>;
void overrideProgramStarter(ProgramStarter starter);
void overrideDocumentOpener(std::function<bool(const QUrl&)> opener);
