/*
 * Supplies shared parts for the person windows: a one-paragraph address box, labelled grid cells,
 * filter buttons, the Enter key's path through a dialog and a province box that fills a city box.
 * A dialog calls dialogEnter() from its own key handler with a table of controls and actions;
 * Enter pressed in an AddressEdit does not get there, as the box handles it itself.
 */
#include "persons/ui/person_widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "foundation/text/input_clean.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/window_helpers.h"
#include "persons/person_texts.h"
#include "persons/tax_identity.h"

AddressEdit::AddressEdit(int maxLength, QWidget* parent) : QPlainTextEdit(parent), maxLength_(maxLength) {
  setTabChangesFocus(true);
  setFixedHeight(fontMetrics().height() * 3 + 12);
  // The address reads from the right, as every field of the window.
  rightToLeftText(this);
  connect(this, &QPlainTextEdit::textChanged, this, &AddressEdit::keepOneParagraph);
}

void AddressEdit::setText(const QString& text) { setPlainText(text); }

void AddressEdit::keepOneParagraph() {
  const QString t = toPlainText();
  // Counted and cut as the column counts, never inside a character.
  if (!t.contains(QLatin1Char('\n')) && columnLength(t) <= maxLength_) return;
  QString clean = t;
  clean.replace(QLatin1Char('\n'), QLatin1Char(' '));
  // setPlainText() would emit textChanged and call this slot again; it also sends the cursor to
  // the start, hence the move to the end. A line break pasted between "Street 1" and "Floor 2"
  // becomes one blank.
  const QSignalBlocker block(this);
  setPlainText(cutToLength(clean, maxLength_));
  moveCursor(QTextCursor::End);
}

void AddressEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    focusNextPrevChild(!(event->modifiers() & Qt::ShiftModifier));
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

void AddressEdit::focusInEvent(QFocusEvent* event) {
  QPlainTextEdit::focusInEvent(event);
  selectAll();
}

QLabel* addLabelled(QGridLayout* grid, int row, int column, const QString& caption, QWidget* control, int span) {
  QLabel* label = buddyLabel(caption, control, control->parentWidget());
  grid->addWidget(label, row, column);
  grid->addWidget(control, row, column + 1, 1, span);
  return label;
}

FilterButtons addFilterButtons(QWidget* dialog, QBoxLayout* layout, const QString& cancelCaption) {
  const FilterButtons b =
      addFilterButtons(dialog, layout, persontext::filterOk(), cancelCaption, persontext::advancedButton());
  for (QPushButton* button : {b.ok, b.cancel, b.advanced}) button->setAutoDefault(false);
  return b;
}

bool dialogEnter(QWidget* dialog, QKeyEvent* event, const EnterActions& actions) {
  if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return false;
  QWidget* at = QApplication::focusWidget();
  if (event->modifiers() & Qt::ShiftModifier) {
    // Shift+Enter walks the focus chain backwards to the nearest control of this window that Tab
    // can reach, and stops after one full round. The key counts as handled even when none is
    // found.
    for (QWidget* w = at ? at->previousInFocusChain() : nullptr; w && w != at; w = w->previousInFocusChain()) {
      if (w->window() == dialog->window() && w->isEnabled() && w->isVisible() && (w->focusPolicy() & Qt::TabFocus) &&
          !w->focusProxy()) {
        w->setFocus(Qt::BacktabFocusReason);
        break;
      }
    }
    return true;
  }
  for (const auto& [control, action] : actions) {
    // The focus may sit on an inner part, such as the edit of an editable combo box, so children
    // and proxies count as the control. The first match wins.
    if (at && (at == control || at->focusProxy() == control || control->isAncestorOf(at))) {
      action();
      return true;
    }
  }
  return enterToNext(dialog, event);
}

void makeProvinceAndCityBoxes(Database& db, QWidget* parent, QComboBox*& province, QComboBox*& city) {
  province = new QComboBox(parent);
  for (const Province& p : listProvinces(db)) province->addItem(p.name, p.id);
  province->setCurrentIndex(-1);
  city = new QComboBox(parent);
  // The lambda holds `db` by reference, so the database has to outlive the city box, which is the
  // connection's context.
  QObject::connect(province, &QComboBox::currentIndexChanged, city,
                   [&db, provinceBox = province, cityBox = city, shown = QString()]() mutable {
                     const QString id = provinceBox->currentData().toString();
                     // The same province again keeps the chosen city; only a different id clears
                     // and refills the box.
                     if (id == shown) return;
                     shown = id;
                     cityBox->clear();
                     if (!id.isEmpty())
                       for (const City& c : listCities(db, id)) cityBox->addItem(c.name, c.id);
                     cityBox->setCurrentIndex(-1);
                   });
}
