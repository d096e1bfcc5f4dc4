#pragma once
// Parts every filter dialog repeats: its last row of buttons and the check
// boxes that switch their fields on.

#include <QList>
#include <QString>

class QBoxLayout;
class QCheckBox;
class QPushButton;
class QWidget;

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
