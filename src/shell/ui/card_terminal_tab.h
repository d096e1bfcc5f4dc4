#pragma once
// CardTerminalTab — the preferences window's page "پوز بانکي": the terminal's
// address, kind and unit, a test payment on the terminal and the save of the
// settings it passed. It opens with everything off; unticking the use box
// turns the terminal off in the settings at once.

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CardTerminalTab : public QWidget {
  Q_OBJECT
 public:
  explicit CardTerminalTab(QWidget* parent = nullptr);

  // "تست دستگاه پوز": a payment of an amount asked for on the terminal of the
  // chosen kind; a payment made enables the save.
  void testTerminal();
  // "ذخيره تنظيمات دستگاه پوز": address, unit, kind and use.
  void saveSettings();

  QCheckBox* chkPOS = nullptr;
  QLineEdit* edtAddress = nullptr;
  QComboBox* cmbKind = nullptr;
  QComboBox* cmbUnit = nullptr;
  QPushButton* btnTest = nullptr;
  QPushButton* btnSave = nullptr;

 private:
  void useToggled(bool on);
  // The kind chosen (1 or 2); 0 after its message when none is.
  int chosenKind();
  // The unit chosen (1, 10, 10000); 0 after its message when none is.
  int chosenUnit();
  QString caption() const;

  QList<QWidget*> followers_;  // enabled with the use box
};
