#include "shell/ui/help_window.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>
#include <QWindow>

#include "foundation/settings/settings_new_pref.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/page_browser.h"
#include "foundation/ui/type_ahead.h"
#include "foundation/ui/window_helpers.h"
#include "shell/help.h"
#include "shell/help_placement.h"
#include "shell/maintenance_texts.h"

namespace {
// The help's own size, and the least it shrinks to where room is short.
constexpr QSize kHelpSize(640, 520);
constexpr QSize kHelpSmallest(300, 220);

QRect onScreen(QWidget* w, const QRect& r) { return QRect(w->mapToGlobal(r.topLeft()), r.size()); }

// The window's place on the screen, with its frame when it has one.
QRect placeOf(QWidget* window) {
  return window->isWindow() ? window->frameGeometry() : onScreen(window, window->rect());
}

// What the frame adds around a window (nothing before the window system has
// framed it).
QMargins frameOf(QWidget* window) {
  const QRect inner = window->geometry();
  const QRect outer = window->frameGeometry();
  return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                  outer.bottom() - inner.bottom());
}

// The columns a list shows, each from its title down the rows' room; a list
// without column titles is one column.
void addColumns(QAbstractItemView* view, QList<QRect>& rects) {
  QWidget* port = view->viewport();
  QHeaderView* header = nullptr;
  if (auto* table = qobject_cast<QTableView*>(view)) header = table->horizontalHeader();
  else if (auto* tree = qobject_cast<QTreeView*>(view)) header = tree->header();
  if (!header) {
    rects << onScreen(port, port->rect());
    return;
  }
  for (int c = 0; c < header->count(); ++c) {
    if (header->isSectionHidden(c)) continue;
    const QRect section =
        QRect(header->sectionViewportPosition(c), 0, header->sectionSize(c), port->height()).intersected(port->rect());
    if (section.isEmpty()) continue;
    QRect column = onScreen(port, section);
    if (header->isVisible()) column.setTop(header->mapToGlobal(QPoint(0, 0)).y());
    rects << column;
  }
}
}  // namespace

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setLayoutDirection(Qt::RightToLeft);
  setWindowTitle(mtext::helpCaption());
  browser_ = new PageBrowser(this);
  browser_->setOpenLinks(true);
  browser_->setOpenExternalLinks(false);
  autoShow_ = captioned(new QCheckBox(this), mtext::helpAutoShow());
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(browser_);
  layout->addWidget(autoShow_);
  resize(kHelpSize);
  // A window the user turns to finds the help clear of its commands.
  connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] {
    if (QWidget* inUse = windowInUse(); inUse && inUse->window() != this) keepClearOf(inUse);
  });
}

bool HelpWindow::showHlp(const QString& topic) {
  const QUrl url = helpPageUrl(topic);
  if (url.isEmpty()) return false;
  browser_->setSource(url);
  // Placed to be read, unless it shows already as the user asked for it
  // (where he may have moved it).
  if (!isVisible() || !asked_)
    if (QWidget* inUse = windowInUse(); inUse && inUse->window() != this) placeBeside(inUse, Placing::Asked);
  asked_ = true;
  show();
  raise();
  activateWindow();
  return true;
}

bool HelpWindow::showBeside(const QString& topic) {
  const QUrl url = helpPageUrl(topic);
  if (url.isEmpty()) return false;
  browser_->setSource(url);
  QWidget* inUse = windowInUse();
  // A key typed in the help opened the window (F1 for a sale): the window in
  // use is the modal one it opened, else the main window's.
  if (!inUse || inUse->window() == this) {
    QWidget* modal = QApplication::activeModalWidget();
    inUse = windowInUse(modal && modal != this ? modal : visibleMainWindow());
  }
  // The window the help stands beside has the keyboard, not the help: also
  // when it was the help that had it.
  const bool helpHasKeyboard = QApplication::activeWindow() == this;
  const QPointer<QWidget> active = helpHasKeyboard && inUse ? inUse->window() : QApplication::activeWindow();
  const QPointer<QWidget> focus =
      active && active->focusWidget() ? active->focusWidget() : QApplication::focusWidget();
  if (helpHasKeyboard && active && active != this) giveKeyboardTo(active);
  asked_ = false;
  if (!isVisible()) {
    if (inUse) placeBeside(inUse, Placing::Clear);
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    show();
    setAttribute(Qt::WA_ShowWithoutActivating, false);
  } else if (inUse) {
    placeBeside(inUse, Placing::ClearWhenCovering);
  }
  // The window may still be taking its size and columns: looked at again
  // once they are done.
  if (inUse) {
    watch(inUse);
    checkLater();
  }
  raise();
  // A platform that activates every window it shows (its activation arrives
  // after the events already waiting) gives the activation back.
  if (active && active != this)
    QTimer::singleShot(0, this, [this, active, focus] {
      QTimer::singleShot(0, this, [this, active, focus] {
        if (!active || QApplication::activeWindow() != this) return;
        giveKeyboardTo(active);
        if (focus) focus->setFocus(Qt::OtherFocusReason);
      });
    });
  return true;
}

void HelpWindow::giveKeyboardTo(QWidget* window) {
  window->activateWindow();
  // The window system hands the keyboard over in its own time: what is typed
  // meanwhile is the window's.
  passOnKeysUntilActive(this, window);
}

void HelpWindow::keepClearOf(QWidget* window) {
  if (asked_ || !window || window->window() == this || !isVisible()) return;
  watch(window);
  placeBeside(window, Placing::ClearWhenCovering);
}

QWidget* HelpWindow::windowInUse() {
  // Between a dialog closed and the window below activated, the program's
  // main window is the one in use.
  return windowInUse(QApplication::activeWindow() ? QApplication::activeWindow() : visibleMainWindow());
}

QWidget* HelpWindow::windowInUse(QWidget* active) {
  if (!active) return nullptr;
  if (auto* area = active->findChild<QMdiArea*>(); area && area->isVisible())
    if (QMdiSubWindow* child = area->activeSubWindow(); child && child->isVisible()) return child;
  return active;
}

QList<QRect> HelpWindow::commandsAndColumns(QWidget* window) {
  QList<QRect> rects;
  for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
    if (b->isVisible()) rects << onScreen(b, b->rect());
  for (QAbstractItemView* v : window->findChildren<QAbstractItemView*>())
    if (v->isVisible() && !qobject_cast<QHeaderView*>(v)) addColumns(v, rects);
  // The menus and toolbars of the window it stands in.
  QWidget* top = window->window();
  for (QMenuBar* bar : top->findChildren<QMenuBar*>())
    if (bar->isVisible() && bar->window() == top) rects << onScreen(bar, bar->rect());
  for (QToolBar* bar : top->findChildren<QToolBar*>())
    if (bar->isVisible() && bar->window() == top) rects << onScreen(bar, bar->rect());
  return rects;
}

void HelpWindow::placeBeside(QWidget* window, Placing how) {
  QScreen* screen = window->screen();
  if (!screen) return;
  const QList<QRect> avoid = commandsAndColumns(window);
  // Left where it is while it covers nothing and stands whole on the screen
  // (the frame it was placed with may have been only a guess).
  if (how == Placing::ClearWhenCovering && !helpCovers(frameGeometry(), avoid) &&
      screen->availableGeometry().contains(frameGeometry()))
    return;
  // Before the help was ever framed, its frame is taken to be the window's.
  const QMargins frame = isVisible() ? frameOf(this) : frameOf(window->window());
  HelpPlacementRequest r;
  r.screen = screen->availableGeometry();
  r.window = placeOf(window);
  r.avoid = avoid;
  r.preferred = kHelpSize.grownBy(frame);
  r.smallest = kHelpSmallest.grownBy(frame);
  setGeometry((how == Placing::Asked ? placeAskedHelp(r) : placeHelp(r)).marginsRemoved(frame));
}

void HelpWindow::watch(QWidget* window) {
  if (watched_ == window) return;
  if (watched_) watched_->removeEventFilter(this);
  watched_ = window;
  window->installEventFilter(this);
}

void HelpWindow::checkLater() {
  if (checkPending_) return;
  checkPending_ = true;
  QTimer::singleShot(0, this, [this] {
    checkPending_ = false;
    if (watched_ && watched_->isVisible()) keepClearOf(watched_);
  });
}

bool HelpWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == watched_) {
    switch (event->type()) {
      case QEvent::Resize:
      case QEvent::Move:
      case QEvent::Show:
      case QEvent::LayoutRequest:
        checkLater();
        break;
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void HelpWindow::showEvent(QShowEvent* event) {
  autoShow_->setChecked(getAutoShowHlp());
  QWidget::showEvent(event);
}

void HelpWindow::closeEvent(QCloseEvent* event) {
  setAutoShowHlp(autoShow_->isChecked());
  QWidget::closeEvent(event);
}
