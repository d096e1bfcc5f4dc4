#pragma once
// The main window's short messages: "ارسال پيامک به ليست" (Ctrl+M) opens the
// SMS member lists, "ارسال پيامک به اشخاص" tells where the persons are sent
// to; both ask for the user's right and offer to switch SMS on. The SMS
// window is made here once for the run, and the persons list reaches it and
// the member lists through the window registry.

#include <QObject>

class MainWindow;

class SmsServices : public QObject {
  Q_OBJECT
 public:
  explicit SmsServices(MainWindow& form);
  ~SmsServices() override;

  // Binds the actions and puts them in the menu "ساير گزينه ها".
  void install();
  // The checks of both actions: the user's right, then SMS switched on
  // (asked); false when the action ends there.
  bool smsActionAllowed();

 private:
  MainWindow& form_;
};
