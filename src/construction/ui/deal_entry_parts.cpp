/*
 * Builds the editable combo boxes of the deal windows and handles a text that is not in their
 * list. Boxes of item lists are filled from a file, and a new entry goes into the box alone: the
 * caller writes the list back using the box's entries. The person box keeps the loaded persons
 * beside the widget, so fill must run before a name can give a balance or a code.
 */
#include "construction/ui/deal_entry_parts.h"

#include <QComboBox>
#include <QLabel>

#include "construction/construction_texts.h"
#include "construction/item_lists.h"
#include "foundation/messages.h"
#include "foundation/text/digits.h"
#include "foundation/text/values.h"
#include "foundation/window_registry.h"
#include "persons/person_picker.h"

namespace ct = constructiontext;

QComboBox* makeItemListBox(QWidget* parent, const QString& file) {
  auto* box = new QComboBox(parent);
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert);
  box->addItems(readItemList(file));
  // Adding items to an empty combo box selects the first one, so the selection is cleared to start
  // with no choice made.
  box->setCurrentIndex(-1);
  box->setEditText(QString());
  return box;
}

QStringList itemListBoxEntries(const QComboBox* box) {
  QStringList items;
  for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
  return items;
}

void offerNewItemListEntry(QComboBox* box, const QString& what, bool latinDigits, const QString& caption) {
  QString text = box->currentText().trimmed();
  if (latinDigits) text = asciiDigits(text);
  if (text != box->currentText()) box->setEditText(text);
  // The search is exact and case-sensitive, so a text that differs in case counts as new.
  if (text.isEmpty() || box->findText(text) >= 0) return;
  if (ask(caption, ct::newListEntry(what, text))) {
    box->addItem(text);
    box->setCurrentIndex(box->findText(text));
  } else {
    box->setEditText(QString());
    box->setFocus();
  }
}

// Clearing the box wipes the typed text, so it is kept and put back. With signals blocked no
// text-changed handler runs on the half-filled list, which is why the balance is refreshed by hand
// at the end.
void DealPersonBox::fill(Database& db) {
  const QString typed = box->currentText();
  persons = dealPersonChoices(db);
  box->blockSignals(true);
  box->clear();
  for (const DealPersonChoice& p : persons) box->addItem(p.esm);
  box->setEditText(typed);
  box->blockSignals(false);
  showBalance();
}

void DealPersonBox::showBalance() {
  const QString name = box->currentText().trimmed();
  // With two persons of the same name the first one loaded wins, here and in code().
  for (const DealPersonChoice& p : persons)
    if (p.esm == name) {
      balance->setText(formatAmount(p.mondeh));
      return;
    }
  balance->setText(ct::unknownBalance());
}

qint64 DealPersonBox::code() const {
  const QString name = box->currentText().trimmed();
  for (const DealPersonChoice& p : persons)
    if (p.esm == name) return p.code;
  return -1;
}

bool DealPersonBox::offerNewPerson(Database& db) {
  const QString name = box->currentText().trimmed();
  if (name.isEmpty() || code() != -1 || !WindowRegistry::has(kNewPersonWindow)) return false;
  if (!ask(ct::newPersonCaption(), ct::newPersonQuestion(name))) return false;
  WindowRegistry::open(kNewPersonWindow, name);
  box->setEditText(QString());
  // The box is emptied before this call because fill puts back whatever text it finds.
  fill(db);
  box->setFocus();
  return true;
}

DealPersonBox makeDealPersonBox(QWidget* parent) {
  DealPersonBox p;
  p.box = new QComboBox(parent);
  p.box->setEditable(true);
  p.box->setInsertPolicy(QComboBox::NoInsert);
  p.balance = new QLabel(parent);
  p.balance->setToolTip(QStringLiteral("مانده شخص"));
  p.balance->setMinimumWidth(90);
  return p;
}

double typedDealAmount(const QString& text) {
  try {
    return toFloat(cleanNumber(text));
  } catch (const ConversionError&) {
    return 0;
  }
}
