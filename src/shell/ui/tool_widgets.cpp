/*
 * Changes a copy of the document's default text option and sets it back, keeping its other
 * settings.
 */
#include "shell/ui/tool_widgets.h"

#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextOption>

void rightToLeftText(QPlainTextEdit* memo) {
  QTextOption option = memo->document()->defaultTextOption();
  option.setTextDirection(Qt::RightToLeft);
  option.setAlignment(Qt::AlignRight);
  memo->document()->setDefaultTextOption(option);
}
