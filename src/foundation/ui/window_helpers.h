#pragma once
// Services every window uses: its place and size kept across restarts, the
// check boxes and edits of a settings panel kept in an ini file, the fade-in,
// Enter moving to the next control, Persian digits made Latin before the typed
// values are used. Text fields take every character, quotes too: every value
// reaches the database bound, so a quote is text like any other.

#include <QEventLoop>
#include <QList>
#include <QString>
#include <functional>

class QComboBox;
class QKeyEvent;
class QLineEdit;
class QMdiSubWindow;
class QPlainTextEdit;
class QPoint;
class QSortFilterProxyModel;
class QTableView;
class QTimer;
class QWidget;
class DigitPass;

// Section: the given name, else the window's object name.
// Kept only in the normal state (not minimised, maximised or full screen).
void saveFormPos(QWidget* window, const QString& section = QString());
// The stored width (and height for "form2"); with `withPosition` also the
// place, the top left corner when none is stored.
void loadFormPos(QWidget* window, const QString& section = QString(), bool withPosition = true);

// The column widths of a grid, kept in the data folder's "GSize/" + `name`
// with the column titles. Columns the file does not name keep their width;
// with `shown` the file also says which columns show.
void loadGridWidths(QTableView* grid, const QString& name, bool shown = false);
void saveGridWidths(const QTableView* grid, const QString& name);
// Widens each of `columns` of the grid, columns of amounts or numbers (an
// invoice's, a cheque's), to the widest value its model shows there, in the
// grid's font, with the margins a cell's text is drawn within, so that an
// amount or a number shows whole however long it is.
// Called after a fill and after the default widths. A column is never narrowed
// (a width the user stored that is wide enough stays), and a hidden one
// (width 0) stays hidden.
void widenToAmounts(QTableView* grid, const QList<int>& columns);

// A child window of the main window's MDI area comes back as it was left:
// place, size and maximised state from formspos.ini (section: its widget's
// object name), kept again whenever it moves, is resized or closes. The first
// time it opens at `at`, three quarters of the area large (or its widget's
// size when larger), kept inside the area.
void keepChildWindowState(QMdiSubWindow* child, const QPoint& at);
// Gives a child window the size its window asks for, frame included; a child
// that came back maximised keeps filling the area (a resize would leave it
// maximised but painted only in the asked size).
void sizeChildWindow(QMdiSubWindow* child, const QSize& size);

// Every check box (its state) and edit (its text) directly on the panel, keyed
// by object name.
void savePanelSettings(const QString& iniPath, const QString& section, QWidget* panel);
// Only when the section exists: check boxes from their keys (on when missing),
// edits from theirs ("0" when missing).
void loadPanelSettings(const QString& iniPath, const QString& section, QWidget* panel);

// The fade-in of a window: opacity from 150/255 up by 5 a tick of the timer.
void startFadeIn(QWidget* window, QTimer* timer);
void fadeInStep(QWidget* window, QTimer* timer);
// The window's alpha while it fades in (255 once done) and whether it still fades.
int windowAlpha(const QWidget* window);
bool isFading(const QWidget* window);

// Enter moves the focus to the next control in tab order; true when it did.
bool enterToNext(QWidget* window, QKeyEvent* event);
// Alt repaints the window so that the access keys show.
void repaintOnAltKey(int key, QWidget* window);

// Persian digits of every edit, memo and editable combo box of the window made
// Latin (password edits are left as typed); the first three of every ten passes
// that meet them warn the user.
void normalizeFormDigits(QWidget* window);
void normalizeControlDigits(QWidget* control, DigitPass& pass);
// A typed code rather than a name.
bool isComboNumeric(const QComboBox* combo);

// A click on a column title of `view` sorts the rows `model` holds by that
// column, the other way round at a second click; the title shows the order.
void sortOnHeaderClicks(QTableView* view, QSortFilterProxyModel* model);

// A memo of Persian lines: right to left and right aligned, also while empty.
void rightToLeftText(QPlainTextEdit* memo);

// The first click after entering the edit selects its whole text; a later
// click puts the caret where it is clicked. With the field rules
// (field_entry.h: entered by key, the text is selected), a box that holds a
// value the program offered selects it whenever it takes the focus, by key or
// by mouse, so what is typed replaces it: every pre-filled number box (the
// next cheque, transfer, invoice, receipt or document number) and amount
// takes this.
void installSelectAllOnce(QLineEdit* edit);

// An item chosen in the box's open list, by a click or by Enter there, runs
// `chosen` as Enter on the closed box does; moving through the closed box
// with the arrows or by letters chooses nothing.
void runOnListChoice(QComboBox* combo, std::function<void()> chosen);

// The program's main window while it is shown, else null.
QWidget* visibleMainWindow();

// The window a dialog opened for another window's command goes over: the
// modal window in front (also while the window system's activation lags
// behind a question just closed), else the active window, else `fallback`.
// Owned by the window that asked, the dialog stands in front of it, of a
// window kept in front of the others too.
QWidget* askingWindow(QWidget* fallback);

// Shows `window` as an application-modal window of its own and waits until it
// emits `closed` (nothing to wait for when it closed while being shown); the
// caller reads its result afterwards.
template <class W, class Signal>
void runAsModalWindow(W* window, Signal closed) {
  window->setWindowFlag(Qt::Window);
  window->setWindowModality(Qt::ApplicationModal);
  QEventLoop loop;
  QObject::connect(window, closed, &loop, &QEventLoop::quit);
  window->show();
  window->activateWindow();
  if (window->isVisible()) loop.exec();
}
