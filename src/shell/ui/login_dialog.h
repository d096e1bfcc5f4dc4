#pragma once
// LoginDialog: the login window. The user picks a name, types the password
// when the user has one, and the window closes with the user logged in (the
// session holds the user and the user's rights), or ends the program.

#include <QDialog>
#include <QList>

#include "shell/login.h"
#include "shell/users.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QWidget;

class LoginDialog : public QDialog {
  Q_OBJECT
 public:
  LoginDialog(UsersStore& store, const QString& picturesFolder, QWidget* owner = nullptr);

  // The program ends: the user left or failed too often.
  bool endProgram() const { return endProgram_; }

  QListWidget* userList() const { return list_; }
  QLineEdit* passwordBox() const { return password_; }
  bool passwordPanelShown() const;
  // A click on the name of row `row`.
  void clickUser(int row);
  // The window's one "وارد شدن به برنامه" button, pressed by Enter too: logs in
  // as the chosen user (the password box opens first for a user who has a
  // password) or, with the box open, checks the password typed.
  void enterClicked();
  // Closing with the chosen user, as the window's buttons do.
  void tryClose();
  void exitClicked();

 private:
  void openPasswordPanel(bool open);
  const UserRow* chosen() const;

  UsersStore& store_;
  LoginCheck check_;
  QList<UserRow> users_;
  QListWidget* list_;
  QWidget* panel_;
  QLineEdit* password_;
  QPushButton* enter_;
  bool endProgram_ = false;
};
