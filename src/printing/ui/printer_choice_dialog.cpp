/*
 * Lets the user pick one of the system's printers and a number of copies for a QPrinter the caller
 * owns. choosePrinter first makes sure there is a printer to list, then shows the dialog, preset
 * from that QPrinter. The choices stay in the widgets until the dialog is accepted and applyTo
 * writes them, so a cancel leaves the QPrinter unchanged.
 */
#include "printing/ui/printer_choice_dialog.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "foundation/messages.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/entry_keys.h"
#include "printing/print_texts.h"

PrinterChoiceDialog::PrinterChoiceDialog(const QPrinter& printer, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmPrinterChoice"));
  setWindowTitle(ptext::kPrinterChoiceCaption());
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  cmbPrinter = new QComboBox(this);
  cmbPrinter->setObjectName(QStringLiteral("cmbPrinter"));
  // A printer's name reads as the system spells it.
  cmbPrinter->setLayoutDirection(Qt::LeftToRight);
  cmbPrinter->addItems(QPrinterInfo::availablePrinterNames());
  cmbPrinter->setMinimumContentsLength(24);
  int current = cmbPrinter->findText(printer.printerName());
  // findText gives -1 for a name not in the list. The QPrinter's own printer is tried first, then
  // the system default; if both give -1, max(0, -1) picks the first entry.
  if (current < 0) current = cmbPrinter->findText(QPrinterInfo::defaultPrinterName());
  cmbPrinter->setCurrentIndex(std::max(0, current));
  spnCopies = new QSpinBox(this);
  spnCopies->setObjectName(QStringLiteral("spnCopies"));
  spnCopies->setRange(1, 999);
  // A count outside the box's range is pulled to its nearest end: 0 shows as 1, 1500 as 999.
  spnCopies->setValue(std::clamp(printer.copyCount(), 1, 999));
  grid->addWidget(buddyLabel(ptext::kPrinterLabel(), cmbPrinter, this), 0, 0);
  grid->addWidget(cmbPrinter, 0, 1);
  grid->addWidget(buddyLabel(ptext::kCopiesLabel(), spnCopies, this), 1, 0);
  grid->addWidget(spnCopies, 1, 1, Qt::AlignLeading);
  grid->setColumnStretch(1, 1);
  layout->addLayout(grid);
  const OkCancel buttons = addOkCancelRow(layout, this, ptext::kPrintButton(), ptext::kCancelButton());
  btnPrint = buttons.ok;
  btnCancel = buttons.cancel;
  connect(btnPrint, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // eventFilter sees only the events of the widgets listed here, so a new input needs adding for
  // Enter to work in it.
  for (QWidget* w : std::initializer_list<QWidget*>{cmbPrinter, spnCopies, btnPrint, btnCancel})
    w->installEventFilter(this);
  cmbPrinter->setFocus();
}

void PrinterChoiceDialog::applyTo(QPrinter& printer) const {
  // An empty file name makes the printer print on a printer again, whatever
  // set one before.
  printer.setOutputFileName(QString());
  // The format decides which engine prints, so it is set before the printer name and the copies.
  printer.setOutputFormat(QPrinter::NativeFormat);
  printer.setPrinterName(cmbPrinter->currentText());
  printer.setCopyCount(spnCopies->value());
}

// True stops the event here, so the widget never sees an Enter that handleEnterKey has used.
bool PrinterChoiceDialog::eventFilter(QObject* watched, QEvent* event) {
  if (handleEnterKey(watched, event, btnPrint, btnCancel, {})) return true;
  return QDialog::eventFilter(watched, event);
}

// False covers both a cancel and an empty printer list; only the empty list shows a message.
bool choosePrinter(QPrinter& printer, QWidget* parent) {
  if (QPrinterInfo::availablePrinterNames().isEmpty()) {
    fail(ptext::kPrintCaption(), ptext::kNoPrinter());
    return false;
  }
  PrinterChoiceDialog dialog(printer, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  dialog.applyTo(printer);
  return true;
}
