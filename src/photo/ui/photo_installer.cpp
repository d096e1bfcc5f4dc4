#include "photo/ui/photo_installer.h"

#include "photo/receipt_delete.h"

void installPhoto(ActionHost&) { registerPhotoStatementDeletes(); }
