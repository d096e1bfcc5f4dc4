#pragma once
// What the list windows share apart from their widgets: the pending refresh
// after a change elsewhere (`lvindex`), the clamped row choice, and the binary
// column-width files.

#include <QList>
#include <QModelIndexList>
#include <QString>
#include <QStringList>

#include "foundation/change_notifier.h"

class QAbstractItemModel;
class QMimeData;

// A list window as the change notifier refreshes it: while it lives it
// watches the tables it shows. A change to one of them marks it (`lvindex`, the
// row to select afterwards); the active list reloads at once, the others when
// they are next activated. With the `autoRefreshLists` setting off, nothing is
// marked.
class RefreshableList {
 public:
  // The row a list selects after a refresh: the one that was selected, or, for
  // statements and lists that grow at the end, the last one when rows were
  // appended; a list that keeps its own place remembers nothing.
  enum class Remember { Selected, LastRowWhenAppended, Nothing };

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
  // list, selects row `lvindex` and sets `lvindex` to -1.
  virtual void activateList() = 0;

  int lvindex = -1;  // -1: no refresh pending, else the row to select after it
  bool update = false;

 private:
  void changed(const Change& change);
  Remember remember_;
  bool marksUpdate_;
  ChangeSubscription subscription_;
};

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
