#pragma once
// What the persons' windows share: the address box, the labelled rows of
// their grids and their Enter key.

#include <QList>
#include <QPair>
#include <QPlainTextEdit>
#include <functional>

#include "foundation/ui/filter_dialog_parts.h"

class Database;
class QBoxLayout;
class QComboBox;
class QGridLayout;
class QKeyEvent;
class QLabel;
class QPushButton;

// The address box: one paragraph of at most a given length; Enter moves to
// the next control and Shift+Enter to the previous one, as in every edit.

class AddressEdit : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit AddressEdit(int maxLength, QWidget* parent = nullptr);

  QString text() const { return toPlainText(); }
  void setText(const QString& text);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  void keepOneParagraph();
  int maxLength_;
};

// The province box and its city box: the provinces listed and none chosen;
// choosing another province lists its cities, none chosen.
void makeProvinceAndCityBoxes(Database& db, QWidget* parent, QComboBox*& province, QComboBox*& city);

// Puts the caption (the control's buddy) and the control in a row of the grid
// from `column` on; the control spans `span` columns.
QLabel* addLabelled(QGridLayout* grid, int row, int column, const QString& caption, QWidget* control, int span = 1);

// The persons' filter buttons with the persons' captions; none of them takes
// Enter, which moves through the dialog.
FilterButtons addFilterButtons(QWidget* dialog, QBoxLayout* layout, const QString& cancelCaption);

// Enter in a dialog: Shift+Enter goes back a control; on a control that
// `actions` names, Enter runs its action; anywhere else it goes on to the next
// control. Gives whether the key was taken.
using EnterActions = QList<QPair<QWidget*, std::function<void()>>>;
bool dialogEnter(QWidget* dialog, QKeyEvent* event, const EnterActions& actions);
