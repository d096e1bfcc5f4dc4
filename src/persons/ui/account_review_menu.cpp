/*
 * Fills a menu in which the position of an item decides what a click does: the first three show
 * sums in a message, the others open the cheque register on a list. The person and today's date
 * come from the callbacks at the click, so one menu can serve a window whose person changes.
 * prepare() has to run before the menu shows for the captions to carry the date.
 */
#include "persons/ui/account_review_menu.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include "books/session.h"
#include "books/startup_settings.h"
#include "foundation/messages.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/guarded_slot.h"
#include "foundation/window_registry.h"
#include "persons/statement.h"
#include "persons/statement_tools.h"
#include "persons/statement_view_texts.h"
#include "persons/statement_windows.h"

AccountReviewMenu::AccountReviewMenu(Database& db, QWidget* owner, std::function<QString()> person,
                                     std::function<QString()> today)
    : QObject(owner), db_(db), owner_(owner), person_(std::move(person)), today_(std::move(today)),
      menu_(new QMenu(owner)) {
  // The order is a contract with the handler below: 0 to 2 go to showSum() as they are, 3 to 6
  // lose 3 and are cast to OpenDocumentsList, so item 5, the spent list, opens list 2. A new
  // caption must keep these ranges.
  captions_ = {stmttext::reviewReceivedSum(), stmttext::reviewPaidSum(),  stmttext::reviewBothSums(),
               stmttext::reviewReceivedList(), stmttext::reviewPaidList(), stmttext::reviewSpentList(),
               stmttext::reviewAllList()};
  for (int i = 0; i < captions_.size(); ++i) {
    QAction* a = captioned(menu_->addAction(QString()), captions_[i]);
    connect(a, &QAction::triggered, owner_, guarded(owner_, [this, i] {
              if (i < 3)
                showSum(i);
              else
                openList(i - 3);
            }));
    items_ << a;
    if (i == 2) menu_->addSeparator();
  }
}

QString AccountReviewMenu::from() const { return reviewFromDate(today_(), startupSettings().personTotalsDays); }

void AccountReviewMenu::prepare() {
  // The captions name the date documents count from, once per window.
  if (!tail_.isEmpty()) return;
  tail_ = from() + stmttext::reviewFromTail();
  for (int i = 0; i < items_.size(); ++i) setCaption(items_[i], captions_[i] + tail_);
}

void AccountReviewMenu::showSum(int which) {
  const OpenChequeSums sums = readOpenChequeSumsFrom(db_, person_(), from());
  const QString currency = startupSettings().currencyWord;
  // The ampersands mark the keyboard shortcuts of the menu and have no use in the caption of a
  // message.
  const QString caption = QString(captions_[which] + tail_).remove(QLatin1Char('&'));
  switch (which) {
    case 0: inform(caption, reviewReceivedText(sums, currency), {.fontSize = 12}); break;
    case 1: inform(caption, reviewPaidText(sums, currency), {.fontSize = 12}); break;
    default: inform(caption, reviewBothText(sums, currency), {.fontSize = 8}); break;
  }
}

void AccountReviewMenu::openList(int which) {
  // The right is the current user's.
  if (!Session::instance().actionAllowed(QStringLiteral("actcheckd"))) {
    inform(owner_->windowTitle(), stmttext::noRightForList());
    return;
  }
  WindowRegistry::open(kOpenDocumentsRegister, person_(), from(), static_cast<OpenDocumentsList>(which));
}
