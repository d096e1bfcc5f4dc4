#pragma once
// The printer the preview's print button prints on ("انتخاب چاپگر"): the
// machine's printers, its default chosen, and the copies. The program's own
// dialog in place of Qt's print dialog, which must never be shown: that one
// prints into a file of any name the user types (the books' own included: Qt
// truncates it, asks only whether to overwrite, and writes a PDF in it), and
// the moment it is made its name box's completer lists the user's home folder
// reading each file's kind from its content, which drops the connections'
// locks on books kept there (foundation/db/books_files.h). This one offers
// printers only, so it names, lists and writes no file at all.

#include <QDialog>

class QComboBox;
class QPrinter;
class QPushButton;
class QSpinBox;

class PrinterChoiceDialog : public QDialog {
  Q_OBJECT
 public:
  PrinterChoiceDialog(const QPrinter& printer, QWidget* parent = nullptr);

  // Sets the chosen printer and copies on `printer`, which then prints on
  // that printer and into no file.
  void applyTo(QPrinter& printer) const;

  QComboBox* cmbPrinter = nullptr;
  QSpinBox* spnCopies = nullptr;
  QPushButton* btnPrint = nullptr;
  QPushButton* btnCancel = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// Asks on which printer and how many copies `printer` prints; false when the
// user cancels or no printer is there (said in Persian). On true `printer`
// prints on the chosen printer, never into a file.
bool choosePrinter(QPrinter& printer, QWidget* parent);
