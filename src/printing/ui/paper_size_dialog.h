#pragma once
// The paper dialog ("تنظيم مشخصات چاپ"): the width and length of the paper
// in whole millimetres, four presets, and OK, which takes the size when both
// numbers are above 28. Shown before a print when the settings ask for the
// paper at each print (askPaperSize, printing/print_settings.h), and by the
// preferences' paper button.

#include <QDialog>
#include <optional>

#include "printing/paper_size.h"

class QLineEdit;
class QPushButton;

class PaperSizeDialog : public QDialog {
  Q_OBJECT
 public:
  explicit PaperSizeDialog(const PaperSize& current, QWidget* parent = nullptr);

  // The size OK took; none before it, or after cancel.
  const std::optional<PaperSize>& chosen() const { return chosen_; }
  // OK: takes the typed size, or says it is wrong and stays open.
  bool takeSize();

  QLineEdit* edtWidth = nullptr;
  QLineEdit* edtHeight = nullptr;
  QList<QPushButton*> presets;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::optional<PaperSize> chosen_;
};

// The dialog on `current`, modal: the size chosen, nothing on cancel.
std::optional<PaperSize> choosePaperSize(const PaperSize& current, QWidget* parent = nullptr);
// Gives kPaperSizeDialog its opener (the program at start, tests that print).
void providePaperSizeDialog();
