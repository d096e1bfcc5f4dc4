#pragma once
// What the list windows share apart from their widgets: the pending refresh
// of every open list after a save elsewhere (`lvindex`), the clamped row
// choice, and the binary column-width files.

#include <QList>
#include <QString>
#include <functional>

enum class ListKind {
  PersonStatement,
  PersonsList,
  Cheques,
  Expenses,
  Archive,
  InvoiceWindow,
  InvoiceList,
  Goods,
  DayBook,
  Banks,
  InvoiceRows,
};

// A list window as the refresh sees it. Windows register themselves while
// they are open (OpenLists) in the order of the main window's children.
class ListWindow {
 public:
  virtual ~ListWindow();
  virtual ListKind listKind() const = 0;
  virtual int listRowCount() const = 0;
  virtual int listSelectedRow() const = 0;  // -1 when none
  virtual bool isActiveList() const = 0;
  // The window's activation handler: when a refresh is pending it reloads its
  // list through its filter, selects row `lvindex` and sets `lvindex` to -1.
  virtual void activateList() = 0;

  int lvindex = -1;  // -1: no refresh pending, else the row to select after it
  bool update = false;  // the bank and invoice windows' own pending flag
};

class OpenLists {
 public:
  static void add(ListWindow* window);
  static void remove(ListWindow* window);
  static QList<ListWindow*> all();
};

// Which kinds of open lists a save affects.
struct RefreshFlags {
  bool keepLastRow = false;  // statements and lists that grow at the end select their last row
  bool cheques = false;
  bool expenses = false;
  bool personsList = false;
  bool personStatement = false;
  bool archive = false;
  bool invoiceWindows = false;
  bool invoiceList = false;
  bool goods = false;
  bool dayBook = false;
  bool banks = false;
  bool invoiceRows = false;
};

// The `autoRefreshLists` setting and the reopening of the shared goods search
// set, given by the program once its settings are read.
void setAutoRefreshLists(bool on);
bool autoRefreshLists();
void setGoodsSearchReopen(std::function<void()> reopen);

// Marks every open list of the affected kinds; the active one reloads at
// once, the others when they are next activated. The goods flag reopens the
// goods search set even with the automatic refresh off (its errors ignored).
void refreshOpenLists(const RefreshFlags& flags);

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
