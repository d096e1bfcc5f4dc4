#include "expenses/ui/expense_entry_opening.h"

#include <QEventLoop>

#include "books/startup_settings.h"
#include "expenses/expense_entry.h"
#include "expenses/expense_texts.h"
#include "expenses/ui/expense_entry_window.h"
#include "foundation/messages.h"

void openStoredExpense(Database& db, qint64 code, ExpenseOpener opener, QWidget* owner) {
  const QString caption = exptext::viewOrChangeCaption();
  const auto stored = loadStoredExpense(db, code, startupSettings().currencyWord);
  if (!stored) {
    // Deleted by another user since the list was read.
    warn(caption, exptext::rowChangedRetry());
    return;
  }
  bool viewOnly = opener == ExpenseOpener::Archive;
  if (!viewOnly && !stored->viewOnlyReason.isEmpty()) {
    warn(caption, stored->viewOnlyReason);
    viewOnly = true;
  }
  if (Tfrmhazineh* open = Tfrmhazineh::instance()) open->closeWindow();
  auto* window = new Tfrmhazineh(db, stored->document.isExpense() ? kNewExpenseIndex : kNewIncomeIndex, owner);
  window->setWindowFlag(Qt::Window);
  window->setWindowModality(Qt::ApplicationModal);
  window->loadStored(*stored, viewOnly);
  if (owner) {
    const QRect area = owner->window()->geometry();
    window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
  }
  QEventLoop loop;
  QObject::connect(window, &Tfrmhazineh::closed, &loop, &QEventLoop::quit);
  window->show();
  window->activateWindow();
  loop.exec();
  window->hide();
  window->deleteLater();
}
