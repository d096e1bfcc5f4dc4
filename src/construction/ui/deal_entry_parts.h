#pragma once
// Parts the deal windows share: the boxes of a list kept in a file of the
// data folder (a new entry typed is offered to the list when the box is
// left), the person box with the person's balance, and amounts as typed.

#include <QList>
#include <QString>
#include <QStringList>

#include "construction/land_deals.h"

class QComboBox;
class QLabel;
class QWidget;
class Database;

// An editable box of the list `file`, which adds nothing by itself.
QComboBox* makeItemListBox(QWidget* parent, const QString& file);
QStringList itemListBoxEntries(const QComboBox* box);
// Leaving `box` with a text not in its list: "<what> نوشته شده جدید می باشد
// آیا به لیست اضافه شود؟ «text»"; Yes adds it, No empties the box and keeps
// the focus there. With `latinDigits` the text's digits become Latin first.
void offerNewItemListEntry(QComboBox* box, const QString& what, bool latinDigits, const QString& caption);

// The person box: every defined person by name, and the balance of the
// chosen one ("نا مشخص" for a name that is no person).
struct DealPersonBox {
  QComboBox* box = nullptr;
  QLabel* balance = nullptr;
  QList<DealPersonChoice> persons;

  void fill(Database& db);
  void showBalance();
  // The code of the typed name, -1 for a name that is no person.
  qint64 code() const;
  // Leaving the box with a name that is no person: "شخص مورد نظر تعریف نشده
  // آیا تعریف شود؟ «name»"; Yes opens the new-person window with the name,
  // then empties the box, reads the persons again and keeps the focus there.
  // Gives whether the window was opened.
  bool offerNewPerson(Database& db);
};
DealPersonBox makeDealPersonBox(QWidget* parent);

// The amount typed in a box; 0 for a text that is no number.
double typedDealAmount(const QString& text);
