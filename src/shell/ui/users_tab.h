#pragma once
// The users and rights tab: the administrator creates users, changes their
// passwords, deletes them and sets which parts of the program each may use.
// Every check and write is UsersAdmin's; the tab gathers what was typed.
// It is the users page of the preferences window.
//
// What the tab offers follows the installation: the restaurant rights stand
// on a panel of their own, shown only in restaurant mode; the photo-studio
// edition names some rights after its receipts, offers its consumables and
// personnel-receipt rights and leaves out the invoice-price restriction and
// the finance reports. Hidden rights are still written with the others.

#include <QHash>
#include <QImage>
#include <QWidget>

#include "shell/users.h"

class Database;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class QFrame;

// The installation the tab is shown in.
struct UsersTabEdition {
  bool photoStudio = false;
  bool restaurant = false;
};

class UsersRightsTab : public QWidget {
  Q_OBJECT
 public:
  UsersRightsTab(UsersStore& store, Database* mainDb, UsersTabEdition edition = {}, QWidget* parent = nullptr);

  void fillLists();
  Rights checkedRights() const;
  void showRights(const Rights& rights);

  QComboBox* userName() const { return edtUserName_; }
  QLineEdit* password1() const { return edtpass1_; }
  QLineEdit* password2() const { return edtpass2_; }
  QComboBox* users() const { return cmbusers_; }
  QCheckBox* checkBox(const QString& column) const { return checks_.value(column); }
  QFrame* restaurantPanel() const { return pnlResLimit_; }
  QFrame* marketerPanel() const { return pnlMarketer_; }

  void createClicked();
  void clearClicked();
  void changePasswordClicked();
  void deleteClicked();
  void setRightsClicked();
  void fullRightsClicked();
  void choosePictureClicked();
  void userChosen();

 private:
  UsersAdmin admin() const;

  UsersStore& store_;
  Database* main_;
  QComboBox* edtUserName_;
  QLineEdit* edtpass1_;
  QLineEdit* edtpass2_;
  QLabel* image_;
  QImage picture_;
  QComboBox* cmbusers_;
  QHash<QString, QCheckBox*> checks_;
  QFrame* pnlResLimit_;
  QFrame* pnlMarketer_;
};
