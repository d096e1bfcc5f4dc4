#pragma once
// PersonDialog — the person window: creates a person with its opening
// balance and tax identity, changes a person's data (renaming included) or
// shows it read-only. Opened by the persons list, and through the window
// registry by the person picker and the invoice window.

#include <QDialog>
#include <memory>
#include <optional>

#include "books/postings.h"
#include "persons/person_entry.h"
#include "persons/tax_identity.h"

class AddressEdit;
class AmountEdit;
class ChangeHold;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
struct PickedPerson;

class PersonDialog : public QDialog {
  Q_OBJECT
 public:
  PersonDialog(const PostingContext& ctx, const PersonBook& book, QWidget* parent = nullptr);
  ~PersonDialog() override;

  // A new person: the caption, the code shown, a name typed elsewhere; with
  // `stayOpen` the window clears itself after each save for the next person.
  void prepareNew(const QString& caption, const QString& codeShown, const QString& name, bool stayOpen);
  // A change of the person of the list row.
  void prepareChange(const PickedPerson& row);
  // The same read-only.
  void prepareView(const PickedPerson& row);

  // Whether a save was made.
  bool saved() const { return saved_; }
  const std::optional<TaxIdentity>& identity() const { return identity_; }
  // The values of the controls as the logic takes them.
  PersonEntry entry() const;

  void BitBtn1Click();  // save
  void btnExtraInfoClick();

  QLineEdit* esm = nullptr;
  QLineEdit* Phone = nullptr;
  QComboBox* Cmbgooroh = nullptr;
  QLineEdit* Tozihat = nullptr;
  AddressEdit* memaddress = nullptr;
  AmountEdit* edtsaghf = nullptr;
  QLineEdit* edtcode = nullptr;
  QLineEdit* edtesmzamen = nullptr;
  QLineEdit* edttzamen = nullptr;
  QWidget* pnlBalance = nullptr;
  AmountEdit* edtBalance = nullptr;
  QComboBox* cmbBalanceKind = nullptr;
  QLabel* lblBalanceStatus = nullptr;
  QLabel* lblChgBalance = nullptr;
  QPushButton* BitBtn1 = nullptr;
  QPushButton* btncan = nullptr;
  QPushButton* btnExtraInfo = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void fillFromRow(const PickedPerson& row);
  void clearFields();
  void showBalanceStatus();
  void focusOn(PersonFocus focus);

  PostingContext ctx_;
  PersonBook book_;
  bool change_ = false;
  bool stayOpen_ = false;
  bool saved_ = false;
  QString oldName_;
  std::optional<TaxIdentity> identity_;
  // The lists read again once, when the window closes after its saves.
  std::unique_ptr<ChangeHold> hold_;
};
