#pragma once

class ActionHost;

// The fiscal years' commands that other windows run: the expense list's
// archive command.
void installFiscal(ActionHost& host);
