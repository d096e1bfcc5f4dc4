#pragma once
// What the list windows share apart from their widgets: the pending refresh
// after a change elsewhere (`lvindex`), the records a refreshed list selects
// again, the clamped row choice, and the binary column-width files.

#include <QList>
#include <QPair>
#include <QModelIndexList>
#include <QString>
#include <QStringList>
#include <Qt>

#include "foundation/change_notifier.h"

class QAbstractItemModel;
class QMimeData;

// A list window as the change notifier refreshes it: while it lives it
// watches the tables it shows. A change to one of them marks it (`lvindex`,
// what to select afterwards); the active list reloads at once, the others when
// they are next activated. With the `autoRefreshLists` setting off, nothing is
// marked.
class RefreshableList {
 public:
  // What a list selects after a refresh: the records that were selected,
  // wherever their rows now stand (when none of them is left, as after a
  // delete, the row now standing at the current one's place), or,
  // for statements and lists that grow at the end, the last row when rows
  // were appended; a list that keeps its own place remembers nothing.
  enum class Remember { Selected, LastRowWhenAppended, Nothing };
  // `lvindex` of a refresh that selects again the records selected before it.
  static constexpr int kKeepSelectedRecords = -2;

  // `marksUpdate`: the change also sets `update` (the bank and invoice
  // windows' own pending flag).
  RefreshableList(const QStringList& tables, Remember remember, bool marksUpdate = false);
  virtual ~RefreshableList();
  RefreshableList(const RefreshableList&) = delete;
  RefreshableList& operator=(const RefreshableList&) = delete;

  virtual int listRowCount() const = 0;
  virtual int listSelectedRow() const = 0;  // -1 when none
  virtual bool isActiveList() const = 0;
  // The window's activation handler: when a refresh is pending it reloads its
  // list, selects what `lvindex` says and sets `lvindex` to -1.
  virtual void activateList() = 0;

  // -1: no refresh pending; kKeepSelectedRecords: one that selects the same
  // records again; else the row to select after it.
  int lvindex = -1;
  bool update = false;

 private:
  void changed(const Change& change);
  Remember remember_;
  bool marksUpdate_;
  ChangeSubscription subscription_;
};

// The role by which a list's model gives the key of a row's record: a number
// or a text that names the record (an invoice, a person, a cheque) and stays
// its own when the list is read again in another order. A row without one
// (an invalid value) is never found again.
inline constexpr int kListRowKeyRole = Qt::UserRole + 0x4b59;

// A key made of several values (a ledger row by its document, kind and time).
QString compositeListKey(const QStringList& parts);

// The records of some rows of a list, to be found again once the list has
// been read anew: their keys, each with the number of rows of the same key
// before it (two rows of one key are told apart by their order), and which
// of them was the current row. With them goes the place of the current row:
// its number and the record of the first row after it that was not chosen,
// the row that takes its place when the chosen ones are deleted.
struct ListRecords {
  QList<QPair<QString, int>> keys;
  int current = -1;  // index into `keys`, -1 none
  int place = -1;    // the current row's number (the first chosen one's when none was current)
  QPair<QString, int> following;  // a null key when no keyed row follows
  bool isEmpty() const { return keys.isEmpty(); }
};
// The records of `rows` (any order) of the model; `currentRow` is one of them
// or -1.
ListRecords listRecordsOf(const QAbstractItemModel& model, const QList<int>& rows, int currentRow);
// The rows that show `records` now, in list order, the current record's
// first; the records that are gone are left out. When none is left (a delete
// took them, or another computer did), the row now standing at the current
// one's place: the row of the record that followed it, else its row number
// clamped to the list (the new last row after the last one went). Records
// that are still there never bring another row into the selection.
QList<int> rowsOfListRecords(const QAbstractItemModel& model, const ListRecords& records);

// The `autoRefreshLists` setting, given by the program once its settings are
// read.
void setAutoRefreshLists(bool on);
bool autoRefreshLists();

// The row `selectListItem` picks: the index clamped to the list, -1 for an
// empty list.
int clampListIndex(int index, int count);

// ---- column-width files: 32-bit signed integers, one per column
// Reads `count` integers from record `start`; records past the end read 0.
// False (with the reason) when the file cannot be read.
bool readWidthFile(const QString& path, int start, int count, QList<int>* widths, QString* error = nullptr);
// Writes the integers from record `start`. `truncate` empties the file first;
// otherwise the other records stay.
bool writeWidthFile(const QString& path, int start, const QList<int>& widths, bool truncate,
                    QString* error = nullptr);

// ---- rows dragged from a list onto its window's buttons
// The data of such a drag: this program's own list model it comes from (and
// this process) and the numbers of the dragged rows, never their cells, so a
// drag of many rows costs nothing. Lists whose rows are dragged give these
// from their mimeTypes() and mimeData(); a window runs a button's command for
// a drop only when isListRowsDrop() knows the data as its own list's.
QStringList listRowsMimeTypes();
QMimeData* listRowsMimeData(const QAbstractItemModel* model, const QModelIndexList& indexes);
bool isListRowsDrop(const QMimeData* data, const QAbstractItemModel* model);
// The rows a drag carries, each once, in order; empty for other data.
QList<int> listRowsOfDrop(const QMimeData* data);
