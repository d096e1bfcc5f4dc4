/*
 * Asks structureUpdateDue whether the prompt is due, and builds its text around the command's own
 * caption, so both wordings stay the same.
 */
#include "shell/db_update_prompt.h"

#include "shell/maintenance.h"
#include "shell/maintenance_texts.h"

bool databaseUpdatePromptDue(Database& mainDb) { return structureUpdateDue(mainDb); }

QString databaseUpdateExplanation() {
  return QStringLiteral("برنامه به روز شده است. برای هماهنگ شدن پایگاه داده با نسخه جدید، عمل \"") +
         mtext::structureCommand() + QStringLiteral("\" باید هم اکنون با دکمه زیر انجام شود.");
}
