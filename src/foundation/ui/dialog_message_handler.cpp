/*
 * Forwards each of the three message requests to the static execute of its dialog class and
 * returns that call's result unchanged.
 */
#include "foundation/ui/dialog_message_handler.h"

#include "foundation/ui/dialog_box.h"
#include "foundation/ui/input_box.h"
#include "foundation/ui/message_box.h"

int DialogMessageHandler::msgBox(const MsgBoxRequest& request) { return MessageBox::execute(request); }

int DialogMessageHandler::dlg(const DlgRequest& request) { return DialogBox::execute(request); }

QString DialogMessageHandler::input(const InputBoxRequest& request) { return InputBox::execute(request); }
