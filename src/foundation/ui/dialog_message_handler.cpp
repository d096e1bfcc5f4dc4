#include "foundation/ui/dialog_message_handler.h"

#include "foundation/ui/dialog_box.h"
#include "foundation/ui/input_box.h"
#include "foundation/ui/message_box.h"

int DialogMessageHandler::msgBox(const MsgBoxRequest& request) { return TMessagem::execute(request); }

int DialogMessageHandler::dlg(const DlgRequest& request) { return Tfrm_dlg::execute(request); }

QString DialogMessageHandler::input(const InputBoxRequest& request) { return Tfrminputbox::execute(request); }
