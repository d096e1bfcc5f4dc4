#pragma once
// The users and rights tab: the administrator creates users, changes their
// passwords, deletes them and sets which parts of the program each may use.
// Every check and write is UsersAdmin's; the tab gathers what was typed.
// It is the users page of the preferences window.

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

class UsersRightsTab : public QWidget {
  Q_OBJECT
 public:
  UsersRightsTab(UsersStore& store, Database* mainDb, QWidget* parent = nullptr);

  void fillLists();
  Rights checkedRights() const;
  void showRights(const Rights& rights);

  QComboBox* userName() const { return edtUserName_; }
  QLineEdit* password1() const { return edtpass1_; }
  QLineEdit* password2() const { return edtpass2_; }
  QComboBox* users() const { return cmbusers_; }
  QCheckBox* checkBox(const QString& column) const { return checks_.value(column); }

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
};
