/*
 * Ties the update check, feedback, news and sales upload to the main window. The constructor
 * creates the timers, the feedback button and the popup menu, and starts the update timer at once;
 * install() then binds the actions, menus and event filters and connects the news timer, which
 * afterLogin() starts. Work begun by a timer holds back its windows while a modal one is open.
 * Downloads and uploads are offered to other code through WindowRegistry, and the destructor
 * withdraws those entries because their handlers use this object.
 */
#include "shell/ui/online_services.h"

#include <QAction>
#include <QDesktopServices>
#include <QContextMenuEvent>
#include <QEvent>
#include <QMdiArea>
#include <QMenu>
#include <QPainter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <algorithm>

#include "books/session.h"
#include "books/startup_settings.h"
#include "foundation/db/database.h"
#include "foundation/entry_guard.h"
#include "foundation/messages.h"
#include "foundation/settings/settings_new_pref.h"
#include "foundation/window_registry.h"
#include "foundation/ui/modal_wait.h"
#include "shell/online_service.h"
#include "shell/feedback.h"
#include "shell/ledger_upload.h"
#include "shell/news.h"
#include "shell/online_texts.h"
#include "persons/statement_windows.h"
#include "shell/shell_texts.h"
#include "shell/update_check.h"
#include "shell/ui/main_window.h"
#include "shell/ui/feedback_window.h"
#include "shell/ui/ledger_upload_window.h"
#include "shell/ui/news_window.h"
#include "shell/ui/update_windows.h"

using namespace onlinetext;

namespace {
// QTimer counts in milliseconds, so this is 800 seconds, or 13 minutes 20 seconds, from
// construction and not from login.
constexpr int kUpdateCheckDelayMs = 800 * 1000;
constexpr int kNewsDelayMs = 300 * 1000;

// The main-window actions that go online test the way first.
bool onlineOrTold() {
  if (checkInternetConnectivity()) return true;
  inform(updateCaption(), noInternet());
  return false;
}

void openInBrowser(const QString& address) { QDesktopServices::openUrl(QUrl(address)); }
}  // namespace

OnlineServices::OnlineServices(MainWindow& form)
    : QObject(&form),
      form_(form),
      tmrInternetUpdate_(new QTimer(this)),
      TmrDiscount_(new QTimer(this)),
      imgComment_(new QToolButton(&form)),
      mnuLivreCompte_(new QMenu(&form)) {
  // The mode is read once here, so the startup settings must be loaded before this object is
  // built.
  initializeOnlineAddresses(startupSettings().photoStudioMode);
  tmrInternetUpdate_->setObjectName(QStringLiteral("tmrInternetUpdate"));
  tmrInternetUpdate_->setSingleShot(true);
  tmrInternetUpdate_->setInterval(kUpdateCheckDelayMs);
  connect(tmrInternetUpdate_, &QTimer::timeout, this, [this] { updateTick(); });
  tmrInternetUpdate_->start();
  TmrDiscount_->setObjectName(QStringLiteral("TmrDiscount"));
  TmrDiscount_->setSingleShot(true);
  TmrDiscount_->setInterval(kNewsDelayMs);
  imgComment_->setObjectName(QStringLiteral("imgComment"));
  imgComment_->hide();
  mnuLivreCompte_->setObjectName(QStringLiteral("mnuLivreCompte"));
  mnuLivreCompte_->setLayoutDirection(Qt::RightToLeft);
  WindowRegistry::provide(kDownloadUpdateWindow, [this](const UpdateOffer& offer) {
    // One download window at a time.
    if (DownloadUpdateWindow* open = DownloadUpdateWindow::current()) open->close();
    auto* window = new DownloadUpdateWindow(&form_);
    window->show();
    // The window is already visible when the download starts, so its progress and errors have a
    // place to appear.
    window->startingDownload(offer);
  });
}

// The null providers replace lambdas that captured this object and would otherwise outlive it. The
// upload window was obtained with a database only and no parent, so it is deleted here explicitly,
// and only if one exists.
OnlineServices::~OnlineServices() {
  WindowRegistry::provide(kDownloadUpdateWindow, nullptr);
  WindowRegistry::provide(kLedgerDataUpload, nullptr);
  if (LedgerUploadWindow* window = LedgerUploadWindow::existing()) delete window;
}

void OnlineServices::install() {
  form_.bindAction(QStringLiteral("Action11"), [] {
    if (onlineOrTold()) openInBrowser(onlineAddresses().updatePage);
  });
  form_.bindAction(QStringLiteral("Action25"), [] {
    if (onlineOrTold()) manualCheckUpdates();
  });
  QMenu* update = form_.menu(shelltext::updateMenu());
  update->addSeparator();
  update->addAction(form_.action(QStringLiteral("Action11")));
  update->addAction(form_.action(QStringLiteral("Action25")));

  // Feedback: the action, and its picture until feedback was sent.
  form_.bindAction(QStringLiteral("actComment"), [this] {
    FeedbackWindow::showCommentFrm(startupSettings().photoStudioMode, form_.isEmbeddedDatabase(), &form_);
    // Placed again after the feedback call, so that feedback recorded by then hides the button.
    placeCommentPicture();
  });
  form_.menu(commentCaption())->addAction(form_.action(QStringLiteral("actComment")));
  QPixmap picture(48, 48);
  picture.fill(Qt::transparent);
  {
    // The inner scope ends the painter before the pixmap is turned into an icon.
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0xf5, 0xb3, 0x01));
    p.setPen(QColor(0x99, 0x77, 0x00));
    QPolygonF star;
    // Ten corners, 36 degrees apart, alternate between radius 22 and radius 9, starting at the
    // top: k = 0 gives (24, 3), and k = 5 gives the inner corner (24, 34) straight below.
    for (int k = 0; k < 10; ++k) {
      const double r = (k % 2 == 0) ? 22.0 : 9.0;
      const double a = -M_PI / 2 + k * M_PI / 5;
      star << QPointF(24 + r * std::cos(a), 25 + r * std::sin(a));
    }
    p.drawPolygon(star);
  }
  imgComment_->setIcon(QIcon(picture));
  // In the status bar at its start (the right), where it hides nothing: over
  // the window area it covered the data of maximized windows.
  const int side = std::max(16, form_.statusBar()->fontMetrics().height());
  // The icon follows the status bar's font but never drops below 16 pixels: a font height of 12
  // gives 16, one of 20 gives 20.
  imgComment_->setIconSize(QSize(side, side));
  form_.statusBar()->insertWidget(0, imgComment_);
  imgComment_->setAutoRaise(true);
  imgComment_->setToolTip(form_.action(QStringLiteral("actComment"))->text());
  connect(imgComment_, &QToolButton::clicked, this, [this] { form_.action(QStringLiteral("actComment"))->trigger(); });
  form_.installEventFilter(this);

  // News, 300 s after login.
  connect(TmrDiscount_, &QTimer::timeout, this, [this] {
    // The login state is tested when the timer fires, not when it was started. The timer is single
    // shot, so a skipped turn is not made up until afterLogin() starts it again.
    if (!form_.loggedIn()) return;
    guard(newsCaption(), [this] {
      requestPromotion(form_.database(), startupSettings().photoStudioMode, [this](const PromotionInfo& info) {
        // The news waits for the dialog the user is in.
        const auto show = [this, info] { (new NewsWindow(info, &form_))->show(); };
        // The lambda holds its own copy of the news, because it may run after the reply's
        // reference is gone.
        if (noModalWindowOpen(TmrDiscount_, show)) show();
      });
    });
  });

  // The sales upload: after invoices are saved or deleted, and from the
  // background's popup while livreCompte.txt lies in the data folder.
  WindowRegistry::provide(kLedgerDataUpload, [this] {
    guard(uploadCaption(), [this] { uploadData(form_.database()); });
  });
  QAction* title = mnuLivreCompte_->addAction(ledgerMenuTitle());
  // The disabled entry serves as the menu's heading.
  title->setEnabled(false);
  QAction* show = mnuLivreCompte_->addAction(showUploadWindow());
  show->setObjectName(QStringLiteral("mnuShowLivreCompte"));
  connect(show, &QAction::triggered, this, [this] {
    guard(uploadCaption(), [this] {
      // The same window is asked for each time, so raising and activating it brings forward one
      // that is already open behind others.
      LedgerUploadWindow* window = LedgerUploadWindow::getInstance(form_.database());
      window->show();
      window->raise();
      window->activateWindow();
    });
  });
  // The background's right click reaches the area's viewport.
  areaViewport_ = form_.mdiArea()->viewport();
  areaViewport_->installEventFilter(this);
}

void OnlineServices::afterLogin() { TmrDiscount_->start(); }

// Hands itself over as the work to run later when a modal window is open. The automatic update
// setting is read only after that wait, so a change made in the meantime counts.
void OnlineServices::updateTick() {
  // Its question waits for the dialog the user is in.
  if (!noModalWindowOpen(tmrInternetUpdate_, [this] { updateTick(); })) return;
  if (getAutoDLInstall()) autoCheckUpdates();
}

// Shows the button only while the toolbar is visible and no feedback was given. The flag starts as
// true, so a failed read of the setting hides the button instead of raising an error.
void OnlineServices::placeCommentPicture() {
  QToolBar* bar = form_.toolBar();
  bool given = true;
  try {
    given = getCommentGiven();
  } catch (const std::exception&) {
  }
  if (!bar || !bar->isVisible() || given) {
    imgComment_->hide();
    return;
  }
  imgComment_->show();
}

// Serves two watched objects. A right click on the window area opens the upload popup, and is
// consumed, only while the livreCompte setting is on; the setting is read at each click.
bool OnlineServices::eventFilter(QObject* watched, QEvent* event) {
  if (watched == areaViewport_ && event->type() == QEvent::ContextMenu && startupSettings().livreCompte) {
    mnuLivreCompte_->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
    return true;
  }
  // The filter runs before the form handles the event itself, so the placement is put off to the
  // next turn of the event loop. The event is still passed on.
  if (watched == &form_ && (event->type() == QEvent::Show || event->type() == QEvent::Resize))
    QTimer::singleShot(0, this, [this] { placeCommentPicture(); });
  return QObject::eventFilter(watched, event);
}
