#pragma once
// Parts every filter dialog repeats: its last row of buttons and the check
// boxes that switch their fields on.

#include <QList>
#include <QString>
#include <QStringList>

class AmountEdit;
class DateEdit;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QPushButton;
class QStackedWidget;
class QWidget;

// A combo box holding `items`.
QComboBox* filterCombo(QWidget* parent, const QStringList& items);
// A stored choice put back: the item at `index`, the first one when out of range.
void setComboIndex(QComboBox* combo, int index);

// OK and cancel, and apart from them the advanced button, which stays down
// while the advanced part shows; made with their captions and added to
// `layout` in one row.
struct FilterButtons {
  QPushButton* ok = nullptr;
  QPushButton* cancel = nullptr;
  QPushButton* advanced = nullptr;
};
FilterButtons addFilterButtons(QWidget* dialog, QBoxLayout* layout, const QString& okCaption,
                               const QString& cancelCaption, const QString& advancedCaption);

// A ticked box enables its fields and takes the focus to the first of them;
// cleared, it disables them.
void enableWithBox(QCheckBox* box, const QList<QWidget*>& fields);

// The value an advanced filter compares a field with: an amount (page 0,
// `edtsaghf`) or, for a date field, a date (page 1, `edtsaghfDate`).
struct CompareValue {
  QStackedWidget* stack = nullptr;
  AmountEdit* amount = nullptr;
  DateEdit* date = nullptr;
};
CompareValue makeCompareValue(QWidget* parent);
void showCompareDate(const CompareValue& value, bool date);
