#include "foundation/failures.h"
#include "foundation/ui/wait_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>

#include "foundation/db/database.h"
#include "foundation/db/db_texts.h"
#include "foundation/messages.h"
#include "foundation/ui/captions.h"

namespace {
QPointer<WaitWindow> g_wait;
// The widget that had the keyboard in the window the wait disabled: disabled,
// the window hands its focus on to another widget, and endWait gives it back.
QPointer<QWidget> g_waitFocus;

// The window to disable: an MDI child disables the main window in its place.
QWidget* disabledWindow(QWidget* form) {
  if (!form) return nullptr;
  for (QWidget* w = form; w; w = w->parentWidget())
    if (qobject_cast<QMdiSubWindow*>(w)) return w->window();
  return form->window();
}

WaitWindow* open(QWidget* form, int maximum, bool withGauge, bool withCancel, Qt::Orientation orientation) {
  if (g_wait) {
    g_wait->setTag(1);
    g_wait->close();
  }
  // No parent: a disabled owner would disable the cancel button with it.
  auto* w = new WaitWindow(nullptr);
  w->gauge()->setVisible(withGauge);
  w->gauge()->setOrientation(orientation);
  w->gauge()->setRange(0, qMax(0, maximum));
  w->gauge()->setValue(0);
  // The upright bar stands from the top of the window, whole inside it.
  if (orientation == Qt::Vertical) {
    w->gauge()->setFixedSize(14, 78);
    w->gauge()->move(6, 6);
  }
  w->cancelButton()->setVisible(withCancel);
  g_wait = w;
  if (QWidget* d = disabledWindow(form)) {
    if (d->isEnabled()) g_waitFocus = d->focusWidget();
    d->setEnabled(false);
  }
  if (form) {
    const QPoint centre = form->mapToGlobal(form->rect().center());
    w->adjustSize();
    w->move(centre - QPoint(w->width() / 2, w->height() / 2));
  }
  w->show();
  QApplication::processEvents();
  return w;
}
}  // namespace

WaitWindow::WaitWindow(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint),
      label_(new QLabel(waitText(), this)),
      gauge_(new QProgressBar(this)),
      cancel_(captioned(new QPushButton(this), cancelText())) {
  setAttribute(Qt::WA_DeleteOnClose);
  setLayoutDirection(Qt::RightToLeft);
  setWindowTitle(waitCaption());
  setToolTip(waitCaption());
  setWindowOpacity(200.0 / 255.0);
  setCursor(Qt::WaitCursor);
  label_->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
  label_->move(90, 6);
  gauge_->setGeometry(6, 27, 310, 17);
  gauge_->hide();
  cancel_->setGeometry(241, 49, 75, 32);
  cancel_->setCursor(Qt::ArrowCursor);
  connect(cancel_, &QPushButton::clicked, this, &WaitWindow::askCancel);
  setFixedSize(322, 90);
}

void WaitWindow::askCancel() {
  if (confirm(cancelCaption(), cancelQuestion(), DefaultAnswer::Yes, {.fontSize = 12})) tag_ = 1;
}

void WaitWindow::closeEvent(QCloseEvent* event) {
  // Only the caller's endWait closes the window.
  if (tag_ == 0) event->ignore();
  else event->accept();
}

void WaitWindow::keyPressEvent(QKeyEvent*) {}

WaitWindow* beginWaitGauge(int maximum, QWidget* form) { return open(form, maximum, true, true, Qt::Horizontal); }
WaitWindow* beginWaitProgress(int maximum, QWidget* form) { return open(form, maximum, true, true, Qt::Vertical); }
WaitWindow* beginWait(QWidget* form) { return open(form, 0, false, false, Qt::Horizontal); }

void endWait(QWidget* form) {
  if (g_wait) {
    g_wait->setTag(1);
    g_wait->close();
  }
  g_wait = nullptr;
  QWidget* d = disabledWindow(form);
  if (d) d->setEnabled(true);
  // The keyboard goes back where it was, as if the window had never been
  // disabled (a list deleting row after row goes on from its table).
  const QPointer<QWidget> focus = g_waitFocus;
  g_waitFocus = nullptr;
  if (d && focus && focus->window() == d && focus->isVisible() && focus->isEnabled()) focus->setFocus(Qt::OtherFocusReason);
}

WaitWindow* currentWait() { return g_wait; }

bool waitStep(int position) {
  if (g_wait) g_wait->gauge()->setValue(position);
  QApplication::processEvents();
  return !waitCancelled();
}

bool waitCancelled() { return g_wait && g_wait->tag() == 1; }

bool fillUnderWait(QWidget* over, const QString& caption,
                   const std::function<void(const std::function<bool(int)>& step)>& fill) {
  if (QRandomGenerator::global()->bounded(2) == 0)
    beginWaitGauge(0, over);
  else
    beginWaitProgress(0, over);
  try {
    fill([](int read) { return waitStep(read); });
  } catch (const AppError& e) {
    endWait(over);
    failWith(caption, QString(), e);
    return false;
  } catch (const DbError& e) {
    endWait(over);
    failWith(caption, dbtext::processError().trimmed() + QLatin1Char('\r'), e);
    return false;
  }
  endWait(over);
  return true;
}
