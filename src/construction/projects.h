#pragma once
// The construction projects (`uprj`): the list with its order and date range,
// the save of a new or changed project (a rename rewrites the project's name
// where it stands in the descriptions of its rows) and the delete, each
// recorded in the day book.

#include <QList>
#include <QString>
#include <QVariantList>
#include <optional>

#include "books/postings.h"

class Database;

struct ProjectRecord {
  qint64 proId = 0;  // 0 while new
  QString prMo;  // mark
  QString pname;
  QString tarikh;  // creation date
  QString tozihat;
  qint64 vaheds = 0;
  // The columns the project dialog shows (key, mark, name, date, notes) as
  // the list read them: what a change compares with. Empty while new.
  QVariantList asRead;
};

// The sort and date filter of the list: the order is a column ("كد پروژه",
// "مشخصه", "نام", "تاریخ"), both date bounds included.
struct ProjectListOrder {
  enum Column { Code = 0, Mark = 1, Name = 2, Date = 3 };
  int column = Name;
  bool ascending = true;
  bool dateRange = false;
  QString from, to;
};
QList<ProjectRecord> listProjects(Database& db, const ProjectListOrder& order = ProjectListOrder());
// The project's row; with `lock`, held for the rest of the transaction (FOR
// UPDATE on PostgreSQL): a rename, a delete and the profit's posting take it
// first, so each finds what the one before it committed.
std::optional<ProjectRecord> readProject(Database& db, qint64 proId, bool lock = false);
// The project's name; empty when there is no such project.
QString getProjectName(Database& db, qint64 proId);

enum class ProjectSaveOutcome { Saved, Refused, Declined, Failed };
struct ProjectSaveResult {
  ProjectSaveOutcome outcome = ProjectSaveOutcome::Refused;
  qint64 proId = 0;
};

// Saves a new project (`proId` 0; its date today) or the change of a stored
// one: the right to change (for a change), the name, the question when a
// project of that name exists (the project itself counts), then one
// transaction: on a rename the old name is replaced by the new one only where
// it stands as the project's name ("-پروژه " + name, "بابت سود پروژه " +
// name, `utrans.toname`), the row, and the day-book row "ایجاد پروژه  ..." or
// "تغییر پروژه  ...". Errors are shown under `caption`; a project another
// computer changed or deleted since the list read it is refused as changed by
// others, nothing written.
ProjectSaveResult saveProject(const PostingContext& ctx, const ProjectRecord& project, const QString& caption);
// The change's writes inside the caller's transaction: the stored project
// held and compared with `project.asRead` (ChangedByOthers when gone or
// changed), the rename in its rows, the row and its day-book note.
void writeProjectChange(const PostingContext& ctx, const NoteMoment& at, const ProjectRecord& project);

// The list's delete: the right, the refusals (rows in the person ledgers, in
// the materials transfers, or any deal of the project), the question, and in
// one transaction the checks again, the delete and the day-book row
// "حذف پروژه  ...". True when deleted.
bool deleteProject(const PostingContext& ctx, qint64 proId, const QString& caption);

// Replaces the project's name where it stands in a description:
// "-پروژه " + old and "بابت سود پروژه " + old, each followed by the end of
// the text, a hyphen or a blank.
QString replaceProjectName(const QString& text, const QString& oldName, const QString& newName);

// The project's balance ("مانده پروژه"): the partners' money (minus their
// partnership rows), what its deals spent (land and materials bought, paid
// expenses, units bought, net of discounts) and the difference.
struct ProjectBalance {
  double partnership = 0;
  double spent = 0;
  double balance() const { return partnership - spent; }
};
ProjectBalance projectBalance(Database& db, qint64 proId);
// The four lines of its message.
QString projectBalanceText(const ProjectBalance& balance);
