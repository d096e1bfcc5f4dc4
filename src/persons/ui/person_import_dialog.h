#pragma once
// PersonImportDialog — the import of persons from an Excel workbook: the
// user tells in which column each attribute stands and picks the workbook;
// the rows that pass the checks are imported together and the rows refused
// are listed with their reasons.

#include <QDialog>
#include <functional>

#include "books/postings.h"
#include "persons/person_import.h"

class QComboBox;
class QLabel;
class QPushButton;
class QWidget;

class PersonImportDialog : public QDialog {
  Q_OBJECT
 public:
  PersonImportDialog(const PostingContext& ctx, QWidget* parent = nullptr);

  // Where the workbook comes from: the file dialog, or what a test gives.
  void setFileChooser(std::function<QString()> chooser) { chooseFile_ = std::move(chooser); }
  ImportColumns columns() const;
  // Whether an import ran in this dialog.
  bool imported() const { return bolInterActive_; }

  void btnOKClick();
  void btnAdvClick();

  QComboBox* cmbPersonName = nullptr;
  QComboBox* cmbOldBalance = nullptr;
  QComboBox* cmbTel = nullptr;
  QComboBox* cmbAddr = nullptr;
  QComboBox* cmbGooroh = nullptr;
  QComboBox* cmbSaghf = nullptr;
  QComboBox* cmbTozihat = nullptr;
  QComboBox* cmbZamen = nullptr;
  QComboBox* cmbTozZamen = nullptr;
  QWidget* pnlAdvance = nullptr;
  QLabel* lbl = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCan = nullptr;
  QPushButton* btnAdv = nullptr;

 private:
  void setInputsEnabled(bool on);

  PostingContext ctx_;
  std::function<QString()> chooseFile_;
  bool bolInterActive_ = false;
};
