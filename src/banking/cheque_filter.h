#pragma once
// The register's filter and sort: the choices of one tab, kept in 28 numbered
// settings of the tab's group; the checks of a run; the select they make,
// built with placeholders and bound values; and the run that fills the
// register's list.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "foundation/db/query_routines.h"

class ChequeListModel;
class Database;

// An entry of a choice list: what the list shows and the column it stands for.
struct ChequeChoiceItem {
  QString caption;
  QString column;
};
// The tab's sort columns, like columns and comparison fields, in list order.
QList<ChequeChoiceItem> chequeSortItems(int tab);
QList<ChequeChoiceItem> chequeLikeItems(int tab);
QList<ChequeChoiceItem> chequeCompareItems(int tab);
// The comparison operators, in list order.
QStringList chequeCompareOperators();
// The settings group of a tab: "checks", "checkp", "checkkh", "havalehd",
// "havalehp", "allchecks" (names compared without regard to letter case).
QString chequeFilterGroup(int tab);

// Positions of the comparison fields.
enum ChequeCompareField : int { kCompareDueDate = 0, kCompareEntryDate = 1, kCompareAmount = 2 };
// Positions of the tab 5 kind box.
enum ChequeKindChoice : int { kKindPaid = 0, kKindBoth = 1, kKindReceived = 2 };

struct ChequeFilterChoices {
  ChequeFilterChoices();

  int sortField = 0;
  int sortDirection = 0;  // 0 ascending, 1 descending
  bool personOn = false;
  QString person;
  bool dateOn = false;
  QString dateFrom;
  QString dateTo;
  bool numberOn = false;
  QString numberFrom;
  QString numberTo;
  // Statuses: passed, cash-passed, deposited, open, and spent (void on tab 1).
  bool passed = false;
  bool cashPassed = false;
  bool deposited = false;
  bool open = false;
  bool spentOrVoid = false;
  // Tab 5 only: void, transfers, and the kinds listed.
  bool voided = false;
  bool transfer = false;
  int kind = kKindBoth;
  bool autoShow = false;
  bool advancedOpen = false;
  int likeColumn = 0;
  int likeNot = 0;  // 0 like, 1 not like
  QString pattern;  // "%" and "_" are the user's wildcards
  int compareField = kCompareDueDate;
  int compareOperator = 0;
  QString compareValue;  // a date, or an amount as typed
  QString numberList;  // numbers separated by "&"
  QStringList numberGrid;  // the numbers typed into the grid (not saved)
  bool archive = false;  // list the archived rows too
  bool save = false;  // store the choices at the run (not saved)
  // The like text is a name matched as itself, every character standing for
  // itself (the account review's lists; not saved).
  bool patternAsItself = false;

  bool anyChequeStatus() const { return passed || cashPassed || deposited || open || spentOrVoid; }
};

// The choices a tab starts with when nothing was stored: every status, both
// kinds, by due date ascending.
ChequeFilterChoices defaultChequeFilter(int tab);
// The account review's lists of a person's open documents due from `from`
// on: the received tab's open, deposited and spent cheques of the person, the
// paid tab's open cheques of the person, the spent tab's cheques passed on to
// the person (the spent-to column holding the person's name as it is).
ChequeFilterChoices openDocumentsFilter(int tab, const QString& person, const QString& from);
// The "all" tab's list of the same: received and paid cheques spent,
// deposited or open, of the person or passed on to them, due from `from` on,
// by due date.
SqlFilter buildOpenDocumentsQuery(const QString& person, const QString& from);
// The stored choices of the tab, or the defaults when none were stored. On
// tab 2 only the spent cheques are ticked, whatever was stored.
ChequeFilterChoices loadChequeFilter(Database& prefDb, int tab);
// Records 0 to 27 of the tab's group, in one transaction.
void saveChequeFilter(Database& prefDb, int tab, const ChequeFilterChoices& c);

// What stops a run, and the control to go back to.
enum class ChequeFilterField { None, Status, DateFrom, DateTo, NumberFrom, CompareValue };
// The checks of a run, in order, each with its message; the dates only when
// the dialog is shown (`visible`). Tab 2 unticks every status but spent. A
// number range with one end empty takes the other's value.
ChequeFilterField checkChequeFilter(int tab, ChequeFilterChoices& c, bool visible);

// The select of the tab on one table ("checkk" or "bcheckk"), its columns in
// chequeSelectColumns() order.
SqlFilter buildChequeTabQuery(int tab, const ChequeFilterChoices& c, const QString& table);
// The register's select: the live table, and with the archive option the
// archived rows by union, sorted together.
SqlFilter buildChequeRegisterQuery(int tab, const ChequeFilterChoices& c);

// What a run did.
struct ChequeFillResult {
  enum Status { Refused, Filled, Cancelled };
  Status status = Filled;
  ChequeFilterField field = ChequeFilterField::None;
  // The tab's archive command: off while archived rows are listed.
  bool archiveEnabled = true;
};

// The run of the filter on the register: the checks (with their messages),
// then the list emptied, the archive placeholder row first (unless
// `withPlaceholder` is off), the rows of the select, and the choices stored
// when asked (`prefDb` may be null). The list's colours take `today`. A failing
// select raises its error.
ChequeFillResult fillChequeRegister(Database& db, Database* prefDb, int tab, ChequeFilterChoices& c, bool visible,
                                    const QString& today, ChequeListModel& model, bool withPlaceholder = true,
                                    const std::function<bool(int)>& step = {});

// The archive window's run of the tab's filter: the same checks, then the
// list emptied and filled with the tab's select on the archive `bcheckk`
// alone (no placeholder row), the choices stored when asked.
ChequeFillResult fillChequeArchive(Database& db, Database* prefDb, int tab, ChequeFilterChoices& c, bool visible,
                                   const QString& today, ChequeListModel& model,
                                   const std::function<bool(int)>& step = {});

// The person box once it is left: an empty text and the photo studio's name
// pass; digits are a person's code in the persons book ("0" passes as it
// stands); any other text must be a person of either book. Gives the text the
// box keeps, or nothing after the refusal's message (the box is emptied).
std::optional<QString> chequeFilterPerson(Database& db, const QString& typed);
