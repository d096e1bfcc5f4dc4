#pragma once
// PersonPickerDialog — the person picker: any window picks a person by typing
// part of the name or the code. In the construction edition the same dialog
// adds the chosen person to a project's partners with a share.

#include <QDialog>
#include <optional>

#include "persons/person_picker.h"

class AmountEdit;
class Database;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

class PersonPickerDialog : public QDialog {
  Q_OBJECT
 public:
  // `group`: only that person group's persons; empty for all.
  PersonPickerDialog(Database& db, const QString& group = QString(), QWidget* parent = nullptr);

  // Picking mode, as every caller but the partners window uses it.
  void setPickingMode();
  // Partner mode for project `projectId`; `SumDarsad` is the other partners' shares.
  void setPartnerMode(qint64 projectId, const QString& partnersCaption);

  // The search text as typed; applied at once.
  void cmbesmChange(const QString& text);

  double SumDarsad = 0;
  bool ask4CreatePerson = false;
  bool createPerson = false;
  bool anonymousPerson = false;

  // After a pick: true when the user cancelled.
  bool cancelled() const { return cancelled_; }
  // The chosen person; nothing with an anonymous name (the typed text).
  std::optional<PickedPerson> chosen() const;
  QString typedText() const;
  // Partner mode: whether a partner was added.
  bool partnerAdded() const { return added_; }

  // Shown modally; letters typed before it took the keyboard reach its search.
  int exec() override;

  // The buttons' work.
  void BitBtn1Click();  // choose
  void btnokClick();  // add partner

  QLineEdit* cmbesm = nullptr;
  QTableView* DBGrid1 = nullptr;
  AmountEdit* DBEdit1 = nullptr;
  QLabel* lblShare = nullptr;
  QPushButton* btnok = nullptr;
  QPushButton* btncan = nullptr;
  QPushButton* BitBtn1 = nullptr;
  QPushButton* BitBtn2 = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  int currentRow() const;
  Database& db_;
  PersonPickerList list_;
  bool cancelled_ = true;
  bool added_ = false;
  qint64 projectId_ = -1;
  QString partnersCaption_;
};
