#include "shell/ui/help_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QPointer>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

#include "foundation/settings/settings_new_pref.h"
#include "foundation/ui/captions.h"
#include "shell/help.h"
#include "shell/maintenance_texts.h"

namespace {
// Room left above the help window for the menu bar of the window beside it.
constexpr int kBelowMenus = 40;
}  // namespace

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setLayoutDirection(Qt::RightToLeft);
  setWindowTitle(mtext::helpCaption());
  browser_ = new QTextBrowser(this);
  browser_->setOpenLinks(true);
  browser_->setOpenExternalLinks(false);
  autoShow_ = captioned(new QCheckBox(this), mtext::helpAutoShow());
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(browser_);
  layout->addWidget(autoShow_);
  resize(640, 520);
}

bool HelpWindow::showHlp(const QString& topic) {
  const QUrl url = helpPageUrl(topic);
  if (url.isEmpty()) return false;
  browser_->setSource(url);
  show();
  raise();
  activateWindow();
  return true;
}

bool HelpWindow::showBeside(const QString& topic) {
  const QUrl url = helpPageUrl(topic);
  if (url.isEmpty()) return false;
  browser_->setSource(url);
  const QPointer<QWidget> active = QApplication::activeWindow();
  const QPointer<QWidget> focus = QApplication::focusWidget();
  if (!isVisible()) {
    // The first time, at the left of the window in use and below its menus,
    // clear of the right-to-left menus and toolbar.
    if (!placed_ && active) {
      const QRect beside = active->window()->geometry();
      move(beside.left(), beside.top() + kBelowMenus);
      placed_ = true;
    }
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    show();
    setAttribute(Qt::WA_ShowWithoutActivating, false);
  }
  raise();
  // A platform that activates every window it shows (its activation arrives
  // after the events already waiting) gives the activation back.
  if (active && active != this)
    QTimer::singleShot(0, this, [this, active, focus] {
      QTimer::singleShot(0, this, [this, active, focus] {
        if (!active || QApplication::activeWindow() != this) return;
        active->activateWindow();
        if (focus) focus->setFocus(Qt::OtherFocusReason);
      });
    });
  return true;
}

void HelpWindow::showEvent(QShowEvent* event) {
  autoShow_->setChecked(getAutoShowHlp());
  QWidget::showEvent(event);
}

void HelpWindow::closeEvent(QCloseEvent* event) {
  setAutoShowHlp(autoShow_->isChecked());
  QWidget::closeEvent(event);
}
