#include "shell/ui/startup_update.h"

#include "books/schema/schema_upgrade.h"
#include "foundation/db/database.h"
#include "shell/db_update_prompt.h"
#include "shell/maintenance.h"
#include "shell/ui/db_update_prompt_window.h"

bool runStartupStructureUpdate(const MaintenanceContext& ctx, bool newDatabase, QWidget* parent) {
  Database& mainDb = ctx.db;
  // A database this version has seen already may still miss keys or tables a
  // later build of it added: those are brought in quietly, and only a failure
  // falls back to the prompt, which reports it.
  const bool layoutOnly = !databaseUpdatePromptDue(mainDb);
  if (layoutOnly && recordedSchemaVersion(mainDb) >= kSchemaVersion) return true;
  if ((newDatabase || layoutOnly) && upgradeSchema(mainDb).ok) {
    recordDataVersion(mainDb, programVersionNumber());
    return true;
  }
  // No one is logged in yet: the prompt runs the update itself, not the
  // administrator's menu command.
  DbUpdatePromptWindow prompt([&ctx] { return runStructureUpdate(ctx); }, parent);
  prompt.exec();
  return !databaseUpdatePromptDue(mainDb);
}
