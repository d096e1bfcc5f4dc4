#pragma once
// The program's answer to the message routines of foundation/messages.h: the
// real dialogs MessageBox, DialogBox and InputBox. The program's main
// installs one with setMessageHandler.

#include "foundation/messages.h"

class DialogMessageHandler : public MessageHandler {
 public:
  int msgBox(const MsgBoxRequest& request) override;
  int dlg(const DlgRequest& request) override;
  QString input(const InputBoxRequest& request) override;
};
