#pragma once

class ActionHost;

// The photo studio's part of the other subsystems: the person statement's
// delete of a receipt's ledger row.
void installPhoto(ActionHost& host);
