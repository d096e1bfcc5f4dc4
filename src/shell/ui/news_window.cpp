/*
 * Fetches one web page without blocking, shows it in a small tool window and turns clicks on it
 * into opening a second address. The constructor builds the widgets and starts the fetch through
 * navigate(); the reply fills the page whenever it arrives. Mouse presses reach clickAction()
 * through an event filter on the browser's viewport. Both addresses must pass openableAddress()
 * before they are used.
 */
#include "shell/ui/news_window.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>

#include "foundation/http_client.h"
#include "foundation/ui/page_browser.h"
#include "shell/online_texts.h"

namespace {
std::function<void(const QString&)> gNewsAddressOpener;
}  // namespace

void NewsWindow::setAddressOpener(std::function<void(const QString&)> opener) {
  gNewsAddressOpener = std::move(opener);
}

NewsWindow::NewsWindow(const PromotionInfo& info, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), info_(info) {
  setObjectName(QStringLiteral("FrmPromotion"));
  setAttribute(Qt::WA_DeleteOnClose);
  setLayoutDirection(Qt::RightToLeft);
  setWindowTitle(onlinetext::newsCaption());
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  indicator = new QProgressBar(this);
  // An empty range makes the bar a busy indicator, since no progress is reported during the fetch.
  indicator->setRange(0, 0);
  indicator->setTextVisible(false);
  indicator->setFixedHeight(6);
  indicator->hide();
  // The page comes from the network: it reads nothing of this computer.
  WebBrowser1 = new PageBrowser(this);
  WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
  WebBrowser1->setOpenLinks(false);
  WebBrowser1->viewport()->installEventFilter(this);
  layout->addWidget(indicator);
  layout->addWidget(WebBrowser1, 1);
  resize(600, 600);
  navigate(info_.urlToShow);
}

void NewsWindow::navigate(const QString& address) {
  // Only a page of the web: no local file, no other scheme.
  if (!openableAddress(address)) return;
  indicator->show();
  // The window deletes itself on close, possibly before the reply arrives; the guarded pointer is
  // then null and the reply is dropped.
  QPointer<NewsWindow> alive(this);
  HttpClient::getAsync(QUrl(address), 60000, [alive](const HttpReply& reply) {
    if (!alive) return;
    alive->indicator->hide();
    if (reply.ok) alive->WebBrowser1->setHtml(QString::fromUtf8(reply.body));
  });
}

void NewsWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  const QScreen* screen = this->screen() ? this->screen() : QApplication::primaryScreen();
  // With the initial height of 600 on a screen 1080 high, the top edge lands at 1080 - 600 - 70 =
  // 410.
  if (screen) move(25, screen->geometry().height() - height() - 70);
}

bool NewsWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == WebBrowser1->viewport() && event->type() == QEvent::MouseButtonPress) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    // Presses in the left 40 and bottom 25 pixels stay with the browser: in a 600 by 600 viewport,
    // x from 40 and y up to 574 count as a click on the page.
    const QRect inner = WebBrowser1->viewport()->rect().adjusted(40, 0, 0, -25);
    if (mouse->button() == Qt::LeftButton && inner.contains(mouse->position().toPoint())) {
      clickAction();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void NewsWindow::clickAction() {
  if (info_.action != QLatin1String("OPEN_URL") || !openableAddress(info_.urlToOpen)) return;
  if (gNewsAddressOpener) {
    gNewsAddressOpener(info_.urlToOpen);
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QDesktopServices::openUrl(QUrl(info_.urlToOpen));
  QApplication::restoreOverrideCursor();
}
