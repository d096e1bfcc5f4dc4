#pragma once
// AccountReviewMenu — the account review of a person: a menu of three sums of
// the person's open cheques and transfers and four lists of them in the cheque
// register, all from a date some days back. The statement's review button and
// the invoice window's review of its person both open it.

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class Database;
class QAction;
class QMenu;
class QWidget;

class AccountReviewMenu : public QObject {
 public:
  // `person` and `today` are read each time an item runs; `owner` gives the
  // captions of the messages and owns the menu.
  AccountReviewMenu(Database& db, QWidget* owner, std::function<QString()> person, std::function<QString()> today);

  QMenu* menu() const { return menu_; }
  // Sums received, paid, both; lists received, paid, spent, all.
  const QList<QAction*>& items() const { return items_; }
  // The date documents count from: the days of the settings before today.
  QString from() const;
  // The first time the menu is about to show, every caption gets the date and
  // " به بعد".
  void prepare();
  // 0 received, 1 paid and passed on, 2 both with their difference.
  void showSum(int which);
  // An OpenDocumentsList: the register filtered to the person, for a user
  // who may open the cheque register.
  void openList(int which);

 private:
  Database& db_;
  QWidget* owner_;
  std::function<QString()> person_;
  std::function<QString()> today_;
  QMenu* menu_;
  QList<QAction*> items_;
  QStringList captions_;  // as designed
  QString tail_;  // the date + " به بعد" once the menu showed
};
